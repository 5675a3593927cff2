// The chart view's editing commands without a window: the symbol dialog's
// rules, the symbols placed through it and at once, deleting a cell or an
// area, and rows and columns, with what they report and when the project
// counts as modified.

#include "program/ResourceTexts.h"
#include "sfc/SfcSymbolDlgModel.h"
#include "ladder/LadderProgram.h"
#include "tests/sfc/SfcTestKit.h"
#include "tests/sfc/SfcViewFixture.h"

#include <functional>

namespace {

using OkResult = CSfcSymbolDlgModel::OkResult;

std::vector<int32_t> EntryNames(int32_t context)
{
    CSfcSymbolDlgModel model;
    model.m_nContext = context;
    std::vector<int32_t> names;
    for (int32_t symbol : model.Entries())
        names.push_back(CSfcSymbolDlgModel::SymbolNameId(symbol));
    return names;
}

TEST(SfcSymbolDlgModelTest, EachContextOffersItsSymbols)
{
    EXPECT_EQ(EntryNames(0), (std::vector<int32_t>{61447, 61451}));
    EXPECT_EQ(EntryNames(1), (std::vector<int32_t>{61448, 61450, 32880, 61451}));
    EXPECT_EQ(EntryNames(2), (std::vector<int32_t>{61449, 61452, 61453, 61454, 61455, 61451}));
    EXPECT_EQ(EntryNames(-1), (std::vector<int32_t>{61451}));
}

TEST(SfcSymbolDlgModelTest, TheSymbolDecidesWhichFieldsTakeInput)
{
    CSfcSymbolDlgModel model;
    model.m_nContext = 2;
    model.m_nSymbol = kSymbolParBranch;
    EXPECT_EQ(model.InitialEntry(), 3);
    const auto states = [&model](int32_t entry) {
        const CSfcSymbolDlgModel::FieldStates s = model.SelectEntry(entry);
        return std::vector<bool>{s.symbol, s.number, s.comment};
    };
    EXPECT_EQ(states(0), (std::vector<bool>{true, true, false}));   // transition
    EXPECT_EQ(states(1), (std::vector<bool>{true, false, false}));  // a branch
    EXPECT_EQ(model.m_nSymbol, kSymbolSelBranch);
    model.m_nContext = 1;
    EXPECT_EQ(states(0), (std::vector<bool>{true, true, true}));    // step
    EXPECT_EQ(states(1), (std::vector<bool>{true, true, false}));   // jump
    model.m_nContext = 0;
    model.m_bFixed = true;
    EXPECT_EQ(states(0), (std::vector<bool>{false, false, true}));
}

TEST(SfcSymbolDlgModelTest, OkRefusesBadNumbersAndComments)
{
    struct Case {
        const char* number;
        std::string comment;
        OkResult result;
    };
    const Case cases[] = {
        {"5000", "", OkResult::OutOfRange},
        {"4097", "", OkResult::OutOfRange},
        {"123456789012345678901234567890", "", OkResult::OutOfRange},
        {"12a", "", OkResult::NotInteger},
        {"", "", OkResult::NotInteger},
        {"-1", "", OkResult::NotInteger},
        {"21", std::string(50, 'c'), OkResult::BadComment},
        {"21", "a\r\nb", OkResult::BadComment},
        {" 4096 ", std::string(49, 'c'), OkResult::Posted},
    };
    for (const Case& c : cases) {
        CSfcSymbolDlgModel model;
        model.m_nContext = 1;
        EXPECT_EQ(model.OnOK(0, c.number, c.comment), c.result) << c.number;
        EXPECT_EQ(model.m_strNumber.empty(), c.result != OkResult::Posted) << c.number;
    }
    CSfcSymbolDlgModel model;
    model.m_nContext = 1;
    EXPECT_EQ(model.OnOK(-1, "21", ""), OkResult::NoSymbol);
    ASSERT_EQ(model.OnOK(1, " 007 ", "  stop  "), OkResult::Posted);
    EXPECT_EQ(model.m_nSymbol, kSymbolJump);
    EXPECT_EQ(model.m_strNumber, "7");
    EXPECT_EQ(model.m_strComment, "stop");
}

class SfcEditCommandsTest : public SfcViewFixture {
protected:
    void SetUp() override
    {
        SfcViewFixture::SetUp();
        StartEditing();
    }

