// The chart editing operations: placing symbols and lines, deleting,
// inserting rows and columns, pasting, and the numbers the dialog offers.

#include <gtest/gtest.h>

#include "SfcTestKit.h"
#include "document/QY700Doc.h"
#include "program/CommentStore.h"

using namespace sfctest;

namespace {

// "kind" or "kind/sub-kind" of the cells of a row, by column; "." for none.
std::string RowKinds(const CSfcChart& chart, int32_t row, int32_t columns = 4)
{
    // Each cell is written as its bare kind number, so a branch piece and a merge piece of the
    // same kind read alike here. Where that difference matters, Pieces adds the sub-kind.
    std::string text;
    for (int32_t column = 1; column <= columns; ++column) {
        if (column > 1)
            text += " ";
        const CSfcCell* cell = chart.GetCell(row, column);
        text += cell ? std::to_string(cell->GetKind()) : ".";
    }
    return text;
}

// Rows 4 to 6 of a chart as "kind" per cell, a line end or plain piece
// with its sub-kind ("13/1"), rows parted by "|".
std::string Pieces(const CSfcChart& chart)
{
    std::string text;
    // Row 4 is a step row and rows 5 and 6 are the connection pair below it, so the text shows how
    // one edit moves pieces between the two rows of a pair.
    for (int32_t row = 4; row <= 6; ++row) {
        text += row > 4 ? " | " : "";
        for (int32_t column = 1; column <= 3; ++column) {
            text += column > 1 ? " " : "";
            const CSfcCell* cell = chart.GetCell(row, column);
            if (!cell) {
                text += ".";
                continue;
            }
            const int32_t kind = cell->GetKind();
            text += std::to_string(kind);
            // Only left ends and plain pieces serve both branches and merges. Legs and right ends
            // have kinds of their own for each, so their kind already tells them apart. A left end
            // reads "13/1" in a selection merge and "19/1" in a parallel one.
            if (kind == kSfcSelLine || kind == kSfcSelLeft || kind == kSfcParLine || kind == kSfcParLeft)
                text += "/" + std::to_string(cell->m_nSubKind);
        }
    }
    return text;
}

} // namespace

// The cases run in order on one chart and build on each other. Step 20 is placed at (4, 2),
// accepted again at the same place, and then refused at (7, 2) because the number is taken. Moving
// or dropping a case can change the results of those after it.
TEST(SfcEdits, PlacingStepsChecksTheirNumbersAndPlaces)
{
    SfcUnit sfc;
    CSfcChart& chart = sfc.Chart();
    const struct {
        int32_t symbol;
        const char* number;
        int32_t row, column, result;
    } cases[] = {
        {kSymbolInitialStep, "10", 1, 1, kPlaceBadNumber},
        {kSymbolInitialStep, "2", 7, 1, kPlaceRefused},
        {kSymbolInitialStep, "2", 1, 2, kPlaceRefused},
        {kSymbolInitialStep, "0", 1, 1, kPlaced},
        {kSymbolInitialStep, "0", 1, 1, kPlaced},  // the same step again
        {kSymbolInitialStep, "0", 4, 1, kPlaceNumberUsed},
        {kSymbolStep, "20", 1, 2, kPlaceRefused},
        {kSymbolStep, "9", 4, 2, kPlaceBadNumber},
        {kSymbolStep, "1001", 4, 2, kPlaceBadNumber},
        {kSymbolStep, "1234567890", 4, 2, kPlaceBadNumber},
        {kSymbolStep, "20", 4, 2, kPlaced},
        {kSymbolStep, "20", 4, 2, kPlaced},
        {kSymbolStep, "20", 7, 2, kPlaceNumberUsed},
        {kSymbolJump, "5a", 7, 1, kPlaceRefused},
        {kSymbolJump, "5", 2, 1, kPlaceRefused},
        {kSymbolEnd, "25", 7, 1, kPlaceBadNumber},
        {kSymbolEnd, "20", 7, 1, kPlaced},
        {kSymbolStep, "30", 0, 1, kPlaceRefused},
        {kSymbolStep, "30", 4, 17, kPlaceRefused},
        {10, "30", 4, 1, kPlaceUnknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.symbol) + " " + c.number + " at " + std::to_string(c.row) + "," +
                     std::to_string(c.column));
        EXPECT_EQ(chart.PlaceSymbol(c.symbol, c.number, "", c.row, c.column), c.result);
    }
    // The refused cases must leave nothing behind. What remains is the initial step in row 1, step
    // 20 in row 4 and the end symbol in row 7.
    EXPECT_EQ(RowKinds(chart, 1), "0 . . .");
    EXPECT_EQ(RowKinds(chart, 4), ". 1 . .");
    EXPECT_EQ(RowKinds(chart, 7), "4 . . .");
    // The number offered is the lowest free one of its kind. Initial step 0 is taken, which gives
    // 1, while step 20 does not stop 10 from being offered. A jump has no number of its own to
    // offer, so the answer is -1.
    EXPECT_EQ(chart.GetNextNumber(kSfcInitialStep), 1);
    EXPECT_EQ(chart.GetNextNumber(kSfcStep), 10);
    EXPECT_EQ(chart.GetNextNumber(kSfcJump), -1);
}

