// An SFC program in the running frame: inserted with the dialog's SFC
// choice, opened from its tree item, compiled and shown as instruction
// list (32827).

#include "FrameFixture.h"
#include "WindowShots.h"

#include "app/ui/CJTreeCtrl.h"
#include "app/ui/EditorFrame.h"
#include "app/ui/MainFrame.h"
#include "program/BooleanProgram.h"
#include "sfc/SfcProgram.h"
#include "sfc/ui/QYPlcView.h"
#include "sfc/ui/SFCFrame.h"
#include "tests/sfc/SfcTestKit.h"

#include <QTest>

namespace {

// The tests drive a chart program through the whole frame and check the outcome both in the
// document and in the window. Each starts a new project, appends the chart as program 1 behind
// program 0, and fills its cells directly through the unit instead of the editor. One converts a
// complete sequence and expects program 1 to change its kind; the other compiles an incomplete
// chart and expects one message and the failing cell selected.
class SfcProgramWindowTest : public FrameTest {};

TEST_F(SfcProgramWindowTest, AnInsertedChartCompilesIntoTheInstructionListWindow) {
    NewProject(0);
    AppendProgram("chart", 0);
    ASSERT_EQ(frame->m_pDoc->m_programs.size(), 2u);
    ASSERT_EQ(frame->m_pDoc->m_programs[1].nType, kProgramSfc);
    auto* unit = dynamic_cast<CSfcProgram*>(frame->m_pDoc->GetUnit(1));
    ASSERT_NE(unit, nullptr);
    sfctest::PutSequence(*unit->GetChart());

    // The first program, then the chart's item clicked in the tree.
    CCJTreeCtrl* tree = frame->GetProjectTreeCtrl();
    // A failed ASSERT_NE leaves just this lambda, not the test, so the check of m_nCurProgram
    // after each call is what stops the test.
    const auto click = [&](int32_t data) {
        TreeItem* item = tree->Items().FindItemByData(data);
        ASSERT_NE(item, nullptr) << data;
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->WidgetItem(item)).center());
    };
    click(kTreeFirstProgram);
    ASSERT_EQ(frame->m_pDoc->m_nCurProgram, 0);
    // With program 0 confirmed as current, the 1 expected next must come from this click.
    click(kTreeFirstProgram + 1);
    ASSERT_EQ(frame->m_pDoc->m_nCurProgram, 1);
    EXPECT_EQ(frame->m_nEditorKind, kEditorSfc);
    EXPECT_EQ(frame->m_pDoc->m_pCurSfc, unit);

    frame->UpdateCommandUi();
    // Triggering a disabled action does nothing, so the enabled state is refreshed and asserted
    // first.
    ASSERT_TRUE(frame->GetAction(32827)->isEnabled());
    frame->GetAction(32827)->trigger();
    ASSERT_TRUE(script.messages.empty()) << script.messages.front();
    ASSERT_EQ(frame->m_pDoc->m_programs[1].nType, kProgramIl);
    EXPECT_EQ(frame->m_nEditorKind, kEditorIl);
    std::vector<std::string> texts;
    // The unit is fetched again, as the program has changed kind since `unit` was taken.
    for (const IlLine& line : frame->m_pDoc->GetUnit(1)->m_lines) {
        texts.push_back(line.text);
    }
    // X000 leads on to the next step with SET S20, while X001 returns to the initial step with OUT
    // S0; RET closes the steps.
    EXPECT_EQ(texts, (std::vector<std::string>{"STL S0", "OUT Y000", "LD X000", "SET S20", "STL S20", "OUT Y001",
                                               "LD X001", "OUT S0", "RET"}));
    QWidget* window = frame->GetEditorFrame(kEditorIl);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->grab().save(QString::fromStdString(ShotPath("sfc-shown-as-il.png"))));
}

TEST_F(SfcProgramWindowTest, ACompileAllThatFailsInTheChartShowsItsPlace) {
    NewProject(0);
    AppendProgram("chart", 0);
    auto* unit = dynamic_cast<CSfcProgram*>(frame->m_pDoc->GetUnit(1));
    ASSERT_NE(unit, nullptr);
    // The initial step stands alone at row 1, column 1, so the failure is reported at the empty
    // place below it, row 2, column 1.
    unit->GetChart()->PutCell(kSfcInitialStep, kSfcBranchPiece, "0", {}, 1, 1);
    frame->GetAction(32735)->trigger();
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_NE(script.messages[0].find("第2行, 第1列"), std::string::npos) << script.messages[0];
    EXPECT_EQ(frame->m_pDoc->m_nCurProgram, 1);
    EXPECT_EQ(frame->m_nEditorKind, kEditorSfc);
    ASSERT_NE(frame->GetEditorFrame(kEditorSfc), nullptr);
    // The window shows the failing cell selected.
    const CSFCFrame* sfc = CSFCFrame::Of(*frame);
    ASSERT_NE(sfc, nullptr);
    const SfcSelection selected = sfc->GetChartView()->GetSelection();
    EXPECT_EQ(std::make_pair(selected.nRow, selected.nColumn), std::make_pair(2, 1));
    EXPECT_TRUE(frame->grab().save(QString::fromStdString(ShotPath("sfc-compile-failed.png"))));
}

} // namespace
