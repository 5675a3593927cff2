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
    std::string text;
    for (int32_t column = 1; column <= columns; ++column) {
        if (column > 1)
            text += " ";
        const CSfcCell* cell = chart.GetCell(row, column);
        text += cell ? std::to_string(cell->GetKind()) : ".";
    }
    return text;
}

} // namespace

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
    EXPECT_EQ(RowKinds(chart, 1), "0 . . .");
    EXPECT_EQ(RowKinds(chart, 4), ". 1 . .");
    EXPECT_EQ(RowKinds(chart, 7), "4 . . .");
    EXPECT_EQ(chart.GetNextNumber(kSfcInitialStep), 1);
    EXPECT_EQ(chart.GetNextNumber(kSfcStep), 10);
    EXPECT_EQ(chart.GetNextNumber(kSfcJump), -1);
}

TEST(SfcEdits, StepNumbersAreTheProjectsAndOnlyAPlacedStepWritesItsComment)
{
    CQY700Doc doc;
    doc.EnsureCommentStore();
    doc.InsertNewProgram(-1, "one", 0);
    doc.InsertNewProgram(-1, "two", 0);
    auto& one = dynamic_cast<CSfcProgram&>(*doc.GetUnit(0));
    auto& two = dynamic_cast<CSfcProgram&>(*doc.GetUnit(1));
    EXPECT_EQ(one.GetChart()->PlaceSymbol(kSymbolInitialStep, "3", "start", 1, 1), kPlaced);
    EXPECT_EQ(doc.GetCommentStore()->GetComment("S3"), "start");
    EXPECT_EQ(two.GetChart()->PlaceSymbol(kSymbolInitialStep, "3", "other", 1, 1), kPlaceNumberUsed);
    EXPECT_EQ(doc.GetCommentStore()->GetComment("S3"), "start");
    EXPECT_EQ(two.GetChart()->GetNextNumber(kSfcInitialStep), 0);
}

TEST(SfcEdits, ATransitionFindsItsConnectionPair)
{
    SfcUnit sfc;
    CSfcChart& chart = sfc.Chart();
    sfc.Put(1, 1, kSfcInitialStep, "0");
    // On a step row: into the lower connection row above it.
    EXPECT_EQ(chart.PlaceSymbol(kSymbolTransition, "0", "", 4, 2), kPlaced);
    EXPECT_EQ(RowKinds(chart, 3), ". 2 . .");
    // On an empty pair: the upper row, and a line below.
    EXPECT_EQ(chart.PlaceSymbol(kSymbolTransition, "1", "", 3, 1), kPlaced);
    EXPECT_EQ(RowKinds(chart, 2), "2 . . .");
    EXPECT_EQ(RowKinds(chart, 3), "9 2 . .");
    EXPECT_EQ(chart.PlaceSymbol(kSymbolTransition, "1", "", 5, 1), kPlaceNumberUsed);
    // On a transition: its number and comment change.
    EXPECT_EQ(chart.PlaceSymbol(kSymbolTransition, "7", "go", 2, 1), kPlaced);
    EXPECT_EQ(chart.GetCell(2, 1)->GetNumberText(), "7");
    EXPECT_EQ(chart.GetCell(2, 1)->m_strComment, "go");
    EXPECT_EQ(chart.GetNextNumber(kSfcTransition), 1);
    EXPECT_EQ(chart.IsNumberUsed(kSfcTransition, 7, 2, 1), 0);
    EXPECT_EQ(chart.IsNumberUsed(kSfcTransition, 7, 5, 1), 1);
}

TEST(SfcEdits, ASelectionBranchBesideAnotherWidensIt)
{
    SfcUnit sfc;
    CSfcChart& chart = sfc.Chart();
    sfc.Put(1, 1, kSfcInitialStep, "0");
    EXPECT_EQ(chart.PlaceSymbol(kSymbolSelBranch, "", "", 2, 1), kPlaced);
    EXPECT_EQ(RowKinds(chart, 2), "13 15 . .");
    EXPECT_EQ(chart.PlaceSymbol(kSymbolTransition, "0", "", 3, 2), kPlaced);
    EXPECT_EQ(RowKinds(chart, 3), ". 2 . .");
    // At the right end's column: that end becomes a leg.
    EXPECT_EQ(chart.PlaceSymbol(kSymbolSelBranch, "", "", 2, 2), kPlaced);
    EXPECT_EQ(RowKinds(chart, 2), "13 11 15 .");
    EXPECT_EQ(chart.CheckStructure(), 1);
    // Column 16 has no room for the right end.
    EXPECT_EQ(chart.PlaceSymbol(kSymbolSelBranch, "", "", 2, 16), kPlaceRefused);

    // Deleting a piece erases the whole line; the transition below comes up.
    EXPECT_EQ(chart.DeleteCell(2, 2), 0);
    EXPECT_EQ(RowKinds(chart, 2), ". 2 . .");
    EXPECT_EQ(RowKinds(chart, 3), ". 9 . .");
    EXPECT_EQ(chart.DeleteCell(2, 4), 1);
}