TEST(SfcEdits, StepNumbersAreTheProjectsAndOnlyAPlacedStepWritesItsComment)
{
    // Both programs belong to one document, because step numbers and step comments are shared
    // between the charts of a project and a single unit could not show that.
    CQY700Doc doc;
    doc.EnsureCommentStore();
    doc.InsertNewProgram(-1, "one", 0);
    doc.InsertNewProgram(-1, "two", 0);
    // The casts are to references, so a unit of another type throws std::bad_cast here and ends
    // the test before a chart is used.
    auto& one = dynamic_cast<CSfcProgram&>(*doc.GetUnit(0));
    auto& two = dynamic_cast<CSfcProgram&>(*doc.GetUnit(1));
    EXPECT_EQ(one.GetChart()->PlaceSymbol(kSymbolInitialStep, "3", "start", 1, 1), kPlaced);
    EXPECT_EQ(doc.GetCommentStore()->GetComment("S3"), "start");
    // Number 3 is free in this chart but taken in the other program. The refusal has to come
    // before the comment is written, or "other" would replace the comment of a step that belongs
    // to program "one".
    EXPECT_EQ(two.GetChart()->PlaceSymbol(kSymbolInitialStep, "3", "other", 1, 1), kPlaceNumberUsed);
    EXPECT_EQ(doc.GetCommentStore()->GetComment("S3"), "start");
    // Step 3 of the first program does not push the offer up. 0 is still free in the whole
    // project, so 0 is offered.
    EXPECT_EQ(two.GetChart()->GetNextNumber(kSfcInitialStep), 0);
}

TEST(SfcEdits, ATransitionFindsItsConnectionPair)
{
    SfcUnit sfc;
    CSfcChart& chart = sfc.Chart();
    sfc.Put(1, 1, kSfcInitialStep, "0");
    // On a step row: into the lower connection row above it.
    EXPECT_EQ(chart.PlaceSymbol(kSymbolTransition, "0", "", 4, 2), kPlaced);
    // A step row holds no transition, so the click in row 4 lands in row 3, the nearer row of the
    // pair 2 and 3. No line is added below it, as the step row follows directly.
    EXPECT_EQ(RowKinds(chart, 3), ". 2 . .");
    // On an empty pair: the upper row, and a line below.
    EXPECT_EQ(chart.PlaceSymbol(kSymbolTransition, "1", "", 3, 1), kPlaced);
    // The click was in row 3, but with both rows of the pair empty at column 1 the transition goes
    // to row 2. Row 3 then gets a vertical line (kind 9), which keeps it joined to the step row.
    EXPECT_EQ(RowKinds(chart, 2), "2 . . .");
    EXPECT_EQ(RowKinds(chart, 3), "9 2 . .");
    // Transition 1 now stands at (2, 1), so the same number is refused in another cell.
    EXPECT_EQ(chart.PlaceSymbol(kSymbolTransition, "1", "", 5, 1), kPlaceNumberUsed);
    // On a transition: its number and comment change.
    EXPECT_EQ(chart.PlaceSymbol(kSymbolTransition, "7", "go", 2, 1), kPlaced);
    EXPECT_EQ(chart.GetCell(2, 1)->GetNumberText(), "7");
    EXPECT_EQ(chart.GetCell(2, 1)->m_strComment, "go");
    // Changing the transition at (2, 1) from 1 to 7 set number 1 free. 0 is still held by the one
    // at (3, 2), so 1 is the lowest free number.
    EXPECT_EQ(chart.GetNextNumber(kSfcTransition), 1);
    // The row and column name a cell that is left out of the search. Number 7 counts as free for
    // the cell that carries it and as used for another place.
    EXPECT_EQ(chart.IsNumberUsed(kSfcTransition, 7, 2, 1), 0);
    EXPECT_EQ(chart.IsNumberUsed(kSfcTransition, 7, 5, 1), 1);
}

