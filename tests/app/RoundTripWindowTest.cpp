// The round trips a user makes through the View and Edit menus: a chart
// shown as FBD or as instruction list and as SFC again comes back as the
// same chart, an FBD program through ladder and an instruction list through
// SFC come back with their statements.

#include "FrameFixture.h"
#include "WindowShots.h"

#include "app/ui/CJTreeCtrl.h"
#include "document/ProgramConversion.h"
#include "program/BooleanProgram.h"
#include "sfc/SfcChart.h"
#include "sfc/SfcProgram.h"
#include "sfc/ui/SFCFrame.h"
#include "tests/ladder/LadderDiagram.h"
#include "tests/sfc/StepLadderCorpus.h"

#include <QTest>

namespace {

// Menu command ids as GetAction takes them. The tests read the kind that a command left behind
// from Entry().nType, not from the command's result.
enum : int {
    kCmdIlToSfc = 32815,
    kCmdShowAsLadder = 32826,
    kCmdShowAsIl = 32827,
    kCmdShowAsSfc = 32828,
    kCmdShowAsFbd = 33000,
};

// Works on the second program of a new project, index 1 in the document, through the real tree and
// menu actions. A test calls OpenSecondProgram first, since Entry, Compiled and Cells all read
// m_programs[1], and then ClickSecondProgram to make it current the way a user does.
class RoundTripWindowTest : public FrameTest {
protected:
    CQY700Doc& Doc() { return *frame->m_pDoc; }
    // Looked up afresh on each use: a conversion changes nType and puts a unit of another class
    // into pUnit, so a unit pointer kept across Run would be out of date.
    const ProgramEntry& Entry() { return Doc().m_programs[1]; }

    // A second program of the kind, current in its window.
    void OpenSecondProgram(int32_t choice) {
        NewProject(1);
        // Choice 0 gives a unit that casts to CSfcProgram, choice 2 one that casts to
        // CBooleanProgram; the tests rely on these casts.
        AppendProgram("second", choice);
        frame->resize(1400, 900);
        frame->show();
        QApplication::processEvents();
    }

    void ClickSecondProgram() {
        // A real click needs the item laid out in a visible tree, so the frame must have been
        // shown and its events processed before this.
        CCJTreeCtrl* tree = frame->GetProjectTreeCtrl();
        const QRect item = tree->visualItemRect(tree->WidgetItem(ItemOf(kTreeFirstProgram + 1)));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, item.center());
        QApplication::processEvents();
    }

    void Run(int command) {
        // Enabled states are refreshed first, as the check below would otherwise read those of an
        // earlier program kind. A failed ASSERT leaves only this helper and the test runs on,
        // which is why callers check nType after the conversions.
        frame->UpdateCommandUi();
        ASSERT_TRUE(frame->GetAction(command)->isEnabled()) << command;
        frame->GetAction(command)->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(script.messages.empty()) << command << ": " << script.messages.front();
    }

    // The statements of the current program as its compile gives them.
    std::vector<std::string> Compiled() {
        // The lines are read only after the compile, which for a chart is what writes the
        // statements into m_lines. Zero means the compile failed.
        EXPECT_NE(Doc().CompileCurrentProgram(), 0);
        return KeptStatements(Entry().pUnit->m_lines, false);
    }

    // "row,column kind:number" of every cell of the chart blocks.
    std::vector<std::string> Cells() {
        std::vector<std::string> cells;
        auto* sfc = dynamic_cast<CSfcProgram*>(Entry().pUnit.get());
        if (sfc == nullptr || sfc->GetChart() == nullptr) {
            // A marker instead of an empty list, so a program that lost its chart can't compare
            // equal to a chart without cells.
            return {"no chart"};
        }
        for (const CSfcRow* row : sfc->GetChart()->m_rows) {
            for (const auto& cell : row->m_cells) {
                // Step S0 of DrawChart becomes "1,1 ", then the value of kSfcInitialStep, then
                // ":0".
                cells.push_back(std::to_string(row->m_nRow) + "," + std::to_string(cell->GetColumn()) + " " +
                                std::to_string(cell->GetKind()) + ":" + cell->GetNumberText());
            }
        }
        return cells;
    }

    // The sequence S0, transition X000, S20 with OUT Y000, transition X001,
    // jump to S0, each cell's ladder drawn as the editor draws it.
    void DrawChart() {
        // Needs a program opened with choice 0; the ASSERT stops the drawing for another kind.
        auto* unit = dynamic_cast<CSfcProgram*>(Entry().pUnit.get());
        ASSERT_NE(unit, nullptr);
        CSfcChart& chart = *unit->GetChart();
        // Gives a cell its own ladder. The role is 1 for a transition and 2 for a step, as the
        // calls below pass it.
        const auto ladder = [](CSfcCell* cell, const std::vector<std::string>& rows, int32_t role) {
            cell->m_pLadder = laddertest::MakeDiagram(rows, 1);
            cell->m_pLadder->m_nSfcCellRole = role;
        };
        // The last two arguments are row and column: the sequence runs down column 1 from row 1 to
        // row 7, with vertical lines filling rows 3 and 6. S0 gets no ladder.
        chart.PutCell(kSfcInitialStep, kSfcBranchPiece, "0", "", 1, 1);
        ladder(chart.PutCell(kSfcTransition, kSfcBranchPiece, "0", "", 2, 1), {"X000 #TRAN"}, 1);
        chart.PutCell(kSfcVertical, kSfcBranchPiece, "", "", 3, 1);
        ladder(chart.PutCell(kSfcStep, kSfcBranchPiece, "20", "", 4, 1), {"X002 (Y000)"}, 2);
        ladder(chart.PutCell(kSfcTransition, kSfcBranchPiece, "1", "", 5, 1), {"X001 #TRAN"}, 1);
        chart.PutCell(kSfcVertical, kSfcBranchPiece, "", "", 6, 1);
        // The number of a jump is the step it goes to, here S0, which closes the loop.
        chart.PutCell(kSfcJump, kSfcBranchPiece, "0", "", 7, 1);
    }

