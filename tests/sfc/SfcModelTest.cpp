// The chart model: cells and their programs, the step queries, the used
// elements, and the split of the editing chart into blocks and back.

#include <gtest/gtest.h>

#include "SfcTestKit.h"
#include "app/MainFrameState.h"

using namespace sfctest;

namespace {

std::vector<int32_t> RowNumbers(const CSfcChart& chart)
{
    // The numbers come in the order of the row list, so a comparison checks the order of the rows
    // as well as which rows exist.
    std::vector<int32_t> rows;
    for (const CSfcRow* row : chart.m_rows)
        rows.push_back(row->m_nRow);
    return rows;
}

} // namespace

TEST(SfcChartModel, HasStepReadsOneLetterAndTheNumberAsDecimal)
{
    SfcUnit sfc;
    sfc.Put(1, 1, kSfcInitialStep, "5");
    sfc.Put(4, 1, kSfcStep, "20");
    const struct {
        const char* text;
        int32_t found;
    } cases[] = {
        {"s5", 1}, {"S05", 1}, {"S5", 1}, {"S20", 1}, {"SX5", 0}, {"T5", 0}, {"S", 0}, {"?", 0}, {"?5", 0},
        {"S21", 0}, {"S000000000000000000000000000005", 1}, {"S123456789012345678901234567890", 0}, {"", 0},
    };
    // The digits are read as a value, so leading zeros do not matter and "S05" finds step 5
    // however many zeros stand in front. A number too large for a step is simply not found. The
    // chart and its unit must give the same answer.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sfc.Chart().HasStep(c.text), c.found);
        EXPECT_EQ(sfc.unit.HasStep(c.text), c.found);
    }
}

TEST(SfcChartModel, BlockCellsGetTheirProgramBySetKindNotBySetCell)
{
    // The row stands alone without a chart, which is enough to see what SetCell and SetKind each
    // do to a cell.
    CSfcRow row;
    // The cell has no instruction list and no ladder yet. Code that makes a block cell this way
    // must call SetKind, or attach a program, before it uses one.
    CSfcCell* cell = row.SetCell(kSfcIlBlock, 1, kSfcBranchPiece);
    EXPECT_EQ(cell->GetIl(), nullptr);
    EXPECT_EQ(cell->GetLadder(), nullptr);
    EXPECT_EQ(cell->m_nAttachKind, kSfcAttachNone);

    cell->SetKind(kSfcIlBlock);
    ASSERT_NE(cell->GetIl(), nullptr);
    EXPECT_TRUE(cell->GetIl()->m_lines.empty());

    // Steps carry an action, transitions a condition.
    CSfcCell* step = row.SetCell(kSfcStep, 2, kSfcBranchPiece);
    CSfcCell* transition = row.SetCell(kSfcTransition, 3, kSfcBranchPiece);
    // The roles are read through these pointers next, so a missing program has to end the test
    // here.
    ASSERT_NE(step->GetLadder(), nullptr);
    ASSERT_NE(transition->GetLadder(), nullptr);
    EXPECT_EQ(step->GetLadder()->m_nSfcCellRole, kSfcRoleAction);
    EXPECT_EQ(transition->GetLadder()->m_nSfcCellRole, kSfcRoleCondition);
    EXPECT_EQ(step->GetLadder()->m_bSfcLadder, 1);

    // The same kind again keeps the cell as it is.
    step->SetNumberText("20");
    EXPECT_EQ(row.SetCell(kSfcStep, 2, kSfcBranchPiece)->GetNumberText(), "20");
    // A vertical line carries no program, so the action of the step is gone once the kind at
    // column 2 changes.
    EXPECT_EQ(row.SetCell(kSfcVertical, 2, kSfcBranchPiece)->GetLadder(), nullptr);
}