TEST(SfcEdits, ASelectionBranchBesideAnotherWidensIt)
{
    SfcUnit sfc;
    CSfcChart& chart = sfc.Chart();
    sfc.Put(1, 1, kSfcInitialStep, "0");
    EXPECT_EQ(chart.PlaceSymbol(kSymbolSelBranch, "", "", 2, 1), kPlaced);
    // A new branch spans two columns, with the left end (13) at the column of the click and the
    // right end (15) beside it.
    EXPECT_EQ(RowKinds(chart, 2), "13 15 . .");
    EXPECT_EQ(chart.PlaceSymbol(kSymbolTransition, "0", "", 3, 2), kPlaced);
    // The line already fills row 2 of this column, so the transition takes the lower row of the
    // pair.
    EXPECT_EQ(RowKinds(chart, 3), ". 2 . .");
    // At the right end's column: that end becomes a leg.
    EXPECT_EQ(chart.PlaceSymbol(kSymbolSelBranch, "", "", 2, 2), kPlaced);
    // The old right end at column 2 turns into a leg (11), and a new right end is set at column 3.
    // One line comes out of it, not two that touch.
    EXPECT_EQ(RowKinds(chart, 2), "13 11 15 .");
    EXPECT_EQ(chart.CheckStructure(), 1);
    // Column 16 has no room for the right end.
    EXPECT_EQ(chart.PlaceSymbol(kSymbolSelBranch, "", "", 2, 16), kPlaceRefused);

    // Deleting a piece erases the whole line; the transition below comes up.
    EXPECT_EQ(chart.DeleteCell(2, 2), 0);
    EXPECT_EQ(RowKinds(chart, 2), ". 2 . .");
    EXPECT_EQ(RowKinds(chart, 3), ". 9 . .");
    // Nothing stands at (2, 4), and the result 1 tells this apart from a deletion that was done
    // (0) or refused (2).
    EXPECT_EQ(chart.DeleteCell(2, 4), 1);
}

TEST(SfcEdits, AParallelBranchGoesBelowTheTransition)
{
    SfcUnit sfc;
    CSfcChart& chart = sfc.Chart();
    sfc.Put(1, 1, kSfcInitialStep, "0");
    ASSERT_EQ(chart.PlaceSymbol(kSymbolTransition, "0", "", 2, 1), kPlaced);
    EXPECT_EQ(chart.PlaceSymbol(kSymbolParBranch, "", "", 3, 1), kPlaced);
    // The transition stays in the upper row, and the branch replaces the vertical line that was
    // placed under it. A selection branch is the other way round, with its line above the
    // transitions.
    EXPECT_EQ(RowKinds(chart, 2), "2 . . .");
    EXPECT_EQ(RowKinds(chart, 3), "19 21 . .");
    // A step below a plain piece makes it a leg.
    EXPECT_EQ(chart.PlaceSymbol(kSymbolParBranch, "", "", 3, 2), kPlaced);
    // Column 2 has no step below it yet, so the old right end becomes a plain piece (18) and not a
    // leg (17).
    EXPECT_EQ(RowKinds(chart, 3), "19 18 21 .");
    EXPECT_EQ(chart.PlaceSymbol(kSymbolStep, "20", "", 4, 2), kPlaced);
    // Placing or deleting a step also updates the parallel line above it. The piece at column 2
    // goes from 18 to 17 here and back to 18 once the step is gone.
    EXPECT_EQ(RowKinds(chart, 3), "19 17 21 .");
    EXPECT_EQ(chart.DeleteCell(4, 2), 0);
    EXPECT_EQ(RowKinds(chart, 3), "19 18 21 .");
    // Merges need rows above them.
    EXPECT_EQ(chart.PlaceSymbol(kSymbolParMerge, "", "", 2, 1), kPlaceRefused);
}