    void Drag(int32_t fromRow, int32_t fromColumn, int32_t toRow, int32_t toColumn)
    {
        const DrawPoint from = Inside(fromRow, fromColumn);
        const DrawPoint to = Inside(toRow, toColumn);
        view.OnLButtonDown(from.x, from.y);
        view.OnMouseMove(to.x, to.y);
        view.OnLButtonUp();
    }
    // The dialog answered OK with these fields.
    void AnswerOk(const std::string& number, const std::string& comment = {})
    {
        view.answer = [number, comment](CSfcSymbolDlgModel& model) {
            return model.OnOK(model.InitialEntry(), number, comment) == OkResult::Posted;
        };
    }
    std::string SfcError(int32_t number) const
    {
        return platform::GbkToUtf8(CResourceTexts::GetInstance()->FindSFCErrStr(number));
    }
    std::string Text(int32_t id) const
    {
        return platform::GbkToUtf8(CResourceTexts::GetInstance()->LoadString(id));
    }
    // The command at a clicked cell, the messages only its own.
    void RunAt(int32_t command, int32_t row, int32_t column)
    {
        prompts.messages.clear();
        Click(row, column);
        view.OnCommand(command);
    }
    // The command at a cell of the chart just put changes nothing and says
    // `text`: the same bytes, the project unmodified, no undo step, the
    // position kept, and the chart still compiles.
    void ExpectChartKept(int32_t command, int32_t row, int32_t column, int32_t text)
    {
        StartEditing();
        const std::vector<uint8_t> before = view.UnitBytes();
        const std::size_t steps = view.UndoFiles().size();
        RunAt(command, row, column);
        EXPECT_EQ(prompts.messages, (std::vector<std::string>{Text(text)}));
        EXPECT_EQ(view.UnitBytes(), before);
        EXPECT_EQ(frame.m_bModified, 0);
        EXPECT_EQ(view.UndoFiles().size(), steps);
        chart = view.GetChart();
        EXPECT_EQ(std::make_pair(view.GetSelection().nRow, view.GetSelection().nColumn), std::make_pair(row, column));
        EXPECT_EQ(frame.m_pDoc->CompileCurrentProgram(), 1);
    }
};

TEST_F(SfcEditCommandsTest, TheDialogPlacesTheSymbolWithThePresetNumber)
{
    view.OnKeyDown(SfcKey::F5);
    ASSERT_EQ(view.dialogs.size(), 1u);  // no answer: cancelled
    EXPECT_EQ(view.dialogs[0].m_nContext, 0);
    EXPECT_EQ(view.dialogs[0].m_nSymbol, kSymbolInitialStep);
    EXPECT_EQ(view.dialogs[0].m_strNumber, "0");
    EXPECT_EQ(chart->GetCell(1, 1), nullptr);
    EXPECT_EQ(frame.m_bModified, 0);

    view.SelectCell(1, 1);
    AnswerOk("0", "start");
    view.OnKeyDown(SfcKey::F5);
    ASSERT_NE(chart->GetCell(1, 1), nullptr);
    EXPECT_EQ(chart->GetCell(1, 1)->m_nKind, kSfcInitialStep);
    EXPECT_EQ(chart->GetCell(1, 1)->m_strComment, "start");
    EXPECT_EQ(view.GetSelection().nRow, 2);  // one row down
    EXPECT_EQ(frame.m_bModified, 1);

    // A step row below a transition: the next free step number is offered,
    // 21 typed.
    Put(kSfcTransition, "0", 2, 1);
    Put(kSfcVertical, "", 3, 1);
    view.SelectCell(4, 1);
    view.answer = nullptr;
    view.OnKeyDown(SfcKey::F5);
    EXPECT_EQ(view.dialogs.back().m_nContext, 1);
    EXPECT_EQ(view.dialogs.back().m_strNumber, "10");
    EXPECT_EQ(view.GetSelection().nRow, 5);  // the key moves on, cancelled or not
    AnswerOk("21");
    view.SelectCell(4, 1);
    view.OnKeyDown(SfcKey::F5);
    ASSERT_NE(chart->GetCell(4, 1), nullptr);
    EXPECT_EQ(chart->GetCell(4, 1)->m_nKind, kSfcStep);
    EXPECT_EQ(chart->GetCell(4, 1)->m_strNumber, "21");
    EXPECT_EQ(view.GetSelection().nRow, 5);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(SfcEditCommandsTest, ARefusedNumberKeepsTheDialogAndTheProjectUnmodified)
{
    Put(kSfcInitialStep, "0", 1, 1);
    view.SelectCell(4, 1);
    AnswerOk("5");
    view.OnCommand(kCmdSfcStep);
    ASSERT_EQ(view.commits, (std::vector<bool>{false}));
    EXPECT_EQ(prompts.messages, (std::vector<std::string>{SfcError(2)}));
    EXPECT_EQ(chart->GetCell(4, 1), nullptr);
    EXPECT_EQ(frame.m_bModified, 0);
    // Corrected in the same dialog: the next OK places it.
    CSfcSymbolDlgModel& shown = view.dialogs.back();
    ASSERT_EQ(shown.OnOK(shown.InitialEntry(), "25", ""), OkResult::Posted);
    EXPECT_TRUE(view.CommitSymbolDialog(shown));
    EXPECT_EQ(chart->GetCell(4, 1)->m_strNumber, "25");
    EXPECT_EQ(frame.m_bModified, 1);
}

TEST_F(SfcEditCommandsTest, DoubleClickEditsTheCellUnderTheCursor)
{
    Put(kSfcInitialStep, "0", 1, 1);
    Put(kSfcStep, "20", 4, 1)->SetCommentText("fill");
    Click(4, 1);
    view.OnLButtonDblClk();
    ASSERT_EQ(view.dialogs.size(), 1u);
    EXPECT_TRUE(view.dialogs[0].m_bEditing);
    EXPECT_EQ(view.dialogs[0].m_nSymbol, kSymbolStep);
    EXPECT_EQ(view.dialogs[0].m_strNumber, "20");
    EXPECT_EQ(view.dialogs[0].m_strComment, "fill");
    // The initial step keeps its kind and number.
    Click(1, 1);
    view.OnLButtonDblClk();
    EXPECT_TRUE(view.dialogs.back().m_bFixed);
    // No cell: nothing; a place that takes no symbol: SFC error 6.
    Click(7, 1);
    view.OnLButtonDblClk();
    EXPECT_EQ(view.dialogs.size(), 2u);
    Click(1, 2);
    view.OnLButtonDblClk();
    EXPECT_EQ(view.dialogs.size(), 2u);
    EXPECT_EQ(prompts.messages, (std::vector<std::string>{SfcError(6)}));
}

TEST_F(SfcEditCommandsTest, CommandsFollowThePlaceAndMonitoring)
{
    view.SelectCell(1, 1);
    EXPECT_TRUE(view.IsCommandEnabled(kCmdSfcInitialStep));
    EXPECT_FALSE(view.IsCommandEnabled(kCmdSfcVertical));
    EXPECT_FALSE(view.IsCommandEnabled(kCmdSfcStep));
    view.SelectCell(2, 1);
    EXPECT_TRUE(view.IsCommandEnabled(kCmdSfcTransition));
    EXPECT_TRUE(view.IsCommandEnabled(kCmdSfcVertical));
    EXPECT_TRUE(view.IsCommandEnabled(kCmdSfcDeleteColumn));
    frame.m_bMonitoring = 1;
    EXPECT_FALSE(view.IsCommandEnabled(kCmdSfcTransition));
    EXPECT_FALSE(view.IsCommandEnabled(kCmdSfcDelete));
    view.OnCommand(kCmdSfcTransition);
    EXPECT_TRUE(view.dialogs.empty());
}

TEST_F(SfcEditCommandsTest, ARightClickSetsTheClickedPlaceAndOpensTheMenu)
{
    Put(kSfcInitialStep, "0", 1, 1);
    Click(1, 1);
    view.OnRButtonDown(30 + 250, 16 + 80);  // row 4, column 3
    EXPECT_EQ(view.calls.back(), "context menu");
    EXPECT_EQ(view.m_nClickRow, 4);
    EXPECT_EQ(view.m_nClickColumn, 3);
    EXPECT_EQ(view.GetSelection().nRow, 1);
    // The labels take no click.
    view.calls.clear();
    view.OnRButtonDown(30, 100);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_FALSE(view.IsContextCommandEnabled(kCmdSfcPasteMenu));
    EXPECT_TRUE(view.IsContextCommandEnabled(kCmdSfcInsertRowMenu));
    frame.m_bMonitoring = 1;
    EXPECT_FALSE(view.IsContextCommandEnabled(kCmdSfcInsertRowMenu));
}

TEST_F(SfcEditCommandsTest, DeleteRemovesTheCellOrReportsARefusal)
{
    Put(kSfcInitialStep, "0", 1, 1);
    Put(kSfcStep, "20", 4, 1);
    Click(4, 1);
    view.OnKeyDown(SfcKey::Delete);
    EXPECT_EQ(chart->GetCell(4, 1), nullptr);
    EXPECT_EQ(frame.m_bModified, 1);
    EXPECT_FALSE(view.GetSelection().bHasCell);
    frame.m_bModified = 0;
    Put(kSfcLadderBlock, "", 10, 1);
    Click(10, 1);
    view.OnKeyDown(SfcKey::Delete);
    EXPECT_NE(chart->GetCell(10, 1), nullptr);
    EXPECT_EQ(prompts.messages, (std::vector<std::string>{SfcError(0)}));
    EXPECT_EQ(frame.m_bModified, 0);
}

TEST_F(SfcEditCommandsTest, DeletingAnAreaStopsAtARefusedCell)
{
    Put(kSfcStep, "20", 10, 2);
    Put(kSfcLadderBlock, "", 13, 1);
    Put(kSfcStep, "21", 16, 1);
    Drag(10, 1, 16, 2);
    view.OnKeyDown(SfcKey::Delete);
    EXPECT_EQ(chart->GetCell(10, 2), nullptr);
    EXPECT_NE(chart->GetCell(13, 1), nullptr);
    EXPECT_NE(chart->GetCell(16, 1), nullptr);
    EXPECT_EQ(prompts.messages, (std::vector<std::string>{Text(kStrSfcCannotDelete)}));
    EXPECT_TRUE(view.AreaSelection().empty());
}

TEST_F(SfcEditCommandsTest, RowsAndColumnsRefuseTheFirstAndKeepBlocks)
{
    Put(kSfcInitialStep, "0", 1, 1);
    Click(1, 1);
    view.OnCommand(kCmdSfcInsertRow);
    view.OnCommand(kCmdSfcInsertColumn);
    view.OnCommand(kCmdSfcDeleteColumnMenu);
    EXPECT_EQ(prompts.messages, (std::vector<std::string>{Text(kStrSfcInsertRowRefused),
                                                          Text(kStrSfcInsertColumnRefused),
                                                          Text(kStrSfcFirstColumn)}));
    EXPECT_EQ(frame.m_bModified, 0);

    Put(kSfcStep, "20", 4, 2);
    Put(kSfcVertical, "", 5, 2);
    Put(kSfcLadderBlock, "", 10, 2);
    Click(5, 2);
    view.OnCommand(kCmdSfcDeleteColumn);
    EXPECT_EQ(chart->GetCell(4, 2), nullptr);
    EXPECT_EQ(chart->GetCell(5, 2), nullptr);
    EXPECT_NE(chart->GetCell(10, 2), nullptr);
    EXPECT_NE(chart->GetCell(1, 1), nullptr);
    EXPECT_EQ(frame.m_bModified, 1);

    // Inserting before row 4 moves the rows below down by three.
    Put(kSfcStep, "20", 4, 1);
    Click(4, 1);
    view.OnCommand(kCmdSfcInsertRowMenu);
    EXPECT_EQ(chart->GetCell(4, 1), nullptr);
    ASSERT_NE(chart->GetCell(7, 1), nullptr);
    EXPECT_EQ(chart->GetCell(7, 1)->m_strNumber, "20");
    // Deleting the clicked row empties it.
    Click(7, 1);
    view.OnCommand(kCmdSfcDeleteRow);
    EXPECT_EQ(chart->FindRow(7) == nullptr || chart->FindRow(7)->GetFirstCell() == nullptr, true);
}

TEST_F(SfcEditCommandsTest, ACutStepPastedKeepsItsActionAndThePasteUsesTheBuffer)
{
    CSfcCell* step = Put(kSfcStep, "20", 4, 1);
    ASSERT_TRUE(sfctest::DrawLadder(*step->GetLadder(), {"LD X002", "OUT Y000"}));
    Click(4, 1);
    EXPECT_FALSE(view.IsCommandEnabled(kCmdSfcPaste));
    EXPECT_TRUE(view.IsCommandEnabled(kCmdSfcCut));
    view.OnCommand(kCmdSfcCut);
    EXPECT_EQ(chart->GetCell(4, 1), nullptr);
    EXPECT_TRUE(view.IsCommandEnabled(kCmdSfcPasteMenu));
    Click(7, 2);
    view.OnCommand(kCmdSfcPaste);
    const CSfcCell* pasted = chart->GetCell(7, 2);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->m_strNumber, "20");
    ASSERT_NE(pasted->GetLadder(), nullptr);
    EXPECT_EQ(pasted->GetLadder()->Compile(), 1);
    EXPECT_EQ(sfctest::Texts(*pasted->GetProgramLines()), (std::vector<std::string>{"LD X002", "OUT Y000"}));
    // The paste consumed the buffer.
    EXPECT_FALSE(view.IsCommandEnabled(kCmdSfcPaste));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(SfcEditCommandsTest, APasteThatDoesNotFitOrMeetsABlockChangesNothing)
{
    Put(kSfcStep, "20", 4, 1);
    Put(kSfcVertical, "", 5, 3);
    Drag(4, 1, 5, 3);  // 2 rows, 3 columns
    view.OnCommand(kCmdSfcCopyMenu);
    Click(4, 15);
    frame.m_bModified = 0;
    view.OnCommand(kCmdSfcPaste);
    EXPECT_EQ(prompts.messages, (std::vector<std::string>{SfcError(kSfcErrorCannotPaste)}));
    EXPECT_EQ(chart->GetCell(4, 15), nullptr);
    EXPECT_EQ(frame.m_bModified, 0);
    // Onto a block: refused, the block stays.
    Put(kSfcIlBlock, "", 11, 1);
    Click(10, 1);
    view.OnCommand(kCmdSfcPaste);
    EXPECT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(chart->GetCell(11, 1)->m_nKind, kSfcIlBlock);
    EXPECT_EQ(chart->GetCell(10, 1), nullptr);
    // At a place that fits, both rows land.
    Click(16, 2);
    view.OnCommand(kCmdSfcPaste);
    ASSERT_NE(chart->GetCell(16, 2), nullptr);
    EXPECT_EQ(chart->GetCell(16, 2)->m_nKind, kSfcStep);
    EXPECT_NE(chart->GetCell(16, 2)->m_strNumber, "20");  // the number is taken
    ASSERT_NE(chart->GetCell(17, 4), nullptr);
    EXPECT_EQ(frame.m_bModified, 1);
}

} // namespace

namespace {

// A parallel divergence from S20 at row 4: its transition at (5, 1), the
// line at row 6 into columns 1 and 2, steps 30 and 40 at row 7, their
// merge at row 8 onto the transition at (9, 1), and a jump to 0.
void PutParallel(CSfcChart& chart)
{
    using sfctest::PutCell;
    PutCell(chart, 1, 1, kSfcInitialStep, "0", {"OUT Y000"});
    PutCell(chart, 2, 1, kSfcTransition, "0", {"LD X000", "TRAN"});
    PutCell(chart, 3, 1, kSfcVertical);
    PutCell(chart, 4, 1, kSfcStep, "20", {"OUT Y001"});
    PutCell(chart, 5, 1, kSfcTransition, "1", {"LD X001", "TRAN"});
    PutCell(chart, 6, 1, kSfcParLeft);
    PutCell(chart, 6, 2, kSfcParBranchRight);
    PutCell(chart, 7, 1, kSfcStep, "30", {"OUT Y002"});
    PutCell(chart, 7, 2, kSfcStep, "40", {"OUT Y003"});
    PutCell(chart, 8, 1, kSfcParLeft, {}, {}, kSfcMergePiece);
    PutCell(chart, 8, 2, kSfcParMergeRight, {}, {}, kSfcMergePiece);
    PutCell(chart, 9, 1, kSfcTransition, "2", {"LD X002", "TRAN"});
    PutCell(chart, 10, 1, kSfcJump, "0");
}

} // namespace

// Delete row empties the clicked row cell by cell. On a chart that
// compiles, a row whose going cuts the chart stays whole and the user is
// told, so the compile and go to step still take the chart; a row that
// goes without cutting it goes.
TEST_F(SfcEditCommandsTest, DeleteRowKeepsAChartThatCompilesWhole)
{
    struct Case {
        const char* what;
        int32_t row;
        int32_t text;
    };
    const Case cases[] = {
        {"a transition's row (its line below goes with it)", 5, kStrSfcRowBreaksChart},
        {"a step's row", 7, kStrSfcRowBreaksChart},
        {"the parallel line (a line keeps the transition's leg, the step beside it would hang)", 6,
         kStrSfcRowBreaksChart},
        {"the line below a transition, which cannot go alone", 3, kStrSfcCannotDelete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chart->DeleteAllRows();
        PutParallel(*chart);
        ExpectChartKept(kCmdSfcDeleteRowMenu, c.row, 1, c.text);
    }

    // A row that leaves the chart whole goes: an instruction-list block below it.
    CSfcCell* block = chart->PutCell(kSfcIlBlock, kSfcBranchPiece, "", "", 13, 1);
    block->SetKind(kSfcIlBlock);
    block->GetIl()->AppendLine(kIlInstruction, 1, "LD X003");
    StartEditing();
    RunAt(kCmdSfcDeleteRow, 13, 1);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(chart->GetCell(13, 1), nullptr);
    EXPECT_EQ(frame.m_bModified, 1);
    EXPECT_EQ(frame.m_pDoc->CompileCurrentProgram(), 1);

    // A chart still being drawn is no chart that compiles: its rows go as
    // the cells of the row go.
    chart->DeleteAllRows();
    sfctest::PutCell(*chart, 1, 1, kSfcInitialStep, "0");
    sfctest::PutCell(*chart, 2, 1, kSfcTransition, "0", {"LD X000", "TRAN"});
    sfctest::PutCell(*chart, 3, 1, kSfcVertical);
    StartEditing();
    RunAt(kCmdSfcDeleteRowMenu, 2, 1);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(chart->GetCell(2, 1), nullptr);
    EXPECT_EQ(chart->GetCell(3, 1), nullptr);
    EXPECT_EQ(frame.m_bModified, 1);
}

namespace {

// S0 opening a selection of three legs at row 2 (columns 1 to 3), each
// with its transition at row 3 and a jump or end at row 4.
void PutThreeLegs(CSfcChart& chart)
{
    using sfctest::PutCell;
    PutCell(chart, 1, 1, kSfcInitialStep, "0", {"OUT Y000"});
    PutCell(chart, 2, 1, kSfcSelLeft);
    PutCell(chart, 2, 2, kSfcSelBranchMiddle);
    PutCell(chart, 2, 3, kSfcSelBranchRight);
    PutCell(chart, 3, 1, kSfcTransition, "0", {"LD X000", "TRAN"});
    PutCell(chart, 3, 2, kSfcTransition, "1", {"LD X001", "TRAN"});
    PutCell(chart, 3, 3, kSfcTransition, "2", {"LD X002", "TRAN"});
    PutCell(chart, 4, 1, kSfcJump, "0");
    PutCell(chart, 4, 2, kSfcEnd, "0");
    PutCell(chart, 4, 3, kSfcJump, "0");
}

} // namespace

// Delete column empties the clicked column row by row. On a chart that
// compiles, a column whose going cuts the chart (a leg, a step or a jump
// left hanging) stays whole and the user is told; one that leaves the
// chart whole goes.
TEST_F(SfcEditCommandsTest, DeleteColumnKeepsAChartThatCompilesWhole)
{
    struct Case {
        const char* what;
        std::function<void(CSfcChart&)> put;
        int32_t row;
        int32_t column;
    };
    // A leg's line piece goes with the whole line, leaving the other legs
    // hanging.
    const Case cases[] = {
        {"the middle leg of three", PutThreeLegs, 3, 2},
        {"the last leg of three", PutThreeLegs, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chart->DeleteAllRows();
        c.put(*chart);
        ASSERT_EQ(frame.m_pDoc->CompileCurrentProgram(), 1);
        ExpectChartKept(kCmdSfcDeleteColumnMenu, c.row, c.column, kStrSfcColumnBreaksChart);
    }

    // The second leg of a parallel goes with its step: the first leg's
    // pieces become plain lines and the chart compiles as a sequence.
    chart->DeleteAllRows();
    PutParallel(*chart);
    StartEditing();
    RunAt(kCmdSfcDeleteColumn, 7, 2);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(chart->GetCell(7, 2), nullptr);
    ASSERT_NE(chart->GetCell(7, 1), nullptr);
    EXPECT_EQ(chart->GetCell(7, 1)->m_strNumber, "30");
    EXPECT_EQ(frame.m_bModified, 1);
    EXPECT_EQ(frame.m_pDoc->CompileCurrentProgram(), 1);
    const IlLines& lines = frame.m_pDoc->m_pCurSfc->m_lines;
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const IlLine& l) { return l.text == "STL S40"; }));