TEST(SfcChartModel, DeletingTheLastCellOfARowDeletesTheRow)
{
    SfcUnit sfc;
    sfc.Put(1, 1, kSfcInitialStep, "0");
    sfc.Put(2, 1, kSfcTransition);
    sfc.Put(2, 2, kSfcVertical);
    // Row 2 still holds the line at column 2 after this call, so the row stays. The second
    // deletion empties it and takes it off the list.
    EXPECT_TRUE(sfc.Chart().DeleteCellAt(2, 1));
    EXPECT_EQ(RowNumbers(sfc.Chart()), (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(sfc.Chart().DeleteCellAt(2, 2));
    EXPECT_EQ(RowNumbers(sfc.Chart()), (std::vector<int32_t>{1}));
    EXPECT_FALSE(sfc.Chart().DeleteCellAt(7, 1));
    EXPECT_EQ(sfc.Chart().GetMaxColumn(), 1);
    // An empty chart answers 0 for both queries. Real rows and columns count from 1, so 0 cannot
    // be mistaken for one.
    EXPECT_EQ(CSfcChart().GetMaxColumn(), 0);
    EXPECT_EQ(CSfcChart().GetFirstRowNumber(), 0);
}

TEST(SfcChartModel, UsedElementsAreTheProgramsAndTheSteps)
{
    SfcUnit sfc;
    sfc.Put(1, 1, kSfcInitialStep, "0");
    sfc.Put(2, 1, kSfcTransition, "0", {"LD X001", "TRAN"});
    sfc.Put(4, 1, kSfcStep, "20", {"LD X002", "OUT Y000"});
    sfc.Put(7, 1, kSfcJump, "0");
    // A number no step can have gives no element; "?5" is step 5.
    sfc.Put(4, 3, kSfcStep, "123456789012345678901234567890");
    sfc.Put(4, 4, kSfcStep, "?12");
    NameList named, covered;
    sfc.unit.GetUsedElements(named, covered);
    // S0 appears once although the initial step and the jump both carry 0, and the number of the
    // transition gives no element. The devices X001, X002 and Y000 come from the condition and the
    // action.
    EXPECT_EQ(named, (NameList{"S0", "S12", "S20", "X001", "X002", "Y000"}));
}

TEST(SfcChartModel, ClonesKeepTheActionsAndConditions)
{
    SfcUnit sfc;
    CSfcCell* step = sfc.Put(4, 1, kSfcStep, "20", {"LD X002", "OUT Y000"});
    step->SetCommentText("fill");
    std::unique_ptr<CSfcCell> copy = step->Clone();
    ASSERT_NE(copy->GetLadder(), nullptr);
    // Different ladder objects show that the program was copied and not shared, so editing the
    // clone leaves the original step alone.
    EXPECT_NE(copy->GetLadder(), step->GetLadder());
    EXPECT_EQ(copy->GetLadder()->m_rungs.size(), step->GetLadder()->m_rungs.size());
    EXPECT_EQ(copy->GetLadder()->m_nSfcCellRole, kSfcRoleAction);
    EXPECT_EQ(copy->GetNumberText(), "20");
    EXPECT_EQ(copy->m_strComment, "fill");
    // The clone belongs to no row until it is put into a chart.
    EXPECT_EQ(copy->GetRow(), nullptr);
    // The instruction lines are read only after compiling the clone's ladder, so the comparison
    // shows that the copied rungs still yield the same program.
    ASSERT_EQ(copy->GetLadder()->Compile(), 1);
    EXPECT_EQ(Texts(copy->GetLadder()->m_lines), (std::vector<std::string>{"LD X002", "OUT Y000"}));

    CSfcCell block;
    block.SetKind(kSfcIlBlock);
    block.GetIl()->m_lines = Lines({"LD X000", "OUT Y001"});
    // The temporary clone lives until the end of the whole expression, so its lines are still
    // valid while Texts reads them.
    EXPECT_EQ(Texts(block.Clone()->GetIl()->m_lines), (std::vector<std::string>{"LD X000", "OUT Y001"}));
}

// Rows 1 to 9 a sequence, row 10 a ladder block, rows 13 to 15 chart rows
// again: chart, ladder, chart.
TEST(SfcBlocks, SplitMakesABlockOfEveryBlockCellAndOfTheRowsBetween)
{
    SfcUnit sfc;
    sfc.Put(1, 1, kSfcInitialStep, "0");
    sfc.Put(2, 1, kSfcTransition);
    sfc.Put(3, 1, kSfcVertical);
    sfc.Put(4, 1, kSfcStep, "20");
    sfc.Put(5, 1, kSfcTransition);
    sfc.Put(6, 1, kSfcVertical);
    sfc.Put(7, 1, kSfcStep, "21");
    sfc.Put(8, 1, kSfcTransition);
    sfc.Put(9, 1, kSfcVertical);
    sfc.Put(10, 1, kSfcLadderBlock);
    // The ladder block at row 10 takes up rows 10 to 12, so the chart goes on at row 13.
    sfc.Put(13, 1, kSfcStep, "30");
    sfc.Put(14, 1, kSfcTransition);
    sfc.Put(15, 1, kSfcJump, "0");
    // An initial step further right in its row opens nothing.
    sfc.Put(4, 3, kSfcInitialStep, "1");

    sfc.unit.SplitIntoBlocks();
    const auto& blocks = sfc.unit.m_blocks;
    // The blocks are indexed below, so a wrong count must stop the test here.
    ASSERT_EQ(blocks.size(), 3u);
    const int32_t kinds[] = {kSfcBlockChart, kSfcBlockLadder, kSfcBlockChart};
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i].kind, kinds[i]);
        // List rows count from 1, so the block at index 0 has list row 1.
        EXPECT_EQ(blocks[i].listRow, static_cast<int32_t>(i) + 1);
        EXPECT_EQ(blocks[i].name, "");
    }
    EXPECT_EQ(RowNumbers(*blocks[0].chart), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The block points to the ladder of the cell itself, so a change made through the block shows
    // in the editing chart.
    EXPECT_EQ(blocks[1].ladder, sfc.Chart().GetLadderAt(10, 1));
    EXPECT_EQ(RowNumbers(*blocks[2].chart), (std::vector<int32_t>{13, 14, 15}));
    // The blocks view the editing chart's rows.
    EXPECT_EQ(blocks[0].chart->m_rows.front(), sfc.Chart().FindRow(1));
    // The rows still belong to the editing chart. A block chart that owned them too would delete
    // them a second time.
    EXPECT_FALSE(blocks[0].chart->OwnsRow(sfc.Chart().FindRow(1)));

    // An initial step first in its row opens a new chart block.
    sfc.Put(7, 1, kSfcInitialStep, "2");
    sfc.unit.SplitIntoBlocks();
    // The second split replaces the old list and does not add to it. The blocks are now rows 1 to
    // 6, rows 7 to 9, the ladder and rows 13 to 15.
    ASSERT_EQ(sfc.unit.m_blocks.size(), 4u);
    EXPECT_EQ(RowNumbers(*sfc.unit.m_blocks[1].chart), (std::vector<int32_t>{7, 8, 9}));
}