TEST(SfcEdits, AParallelBranchGoesBelowTheTransition)
{
    SfcUnit sfc;
    CSfcChart& chart = sfc.Chart();
    sfc.Put(1, 1, kSfcInitialStep, "0");
    ASSERT_EQ(chart.PlaceSymbol(kSymbolTransition, "0", "", 2, 1), kPlaced);
    EXPECT_EQ(chart.PlaceSymbol(kSymbolParBranch, "", "", 3, 1), kPlaced);
    EXPECT_EQ(RowKinds(chart, 2), "2 . . .");
    EXPECT_EQ(RowKinds(chart, 3), "19 21 . .");
    // A step below a plain piece makes it a leg.
    EXPECT_EQ(chart.PlaceSymbol(kSymbolParBranch, "", "", 3, 2), kPlaced);
    EXPECT_EQ(RowKinds(chart, 3), "19 18 21 .");
    EXPECT_EQ(chart.PlaceSymbol(kSymbolStep, "20", "", 4, 2), kPlaced);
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
    il->SetKind(kSfcIlBlock);
    sfc.Put(7, 1, kSfcInitialStep, "0");
    sfc.Put(8, 1, kSfcTransition, "0");
    sfc.Put(9, 1, kSfcVertical);
    EXPECT_EQ(chart.DeleteCell(1, 1), 2);
    EXPECT_EQ(chart.DeleteCell(9, 1), 2);  // a line under a transition
    EXPECT_EQ(chart.DeleteCell(4, 1), 0);
    EXPECT_EQ(chart.GetCell(4, 1), nullptr);
    EXPECT_EQ(chart.DeleteCell(8, 1), 0);  // with the line below it
    EXPECT_EQ(chart.GetCell(9, 1), nullptr);
    EXPECT_EQ(chart.GetMaxRowNumber(), 7);
}

TEST(SfcEdits, InsertingRowsAndColumnsKeepsTheConnections)
{
    SfcUnit sfc;
    CSfcChart& chart = sfc.Chart();
    PutSequence(chart);
    EXPECT_EQ(chart.InsertRows(4), 0);
    EXPECT_EQ(chart.GetCell(7, 1)->GetNumberText(), "20");
    for (const int32_t row : {4, 5, 6})
        EXPECT_EQ(chart.GetCell(row, 1)->GetKind(), kSfcVertical) << row;
    EXPECT_EQ(sfc.unit.Compile(), 1);
    EXPECT_EQ(chart.InsertRows(40), 0);  // no row there: nothing moves
    EXPECT_EQ(chart.GetMaxRowNumber(), 10);
    chart.PutCell(kSfcVertical, kSfcBranchPiece, {}, {}, 304, 1);
    EXPECT_EQ(chart.InsertRows(4), 2);

    SfcUnit lines;
    CSfcChart& wide = lines.Chart();
    lines.Put(1, 1, kSfcInitialStep, "0");
    ASSERT_EQ(wide.PlaceSymbol(kSymbolSelBranch, "", "", 2, 1), kPlaced);
    EXPECT_EQ(wide.InsertColumn(1), 1);
    EXPECT_EQ(wide.InsertColumn(2), 0);
    EXPECT_EQ(RowKinds(wide, 2), "13 12 15 .");
    EXPECT_EQ(wide.CheckStructure(), 1);
    // A cell in the last column would leave the grid.
    lines.Put(4, 16, kSfcStep, "30");
    EXPECT_EQ(wide.InsertColumn(2), 2);
    EXPECT_EQ(RowKinds(wide, 2), "13 12 15 .");
}

TEST(SfcEdits, PastedCellsKeepTheirPhaseAndTakeFreeNumbers)
{
    SfcUnit sfc;
    CSfcChart& chart = sfc.Chart();
    sfc.Put(1, 1, kSfcInitialStep, "0");
    CSfcCell* transition = sfc.Put(2, 1, kSfcTransition, "3", {"LD X000", "TRAN"});
    EXPECT_EQ(chart.CanPaste(kSfcTransition, 2, 5, 1), 0);
    EXPECT_EQ(chart.CanPaste(kSfcTransition, 2, 6, 1), -1);
    EXPECT_EQ(chart.CanPaste(kSfcInitialStep, 4, 1, 1), 0);
    EXPECT_EQ(chart.CanPaste(kSfcLadderBlock, 1, 1, 1), -1);
    ASSERT_TRUE(chart.PasteCell(transition->Clone(), 5, 2));
    EXPECT_EQ(chart.GetCell(5, 2)->GetNumberText(), "0");
    // The pasted copy keeps its condition.
    EXPECT_EQ(chart.GetLadderAt(5, 2)->m_rungs.size(), transition->GetLadder()->m_rungs.size());

    sfc.Put(7, 1, kSfcLadderBlock);
    EXPECT_FALSE(chart.PasteCell(transition->Clone(), 7, 1));
    EXPECT_EQ(chart.GetCell(7, 1)->GetKind(), kSfcLadderBlock);
}

TEST(SfcEdits, ThePlaceContextFollowsTheRowsPhaseAndTheBlocks)
{
    SfcUnit sfc;
    CSfcChart& chart = sfc.Chart();
    EXPECT_EQ(chart.GetPlaceContext(1, 1), 0);
    EXPECT_EQ(chart.GetPlaceContext(1, 2), -1);
    EXPECT_EQ(chart.GetPlaceContext(2, 3), 2);
    EXPECT_EQ(chart.GetPlaceContext(4, 1), 1);
    EXPECT_EQ(chart.GetPlaceContext(0, 1), -1);
    sfc.Put(1, 1, kSfcLadderBlock);
    EXPECT_EQ(chart.GetPlaceContext(1, 1), -1);
    EXPECT_EQ(chart.GetPlaceContext(3, 2), -1);
    EXPECT_EQ(chart.GetPlaceContext(4, 1), 0);
    EXPECT_EQ(chart.GetPlaceContext(4, 2), 1);
}