TEST(SfcEdits, DeletingRefusesBlocksAndKeepsTransitionsConnected)
{
    SfcUnit sfc;
    CSfcChart& chart = sfc.Chart();
    sfc.Put(1, 1, kSfcLadderBlock);
    CSfcCell* il = sfc.Put(4, 1, kSfcIlBlock);
    // Setting the kind gives the block cell its instruction list program, which setting a cell in
    // a row does not do by itself.
    il->SetKind(kSfcIlBlock);
    sfc.Put(7, 1, kSfcInitialStep, "0");
    sfc.Put(8, 1, kSfcTransition, "0");
    sfc.Put(9, 1, kSfcVertical);
    EXPECT_EQ(chart.DeleteCell(1, 1), 2);
    // Without this line the transition in row 8 would lose its connection to the next step row, so
    // the line can go only together with the transition.
    EXPECT_EQ(chart.DeleteCell(9, 1), 2);  // a line under a transition
    EXPECT_EQ(chart.DeleteCell(4, 1), 0);
    EXPECT_EQ(chart.GetCell(4, 1), nullptr);
    EXPECT_EQ(chart.DeleteCell(8, 1), 0);  // with the line below it
    EXPECT_EQ(chart.GetCell(9, 1), nullptr);
    // Rows 8 and 9 lost their last cells and went with them, so row 7 of the initial step is now
    // the highest.
    EXPECT_EQ(chart.GetMaxRowNumber(), 7);
}

TEST(SfcEdits, InsertingRowsAndColumnsKeepsTheConnections)
{
    SfcUnit sfc;
    CSfcChart& chart = sfc.Chart();
    PutSequence(chart);
    EXPECT_EQ(chart.InsertRows(4), 0);
    // One insertion adds a whole group of three rows, a step row and its connection pair. Step 20
    // moves from row 4 to row 7, and each row keeps its phase.
    EXPECT_EQ(chart.GetCell(7, 1)->GetNumberText(), "20");
    for (const int32_t row : {4, 5, 6})
        EXPECT_EQ(chart.GetCell(row, 1)->GetKind(), kSfcVertical) << row;
    // The vertical lines put into the new rows carry the sequence through the gap, so the program
    // still compiles.
    EXPECT_EQ(sfc.unit.Compile(), 1);
    EXPECT_EQ(chart.InsertRows(40), 0);  // no row there: nothing moves
    EXPECT_EQ(chart.GetMaxRowNumber(), 10);
    // A cell in row 304 would be carried to row 307 by the same insertion that worked above, and
    // the call now refuses with 2.
    chart.PutCell(kSfcVertical, kSfcBranchPiece, {}, {}, 304, 1);
    EXPECT_EQ(chart.InsertRows(4), 2);

    SfcUnit lines;
    CSfcChart& wide = lines.Chart();
    lines.Put(1, 1, kSfcInitialStep, "0");
    ASSERT_EQ(wide.PlaceSymbol(kSymbolSelBranch, "", "", 2, 1), kPlaced);
    EXPECT_EQ(wide.InsertColumn(1), 1);
    // The new column cuts through the branch between its ends. A plain piece (12) fills the gap,
    // so the line stays whole and the structure check still passes.
    EXPECT_EQ(wide.InsertColumn(2), 0);
    EXPECT_EQ(RowKinds(wide, 2), "13 12 15 .");
    EXPECT_EQ(wide.CheckStructure(), 1);
    // A cell in the last column would leave the grid.
    lines.Put(4, 16, kSfcStep, "30");
    EXPECT_EQ(wide.InsertColumn(2), 2);
    // The refusal comes before anything is moved, so the branch in row 2 is as it was.
    EXPECT_EQ(RowKinds(wide, 2), "13 12 15 .");
}