TEST(SfcBlocks, RebuildLaysTheBlocksOutBelowEachOther)
{
    // The unit keeps a plain pointer to the converter. Declared first, the converter is destroyed
    // last and outlives the unit.
    CIlToLadderConverter converter;
    CSfcProgram unit;
    unit.m_pIlToLadder = &converter;
    auto first = std::make_unique<CSfcChart>();
    for (int32_t row = 1; row <= 4; ++row)
        first->PutCell(row == 1 ? kSfcInitialStep : kSfcVertical, kSfcBranchPiece, row == 1 ? "0" : "", {}, row, 1);
    auto last = std::make_unique<CSfcChart>();
    last->PutCell(kSfcInitialStep, kSfcBranchPiece, "1", {}, 9, 1);
    last->PutCell(kSfcTransition, kSfcBranchPiece, "", {}, 10, 1);
    auto il = std::make_unique<CBooleanProgram>();
    // Ownership moves into the unit below. The plain pointer is kept to check later that this very
    // program ends up in the chart.
    CBooleanProgram* ilBlock = il.get();
    unit.AppendChartBlock("a", std::move(first));
    unit.AppendIlBlock("b", std::move(il));
    unit.AppendChartBlock("c", std::move(last));
    unit.RebuildChart();

    const CSfcChart& chart = *unit.GetChart();
    // The first block ends at row 4, inside the group of rows 4 to 6. The next block starts with a
    // new group at row 7, so rows 5 and 6 stay empty.
    EXPECT_EQ(RowNumbers(chart), (std::vector<int32_t>{1, 2, 3, 4, 7, 9, 10}));
    ASSERT_NE(chart.GetCell(7, 1), nullptr);
    EXPECT_EQ(chart.GetCell(7, 1)->GetKind(), kSfcIlBlock);
    EXPECT_EQ(chart.GetCell(7, 1)->GetIl(), ilBlock);
    EXPECT_EQ(chart.GetCell(9, 1)->GetNumberText(), "1");
    // Unlike the block charts after a split, the rebuilt chart has to own its rows.
    for (const CSfcRow* row : chart.m_rows)
        EXPECT_TRUE(chart.OwnsRow(row));
    EXPECT_EQ(chart.m_pIlToLadder, &converter);

    // Offsets that are not a multiple of 3 are refused.
    EXPECT_EQ(unit.GetChart()->AppendBlock(kSfcBlockIl, 4, 1), 0);
}

TEST(SfcBlocks, AppendKeepsTheListOrderedByListRow)
{
    CSfcProgram unit;
    unit.AppendIlBlock("x", std::make_unique<CBooleanProgram>());
    unit.AppendLadderBlock("y", std::make_unique<CLadderProgram>());
    // Changing a list row does not sort the list again. It only affects where the next block is
    // put in.
    unit.m_blocks[0].listRow = 5;
    unit.AppendIlBlock("z", std::make_unique<CBooleanProgram>());
    ASSERT_EQ(unit.m_blocks.size(), 3u);
    // Before the first entry of a larger list row.
    EXPECT_EQ(unit.m_blocks[0].name, "z");
    EXPECT_EQ(unit.m_blocks[1].name, "x");
    EXPECT_EQ(unit.m_blocks[2].name, "y");
}
