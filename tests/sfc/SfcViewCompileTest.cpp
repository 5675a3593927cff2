// The chart view's compile, check and go-to: failures select their cell and
// say why, a program past the PLC's capacity is refused with 61590, and a
// line of the compiled list leads back to the cell it came from.

#include "document/QY700Doc.h"
#include "program/ResourceTexts.h"
#include "sfc/SfcProgram.h"
#include "tests/sfc/SfcTestKit.h"
#include "tests/sfc/SfcViewFixture.h"

#include <algorithm>

namespace {

class SfcViewCompileTest : public SfcViewFixture {
protected:
    void SetUp() override
    {
        SfcViewFixture::SetUp();
        view.OnInitialUpdate();
        frame.m_pDoc->m_nProgramCapacity = 16000;
    }
    std::string Utf8(const std::string& text) const { return platform::GbkToUtf8(text); }
    std::string Text(int32_t id) const { return Utf8(CResourceTexts::GetInstance()->LoadString(id)); }
    // The index of the line with the text in the program's compiled list.
    int32_t LineOf(const std::string& text) const
    {
        const IlLines& lines = frame.m_pDoc->m_pCurSfc->m_lines;
        const auto found = std::find_if(lines.begin(), lines.end(), [&](const IlLine& l) { return l.text == text; });
        return found == lines.end() ? -1 : static_cast<int32_t>(found - lines.begin());
    }
    std::pair<int32_t, int32_t> Position() const { return {view.GetSelection().nRow, view.GetSelection().nColumn}; }
};

TEST_F(SfcViewCompileTest, TheCheckOfALoneInitialStepSelectsTheCellBelowIt)
{
    Put(kSfcInitialStep, "0", 1, 1);
    view.SelectCell(7, 3);
    view.OnCommand(kCmdSfcCheck);
    EXPECT_EQ(Position(), std::make_pair(2, 1));
    const std::string expected = "SFC结构错误或编号无效!" + Text(61635) + "2" + Text(61636) + "1" + Text(61637);
    EXPECT_EQ(Utf8(CResourceTexts::GetInstance()->FindSFCErrStr(chart->m_nErrorCode)), "SFC结构错误或编号无效!");
    EXPECT_EQ(prompts.messages, (std::vector<std::string>{expected}));
    EXPECT_EQ(frame.m_bModified, 0);

    // A whole sequence checks without a word.
    sfctest::PutSequence(*chart);
    view.OnCommand(kCmdSfcCheck);
    EXPECT_EQ(prompts.messages.size(), 1u);
}

TEST_F(SfcViewCompileTest, TheCompileSelectsTheFailingCellAndRefusesAProgramPastTheCapacity)
{
    sfctest::PutSequence(*chart);
    chart->DeleteCellAt(5, 1);  // S20 without its transition
    view.OnCommand(kCmdSfcCompile);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(Position(), std::make_pair(chart->m_nErrorRow, chart->m_nErrorColumn));

    sfctest::PutCell(*chart, 5, 1, kSfcTransition, "1", {"LD X001", "TRAN"});
    view.OnCommand(kCmdSfcCompile);
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_GT(frame.m_pDoc->m_pCurSfc->m_lines.size(), 0u);

    frame.m_pDoc->m_nProgramCapacity = 3;
    view.OnCommand(kCmdSfcCompile);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages.back(), Text(61590));
    EXPECT_EQ(Utf8(frame.m_pDoc->m_strCompileError), Text(61590));
}

