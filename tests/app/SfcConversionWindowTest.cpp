// An instruction list turned into an SFC program from the Edit menu
// (32815), and a ladder program shown as SFC from the View menu (32828), in
// the running frame.

#include "FrameFixture.h"
#include "WindowShots.h"

#include "app/ui/EditorFrame.h"
#include "document/ProjectRecords.h"
#include "ladder/LadderProgram.h"
#include "program/BooleanProgram.h"
#include "sfc/SfcProgram.h"
#include "sfc/ui/SFCFrame.h"
#include "tests/sfc/StepLadderCorpus.h"

#include <QMenuBar>

namespace {

// Drives the conversions through the menu-bar entries and compares the resulting charts cell by
// cell as text. The helpers refresh the command states themselves, so a test may change the
// document directly and ask at once.
class SfcConversionWindowTest : public FrameTest {
protected:
    // Runs the command from its menu-bar entry.
    void RunFromMenu(int command) {
        frame->UpdateCommandUi();
        QAction* entry = MenuEntry(frame->menuBar(), command);
        // A failed ASSERT returns from this helper only; the test goes on and then fails at its
        // own check of the program kind.
        ASSERT_NE(entry, nullptr) << command;
        ASSERT_TRUE(entry->isEnabled()) << command;
        entry->trigger();
        ASSERT_TRUE(script.messages.empty()) << script.messages.front();
    }
    bool MenuEnabled(int command) {
        frame->UpdateCommandUi();
        QAction* entry = MenuEntry(frame->menuBar(), command);
        // A missing entry counts as disabled.
        return entry != nullptr && entry->isEnabled();
    }
    // "kind:number" of the chart's cells, row by row.
    static std::vector<std::string> Cells(const CSfcChart& chart) {
        // Each text also starts with the row and column: "1,1 0:0" is row 1, column 1, kind 0,
        // number 0.
        std::vector<std::string> cells;
        for (const CSfcRow* row : chart.m_rows) {
            for (const auto& cell : row->m_cells) {
                cells.push_back(std::to_string(row->m_nRow) + "," + std::to_string(cell->GetColumn()) + " " +
                                std::to_string(cell->GetKind()) + ":" + cell->GetNumberText());
            }
        }
        return cells;
    }
    // Both the input of the conversions and the statement list that the finished chart has to
    // compile back to.
    static const std::vector<std::string>& Example() { return sfccorpus::Corpus().front().lines; }
};

TEST_F(SfcConversionWindowTest, TheEditMenuConvertsALockedListKeepingItsPlaceAndFlags) {
    NewProject(0);
    AppendProgram("second");
    CQY700Doc& doc = *frame->m_pDoc;
    // Good only up to the conversion, which puts a CSfcProgram in this unit's place; the test
    // fetches the new unit afterwards.
    auto* il = dynamic_cast<CBooleanProgram*>(doc.GetUnit(0));
    ASSERT_NE(il, nullptr);
    il->m_lines = sfccorpus::ToLines(sfccorpus::Corpus()[1].lines);
    // The flags that must move over to the new unit. The failure count is 2 where the others are
    // 1, so a value copied into the wrong field would show.
    il->m_bShowComments = 1;
    il->m_nPasswordState = 1;
    il->m_nPasswordFailures = 2;
    il->m_bHasPassword = 1;
    il->m_strPassword = "12345678";
    const std::vector<std::string> names = ProgramItems();
    // Tree selection, document, frame index and editor are set one by one, and they have to agree
    // on program 0 before the command runs, as it works on the current program.
    SelectItem(kTreeFirstProgram);
    doc.SelectProgram(0);
    frame->m_nCurProgram = 0;
    frame->ShowEditor(kEditorIl);
    ASSERT_EQ(doc.m_nCurProgram, 0);

    RunFromMenu(32815);
    EXPECT_EQ(doc.m_programs[0].nType, kProgramSfc);
    EXPECT_EQ(ProgramItems(), names);
    EXPECT_EQ(frame->GetProjectTree().GetSelectedItem(), ItemOf(kTreeFirstProgram));
    auto* sfc = dynamic_cast<CSfcProgram*>(doc.GetUnit(0));
    ASSERT_NE(sfc, nullptr);
    // The document's pointer to the current chart must name the new unit, not just be set.
    EXPECT_EQ(doc.m_pCurSfc, sfc);
    EXPECT_EQ(sfc->m_bShowComments, 1);
    EXPECT_EQ(sfc->m_nPasswordState, 1);
    EXPECT_EQ(sfc->m_nPasswordFailures, 2);
    EXPECT_EQ(sfc->m_bHasPassword, 1);
    EXPECT_EQ(sfc->m_strPassword, "12345678");
    EXPECT_EQ(frame->m_nEditorKind, kEditorSfc);
    EXPECT_NE(frame->GetEditorFrame(kEditorSfc), nullptr);
    EXPECT_EQ(frame->m_bModified, 1);
    frame->resize(1000, 700);
    QApplication::processEvents();
    EXPECT_TRUE(frame->grab().save(QString::fromStdString(ShotPath("sfc-converted-locked.png"))));
    // The locked chart's cells keep their ladder to themselves.
    auto* chartFrame = dynamic_cast<CSFCFrame*>(frame->GetEditorFrame(kEditorSfc));
    ASSERT_NE(chartFrame, nullptr);
    EXPECT_EQ(chartFrame->GetDetailPane(), chartFrame->GetBlackPane());
    // Nothing more to convert or show as SFC.
    EXPECT_FALSE(MenuEnabled(32815));
    // Both commands are off for a program that is SFC already.
    EXPECT_FALSE(MenuEnabled(32828));

    // The second program, open, with both kinds of divergence.
    doc.GetUnit(1)->m_lines = sfccorpus::ToLines(sfccorpus::GeneratedSection(0, 20, 2, 3, true));
    const auto selection = sfccorpus::GeneratedSection(1, 120, 1, 2, false);
    for (const IlLine& line : sfccorpus::ToLines(selection)) {
        doc.GetUnit(1)->m_lines.push_back(line);
    }
    dynamic_cast<CBooleanProgram&>(*doc.GetUnit(1)).m_bShowComments = 0;
    // The same four steps as for the first program, now for index 1, so that the menu command
    // converts this list.
    SelectItem(kTreeFirstProgram + 1);
    doc.SelectProgram(1);
    frame->m_nCurProgram = 1;
    frame->ShowEditor(kEditorIl);
    RunFromMenu(32815);
    ASSERT_EQ(doc.m_programs[1].nType, kProgramSfc);
    const auto& blocks = dynamic_cast<CSfcProgram&>(*doc.GetUnit(1)).m_blocks;
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].kind, kSfcBlockChart);
    EXPECT_EQ(blocks[1].kind, kSfcBlockChart);
    frame->resize(1000, 900);
    QApplication::processEvents();
    EXPECT_TRUE(frame->grab().save(QString::fromStdString(ShotPath("sfc-converted-branches.png"))));
}