    // The chart through another kind and back: the same statements, the
    // same cells.
    void ExpectChartBackThrough(int command, const std::string& what) {
        // Both baselines are taken before the first command, because the conversions replace the
        // unit they come from. The current program has to be an SFC chart already.
        const std::vector<std::string> statements = Compiled();
        const std::vector<std::string> cells = Cells();
        Run(command);
        Run(kCmdShowAsSfc);
        ASSERT_EQ(Entry().nType, kProgramSfc) << what;
        EXPECT_EQ(Cells(), cells) << what;
        EXPECT_EQ(Compiled(), statements) << what;
    }
};

TEST_F(RoundTripWindowTest, AChartDrawnByHandComesBackFromFbdAndFromTheList) {
    OpenSecondProgram(0);
    DrawChart();
    // Clicked after the drawing, so the editor opens on the finished chart.
    ClickSecondProgram();
    ASSERT_EQ(frame->m_nEditorKind, kEditorSfc);
    ExpectChartBackThrough(kCmdShowAsFbd, "through FBD");
    // Starts from the chart that the trip through FBD brought back, so the two conversions are
    // also tested one after the other.
    ExpectChartBackThrough(kCmdShowAsIl, "through the instruction list");
    EXPECT_TRUE(frame->grab().save(QString::fromStdString(ShotPath("chart-back-from-fbd.png"))));
}

TEST_F(RoundTripWindowTest, ConvertedChartsComeBackFromFbdAndFromTheList) {
    for (const sfccorpus::CorpusProgram& program : sfccorpus::Corpus()) {
        OpenSecondProgram(2);
        ClickSecondProgram();
        dynamic_cast<CBooleanProgram&>(*Entry().pUnit).m_lines = sfccorpus::ToLines(program.lines);
        // The lines were put into the unit directly, so the open editor has to be told to take
        // them up before a command works on them.
        frame->RefreshCurrentView();
        // The compiled list is the reference for the whole loop pass: the chart made from it, and
        // the list made from that chart at the end, must both compile to it.
        const std::vector<std::string> list = Compiled();
        Run(kCmdIlToSfc);
        ASSERT_EQ(Entry().nType, kProgramSfc) << program.name;
        EXPECT_EQ(Compiled(), list) << program.name;
        ExpectChartBackThrough(kCmdShowAsFbd, std::string(program.name) + " through FBD");
        ExpectChartBackThrough(kCmdShowAsIl, std::string(program.name) + " through the instruction list");
        Run(kCmdShowAsIl);
        EXPECT_EQ(Compiled(), list) << program.name << " back as instruction list";
        // Cleared so that closing has no changes to ask about; the script holds no answer for such
        // a question. Each corpus program then starts from a new project.
        frame->m_bModified = 0;
        frame->OnFileClose();
    }
}

TEST_F(RoundTripWindowTest, AnFbdProgramComesBackFromLadder) {
    OpenSecondProgram(2);
    ClickSecondProgram();
    dynamic_cast<CBooleanProgram&>(*Entry().pUnit).m_lines =
        sfccorpus::ToLines({"* pump", "LD X000", "OR Y000", "ANI X001", "OUT Y000", "LD X002", "MOV K5 D0"});
    frame->RefreshCurrentView();
    Run(kCmdShowAsFbd);
    ASSERT_EQ(Entry().nType, kProgramFbd);
    // The reference is the FBD program's own statements, not the typed list, so only what the trip
    // through ladder changes can fail the comparison.
    const std::vector<std::string> statements = KeptStatements(Entry().pUnit->m_lines, true);
    Run(kCmdShowAsLadder);
    ASSERT_EQ(Entry().nType, kProgramLadder);
    Run(kCmdShowAsFbd);
    ASSERT_EQ(Entry().nType, kProgramFbd);
    EXPECT_NE(Doc().CompileCurrentProgram(), 0);
    EXPECT_EQ(KeptStatements(Entry().pUnit->m_lines, true), statements);
    frame->m_bModified = 0;
}

TEST_F(RoundTripWindowTest, ACommentBeforeAFrontRungStaysInFrontThroughFbd) {
    OpenSecondProgram(2);
    ClickSecondProgram();
    // The second rung reads Y001, which the first one writes, so the order of the rungs matters as
    // well as the place of the comment ahead of both.
    const std::vector<std::string> list = {"* press", "LD X001", "OUT Y001", "LD X000", "AND Y001", "OUT Y000"};
    dynamic_cast<CBooleanProgram&>(*Entry().pUnit).m_lines = sfccorpus::ToLines(list);
    frame->RefreshCurrentView();
    Run(kCmdShowAsFbd);
    ASSERT_EQ(Entry().nType, kProgramFbd);
    Run(kCmdShowAsIl);
    ASSERT_EQ(Entry().nType, kProgramIl);
    EXPECT_EQ(KeptStatements(Entry().pUnit->m_lines, true), KeptStatements(sfccorpus::ToLines(list), true));
    frame->m_bModified = 0;
}

} // namespace