TEST(SfcEdits, PastedCellsKeepTheirPhaseAndTakeFreeNumbers)
{
    SfcUnit sfc;
    CSfcChart& chart = sfc.Chart();
    sfc.Put(1, 1, kSfcInitialStep, "0");
    CSfcCell* transition = sfc.Put(2, 1, kSfcTransition, "3", {"LD X000", "TRAN"});
    // The arguments after the kind are the source row, then the target row and column. Rows 2 and
    // 5 have the same place in their groups of three, so the paste is allowed. Row 6 is the lower
    // row of its pair and is refused.
    EXPECT_EQ(chart.CanPaste(kSfcTransition, 2, 5, 1), 0);
    EXPECT_EQ(chart.CanPaste(kSfcTransition, 2, 6, 1), -1);
    EXPECT_EQ(chart.CanPaste(kSfcInitialStep, 4, 1, 1), 0);
    EXPECT_EQ(chart.CanPaste(kSfcLadderBlock, 1, 1, 1), -1);
    ASSERT_TRUE(chart.PasteCell(transition->Clone(), 5, 2));
    // The clone came with number 3, which the original still holds, so the pasted cell takes the
    // lowest free transition number.
    EXPECT_EQ(chart.GetCell(5, 2)->GetNumberText(), "0");
    // The pasted copy keeps its condition.
    EXPECT_EQ(chart.GetLadderAt(5, 2)->m_rungs.size(), transition->GetLadder()->m_rungs.size());

    sfc.Put(7, 1, kSfcLadderBlock);
    // A block cell is not overwritten by a paste. The call returns false and the block stays in
    // place.
    EXPECT_FALSE(chart.PasteCell(transition->Clone(), 7, 1));
    EXPECT_EQ(chart.GetCell(7, 1)->GetKind(), kSfcLadderBlock);
}

TEST(SfcEdits, ThePlaceContextFollowsTheRowsPhaseAndTheBlocks)
{
    SfcUnit sfc;
    CSfcChart& chart = sfc.Chart();
    // On an empty chart (1, 1) answers 0, the place of an initial step. A connection row gives 2,
    // a later step row 1, and -1 means that nothing can be placed.
    EXPECT_EQ(chart.GetPlaceContext(1, 1), 0);
    EXPECT_EQ(chart.GetPlaceContext(1, 2), -1);
    EXPECT_EQ(chart.GetPlaceContext(2, 3), 2);
    EXPECT_EQ(chart.GetPlaceContext(4, 1), 1);
    EXPECT_EQ(chart.GetPlaceContext(0, 1), -1);
    sfc.Put(1, 1, kSfcLadderBlock);
    EXPECT_EQ(chart.GetPlaceContext(1, 1), -1);
    // The ladder block stands at (1, 1) but takes up rows 1 to 3 over their whole width, so (3, 2)
    // is closed too.
    EXPECT_EQ(chart.GetPlaceContext(3, 2), -1);
    // Below a block a chart starts anew. Row 4 now answers as row 1 did before, with 0 in the
    // first column, while column 2 still gives 1.
    EXPECT_EQ(chart.GetPlaceContext(4, 1), 0);
    EXPECT_EQ(chart.GetPlaceContext(4, 2), 1);
}