TEST_F(SfcConversionWindowTest, TheViewMenuShowsALadderAsTheSameChart) {
    NewProject(0);
    CQY700Doc& doc = *frame->m_pDoc;
    doc.GetUnit(0)->m_lines = sfccorpus::ToLines(Example());
    // Converted in the document directly, as only the step from ladder to SFC is under test here.
    ASSERT_EQ(doc.ConvertIlToLadder(), 1);
    frame->ShowEditor(kEditorLadder);
    // While this flag is set both commands stay off. Once it is cleared, RunFromMenu asserts that
    // 32828 is enabled for the same program, so the flag alone made the difference.
    doc.m_bSyncUpdate = 1;
    EXPECT_FALSE(MenuEnabled(32828));
    EXPECT_FALSE(MenuEnabled(32815));
    doc.m_bSyncUpdate = 0;

    RunFromMenu(32828);
    ASSERT_EQ(doc.m_programs[0].nType, kProgramSfc);
    EXPECT_EQ(frame->m_nEditorKind, kEditorSfc);
    EXPECT_EQ(doc.m_bSyncUpdate, 0);
    auto* sfc = dynamic_cast<CSfcProgram*>(doc.GetUnit(0));
    ASSERT_NE(sfc, nullptr);

    // The chart the IL conversion makes of the same lines.
    CQY700Doc other;
    other.m_programs.push_back({});
    other.m_programs[0].nType = kProgramIl;
    other.m_programs[0].pUnit = std::make_shared<CBooleanProgram>();
    other.m_programs[0].pUnit->m_lines = sfccorpus::ToLines(Example());
    // Makes program 0 current, which the conversion works on; the entry and its lines have to be
    // in place by then.
    other.ReselectProgram(0);
    ASSERT_EQ(other.ConvertIlToSfc(), 1);
    const auto* expected = dynamic_cast<CSfcProgram*>(other.GetUnit(0));
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(Cells(*sfc->GetChart()), Cells(*expected->GetChart()));
    // Pins one cell to a fixed value, since two charts that are wrong in the same way would still
    // compare equal.
    EXPECT_EQ(Cells(*sfc->GetChart()).front(), "1,1 0:0");

    // The statements are in m_lines only after the compile; 1 means that it succeeded.
    ASSERT_EQ(sfc->Compile(), 1);
    EXPECT_EQ(sfccorpus::Statements(sfc->m_lines), Example());
    QWidget* window = frame->GetEditorFrame(kEditorSfc);
    ASSERT_NE(window, nullptr);
    frame->resize(1000, 700);
    QApplication::processEvents();
    EXPECT_TRUE(frame->grab().save(QString::fromStdString(ShotPath("sfc-converted-frame.png"))));
}

} // namespace