TEST_F(SfcViewCompileTest, ALineLeadsToItsCellInTheChartOrItsBlock)
{
    ASSERT_TRUE(sfctest::DrawLadder(*Put(kSfcLadderBlock, "", 1, 1)->GetLadder(), {"LD X010", "OUT Y010"}));
    sfctest::PutCell(*chart, 4, 1, kSfcInitialStep, "0", {"OUT Y000"});
    sfctest::PutCell(*chart, 5, 1, kSfcTransition, "0", {"LD X000", "TRAN"});
    sfctest::PutCell(*chart, 6, 1, kSfcVertical);
    sfctest::PutCell(*chart, 7, 1, kSfcStep, "20", {"LD X002", "OUT Y002"});
    sfctest::PutCell(*chart, 8, 1, kSfcTransition, "1", {"LD X001", "TRAN"});
    sfctest::PutCell(*chart, 9, 1, kSfcVertical);
    sfctest::PutCell(*chart, 10, 1, kSfcJump, "0");
    ASSERT_TRUE(sfctest::DrawLadder(*Put(kSfcLadderBlock, "", 13, 1)->GetLadder(),
                                    {"LD X020", "OUT Y020", "LD X021", "OUT Y021"}));
    ASSERT_EQ(frame.m_pDoc->CompileCurrentProgram(), 1) << (prompts.messages.empty() ? "" : prompts.messages[0]);
    struct Case {
        const char* line;
        std::pair<int32_t, int32_t> cell;
    };
    for (const Case& c : {Case{"OUT Y021", {13, 1}}, Case{"OUT Y002", {7, 1}}, Case{"LD X001", {8, 1}},
                          Case{"OUT Y010", {1, 1}}, Case{"OUT Y000", {4, 1}}}) {
        const int32_t line = LineOf(c.line);
        ASSERT_GE(line, 0) << c.line;
        view.SelectCell(16, 5);
        view.GoToCompiledLine(line);
        EXPECT_EQ(Position(), c.cell) << c.line;
    }
    // A line no cell holds: the first cell.
    view.SelectCell(16, 5);
    view.GoToCompiledLine(1000);
    EXPECT_EQ(Position(), std::make_pair(1, 1));

    // Go to step: the statement that covers the step.
    view.goToStep = 1;  // OUT Y010 is step 1
    view.SelectCell(16, 5);
    view.OnCommand(kCmdSfcGoToStep);
    EXPECT_EQ(Position(), std::make_pair(1, 1));
}

// The check takes the charts one by one as the compile does: a ladder
// block in the first row is no chart without an initial step, and a step
// standing loose is found where it stands, by the check and by go to step.
TEST_F(SfcViewCompileTest, TheCheckTakesEachChartOnItsOwnAndFindsALooseStep)
{
    ASSERT_TRUE(sfctest::DrawLadder(*Put(kSfcLadderBlock, "", 1, 1)->GetLadder(), {"LD X010", "OUT Y010"}));
    sfctest::PutSequence(*chart, kSfcJump, {"OUT Y001"}, 4);
    ASSERT_TRUE(sfctest::DrawLadder(*Put(kSfcLadderBlock, "", 13, 1)->GetLadder(), {"LD X011", "OUT Y011"}));
    view.OnCommand(kCmdSfcCheck);
    EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.front();

    struct Case {
        int32_t row, column;
    };
    // Below a ladder block, in a chart of its own; beside the sequence.
    for (const Case& loose : {Case{16, 1}, Case{8, 3}}) {
        SCOPED_TRACE(std::to_string(loose.row) + "," + std::to_string(loose.column));
        sfctest::PutCell(*chart, loose.row, loose.column, kSfcStep, "30", {"OUT Y030"});
        const std::string expected = "SFC结构错误或编号无效!" + Text(61635) + std::to_string(loose.row) + Text(61636) +
                                     std::to_string(loose.column) + Text(61637);
        prompts.messages.clear();
        view.SelectCell(1, 1);
        view.OnCommand(kCmdSfcCheck);
        EXPECT_EQ(Position(), std::make_pair(loose.row, loose.column));
        EXPECT_EQ(prompts.messages, (std::vector<std::string>{expected}));

        view.SelectCell(1, 1);
        view.goToStep = 1;
        view.OnCommand(kCmdSfcGoToStep);
        EXPECT_EQ(Position(), std::make_pair(loose.row, loose.column));
        EXPECT_EQ(prompts.messages.size(), 2u);
        chart->DeleteCellAt(loose.row, loose.column);
    }
}

TEST_F(SfcViewCompileTest, ShowCommentsSwitchesTheChartAndTheProject)
{
    EXPECT_FALSE(view.IsCommandChecked(kCmdSfcShowComments));
    view.OnCommand(kCmdSfcShowComments);
    EXPECT_TRUE(view.IsCommandChecked(kCmdSfcShowComments));
    EXPECT_EQ(frame.m_pDoc->m_pCurSfc->m_bShowComments, 1);
    EXPECT_EQ(view.RowHeight(), view.CellWidth());
    view.OnCommand(kCmdSfcShowComments);
    EXPECT_EQ(frame.m_pDoc->m_pCurSfc->m_bShowComments, 0);
    EXPECT_EQ(view.RowHeight(), kSfcRowHeight);
}

} // namespace