// Merge lines, vertical lines and erased lines in the pair below the step
// row 4: what stood there, what was placed or deleted where, and the rows
// 4 to 6 after.
TEST(SfcEdits, MergeAndVerticalLinesAndErasedLinesKeepTheChartConnected)
{
    using Cells = std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>>;  // row, column, kind, sub-kind
    // This value stands in the symbol field and makes the loop call DeleteCell, so placing and
    // deleting share one table.
    constexpr int32_t kDelete = -1;
    struct Case {
        const char* name;
        Cells before;
        int32_t symbol;  // or kDelete
        int32_t row, column;
        int32_t result;
        std::string after;
    };
    const int32_t m = kSfcMergePiece;
    const int32_t b = kSfcBranchPiece;
    // A selection merge goes to the lower row of the pair and a parallel merge to the upper one.
    // Under a transition in row 5 the selection line replaces the vertical line in row 6. A
    // parallel merge at the same place takes row 5 and pushes the transition down to row 6. When a
    // line is erased, a transition left in the pair ends in row 5 with a vertical line in row 6.
    const Case cases[] = {
        {"selection merge in an empty pair", {}, kSymbolSelMerge, 5, 1, kPlaced, ". . . | . . . | 13/1 14 ."},
        {"selection merge under a transition", {{5, 1, kSfcTransition, b}, {6, 1, kSfcVertical, b}},
         kSymbolSelMerge, 5, 1, kPlaced, ". . . | 2 . . | 13/1 14 ."},
        {"selection merge joining one, a transition above", {{5, 2, kSfcTransition, b}, {6, 1, kSfcSelLeft, m},
         {6, 2, kSfcSelMergeRight, m}}, kSymbolSelMerge, 6, 2, kPlaced, ". . . | . 2 . | 13/1 10 14"},
        {"selection merge joining one, nothing above", {{6, 1, kSfcSelLeft, m}, {6, 2, kSfcSelMergeRight, m}},
         kSymbolSelMerge, 6, 2, kPlaced, ". . . | . . . | 13/1 12/1 14"},
        {"selection merge too high", {}, kSymbolSelMerge, 3, 1, kPlaceRefused, ". . . | . . . | . . ."},
        {"parallel merge in an empty pair", {}, kSymbolParMerge, 6, 1, kPlaced, ". . . | 19/1 20 . | . . ."},
        {"parallel merge over a transition", {{5, 1, kSfcTransition, b}, {6, 1, kSfcVertical, b}},
         kSymbolParMerge, 5, 1, kPlaced, ". . . | 19/1 20 . | 2 . ."},
        {"parallel merge beside a transition", {{5, 2, kSfcTransition, b}, {6, 2, kSfcVertical, b}},
         kSymbolParMerge, 5, 1, kPlaceRefused, ". . . | . 2 . | . 9 ."},
        {"vertical line on a step", {{4, 1, kSfcStep, b}}, kSymbolVertical, 4, 1, kPlaced, "9 . . | . . . | . . ."},
        {"vertical line on a transition", {{5, 1, kSfcTransition, b}, {6, 1, kSfcVertical, b}}, kSymbolVertical, 5,
         1, kPlaced, ". . . | 9 . . | 9 . ."},
        {"vertical line in an empty pair", {}, kSymbolVertical, 6, 2, kPlaced, ". . . | . 9 . | . 9 ."},
        {"vertical line on a line", {{5, 1, kSfcSelLeft, b}, {5, 2, kSfcSelBranchRight, b}}, kSymbolVertical, 5, 2,
         kPlaced, ". . . | . . . | . . ."},
        {"erased selection merge, a transition above", {{5, 1, kSfcTransition, b}, {6, 1, kSfcSelLeft, m},
         {6, 2, kSfcSelMergeRight, m}}, kDelete, 6, 2, 0, ". . . | 2 . . | 9 . ."},
        {"erased parallel branch, a transition above", {{5, 1, kSfcTransition, b}, {6, 1, kSfcParLeft, b},
         {6, 2, kSfcParBranchRight, b}}, kDelete, 6, 1, 0, ". . . | 2 . . | 9 . ."},
        {"erased parallel merge, a transition below", {{5, 1, kSfcParLeft, m}, {5, 2, kSfcParMergeRight, m},
         {6, 1, kSfcTransition, b}}, kDelete, 5, 2, 0, ". . . | 2 . . | 9 . ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a chart of its own, so the cases can be reordered or removed freely.
        SfcUnit sfc;
        CSfcChart& chart = sfc.Chart();
        sfc.Put(1, 1, kSfcInitialStep, "0");
        // Steps and transitions get the number 20 and lines get none. No case sets up two numbered
        // cells, so the shared number cannot clash.
        for (const auto& [row, column, kind, subKind] : c.before)
            sfc.Put(row, column, kind, kind == kSfcStep || kind == kSfcTransition ? "20" : "", {}, subKind);
        const int32_t result = c.symbol == kDelete ? chart.DeleteCell(c.row, c.column)
                                                   : chart.PlaceSymbol(c.symbol, "", "", c.row, c.column);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Pieces(chart), c.after);
    }
    SfcUnit sfc;
    // Row 4 accepted a vertical line in place of a step, but the first row of a chart refuses one.
    EXPECT_EQ(sfc.Chart().PlaceSymbol(kSymbolVertical, "", "", 1, 1), kPlaceRefused);
}