    // A chart still being drawn is no chart that compiles: its column goes.
    chart->DeleteAllRows();
    sfctest::PutCell(*chart, 1, 1, kSfcInitialStep, "0");
    sfctest::PutCell(*chart, 2, 1, kSfcSelLeft);
    sfctest::PutCell(*chart, 2, 2, kSfcSelBranchRight);
    sfctest::PutCell(*chart, 3, 2, kSfcTransition, "1", {"LD X001", "TRAN"});
    StartEditing();
    RunAt(kCmdSfcDeleteColumnMenu, 3, 2);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(chart->GetCell(3, 2), nullptr);
    EXPECT_EQ(frame.m_bModified, 1);
}

// Whether a row or column delete would cut the chart is asked of copies:
// the chart compile draws every cell's ladder again from its lines, which
// would drop the empty rows a user left in an action. A delete that
// deletes nothing changes nothing; one that goes leaves the other cells'
// ladders as they were.
TEST_F(SfcEditCommandsTest, RowAndColumnDeletesLeaveTheOtherLaddersAsTheUserLeftThem)
{
    struct Case {
        const char* what;
        std::function<void(CSfcChart&)> put;
        int32_t command;
        int32_t row;
        int32_t column;
        bool deletes;
    };
    const Case cases[] = {
        {"an empty column", [](CSfcChart& c) { sfctest::PutSequence(c); }, kCmdSfcDeleteColumnMenu, 4, 3, false},
        {"a parallel's second leg", PutParallel, kCmdSfcDeleteColumn, 7, 2, true},
        {"a parallel's second leg, a row refused", PutParallel, kCmdSfcDeleteRowMenu, 7, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chart->DeleteAllRows();
        c.put(*chart);
        ASSERT_EQ(frame.m_pDoc->CompileCurrentProgram(), 1);
        chart = view.GetChart();
        CLadderProgram* action = chart->GetCell(4, 1)->GetLadder();
        ASSERT_NE(action, nullptr);
        const int32_t rungs = action->RungCount();
        action->InsertEmptyRung(0);
        action->InsertEmptyRung(0);
        StartEditing();
        const std::vector<uint8_t> before = view.UnitBytes();
        const std::size_t steps = view.UndoFiles().size();
        const bool there = chart->GetCell(c.row, c.column) != nullptr;
        RunAt(c.command, c.row, c.column);
        chart = view.GetChart();
        EXPECT_EQ(chart->GetCell(4, 1)->GetLadder()->RungCount(), rungs + 2);
        EXPECT_EQ(chart->GetCell(c.row, c.column) != nullptr, there && !c.deletes);
        EXPECT_EQ(view.UnitBytes() == before, !c.deletes);
        EXPECT_EQ(view.UndoFiles().size(), steps + (c.deletes ? 1 : 0));
        EXPECT_EQ(frame.m_bModified, c.deletes ? 1 : 0);
    }
}
