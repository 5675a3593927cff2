/*
 * Checks the bookkeeping of a ladder unit below the level of drawing: its rows, the row ranges
 * kept for networks and compile state, copies of rungs, and cell rectangles. Most tests build rows
 * from specs and then fill the range lists by hand, so a lookup can be checked without running a
 * compile. Ranges name their first and last row, both included. The zoom is a global shared by the
 * tests, so one that changes it has to put it back.
 */
#include <gtest/gtest.h>

#include "LadderTestKit.h"

using namespace laddertest;

TEST(LadderProgram, NewUnitHoldsOneEmptyRung)
{
    for (const int32_t sfc : {0, 1}) {
        SCOPED_TRACE(sfc);
        CLadderProgram unit(sfc);
        // The rail at column -1 counts as a cell, so the last column is the cell count minus two:
        // 4 or 9.
        const int32_t cells = sfc ? 6 : 11;
        ASSERT_EQ(unit.RungCount(), 1);
        EXPECT_EQ(unit.m_nRungCount, 1);
        const CLadderRung* rung = unit.GetRung(0);
        ASSERT_NE(rung, nullptr);
        EXPECT_EQ(unit.GetRung(1), nullptr);
        EXPECT_EQ(unit.GetRung(-1), nullptr);
        EXPECT_EQ(unit.GetRungCellCount(0), cells);
        EXPECT_EQ(Kinds(*rung), std::vector<int32_t>(static_cast<std::size_t>(cells), kCellEmpty));
        EXPECT_EQ(Columns(*rung).front(), -1);
        EXPECT_EQ(Columns(*rung).back(), cells - 2);
        EXPECT_EQ(rung->m_linkFlags, std::vector<int32_t>(static_cast<std::size_t>(cells), 0));
        EXPECT_EQ(rung->m_nTop, -1);
        EXPECT_EQ(unit.m_networks, (Ranges{{0, 0}}));
        EXPECT_TRUE(unit.m_compileRanges.empty());
        EXPECT_TRUE(unit.m_compiledNetworks.empty());
        EXPECT_EQ(unit.m_nCursorRow, 0);
        EXPECT_EQ(unit.m_nCursorColumn, 0);
        EXPECT_EQ(unit.m_nCursorRowKind, kRowCells);
        // Stays 9 for both kinds of unit, although the six-cell rung ends at column 4.
        EXPECT_EQ(unit.m_nLastColumn, 9);
        EXPECT_EQ(unit.m_nRungWidth, 0);
    }
}

TEST(LadderProgram, CellCountOfCommentRowsIsThatOfTheRungBelow)
{
    // Rows 0 and 1 skip down to the 13 cells of row 2. The comment at row 3 has no rung below it
    // and row 4 does not exist; both give 0, so 0 does not tell the two apart.
    auto unit = MakeUnit({LineComment(), OutputComment(), Cells(13), LineComment()});
    EXPECT_EQ(unit->GetRungCellCount(0), 13);
    EXPECT_EQ(unit->GetRungCellCount(1), 13);
    EXPECT_EQ(unit->GetRungCellCount(3), 0);  // nothing below
    EXPECT_EQ(unit->GetRungCellCount(4), 0);
    EXPECT_EQ(unit->GetFirstCellRow(), 2);
    EXPECT_EQ(unit->CountCellRungs(0, 3), 1);
}

TEST(LadderProgram, StatementElementIsTheFirstElementToken)
{
    // Constants are passed over, so K10 alone gives an empty string and h10 y7 gives Y7. An index
    // such as V1 is cut off, the K4 in front of M0 is dropped, and letters come back in upper
    // case.
    const struct {
        const char* text;
        const char* element;
    } cases[] = {
        {"T0 K10", "T0"}, {"K10", ""}, {"D100V1", "D100"}, {"K4M0", "M0"}, {"", ""}, {"h10 y7", "Y7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLadderRung::GetStatementElement(c.text), c.element) << c.text;
}

TEST(LadderProgram, CompileRangeSlotKeepsTheListSorted)
{
    CLadderProgram unit;
    EXPECT_EQ(unit.FindCompileRangeSlot(3, 4), -1);
    unit.m_compileRanges = {{0, 2}, {5, 6}};
    const struct {
        int32_t first, last, slot;
    } cases[] = {{3, 4, 1}, {7, 9, -1}, {-3, -1, 0}, {2, 5, -1}};
    // The slot is the index to insert before: rows 3 to 4 fit between the two ranges and give 1.
    // The value -1 covers two situations, a range that belongs at the end (7 to 9) and one that
    // overlaps existing ranges (2 to 5), so a caller can't take it as permission to append.
    for (const auto& c : cases)
        EXPECT_EQ(unit.FindCompileRangeSlot(c.first, c.last), c.slot) << c.first << "," << c.last;
}

TEST(LadderProgram, RangeLookupsByRow)
{
    auto unit = MakeUnit({LineComment(), Cells(), Cells(12), Cells()});
    unit->m_compiledNetworks = {Net(0, 1)};
    unit->m_compileRanges = {{2, 2}};
    // The comment row shares a network with the cell row below it, which is why the first cell row
    // of network 0 is row 1 and not row 0.
    EXPECT_EQ(unit->m_networks, (Ranges{{0, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(unit->FindNetworkIndex(1), 0);
    EXPECT_EQ(unit->FindNetworkIndex(7), -1);
    EXPECT_EQ(unit->FirstCellRowOfNetwork(0), 1);
    EXPECT_EQ(unit->FirstCellRowOfNetwork(-1), -1);
    EXPECT_EQ(unit->FirstCellRowOfNetwork(9), -1);
    EXPECT_EQ(unit->FirstCellRowOfCompiledNetwork(0), 1);
    EXPECT_EQ(unit->FirstCellRowOfCompileRange(0), 2);
    EXPECT_EQ(unit->GetNetworkWidth(1), 12);
    EXPECT_EQ(unit->m_curNetwork, (RowRange{2, 2}));
}

TEST(LadderProgram, NetworkWithoutCellRungHasNoWidth)
{
    auto unit = MakeUnit({Cells(), LineComment()});
    EXPECT_EQ(unit->m_networks, (Ranges{{0, 0}, {1, 1}}));
    // The width is negative, not zero, when a network holds only comment rows, so callers must
    // check it before using it as a size.
    EXPECT_EQ(unit->GetNetworkWidth(1), -3);
}

TEST(LadderProgram, NetworksRebuiltFromCompiledNetworks)
{
    CLadderProgram unit;
    unit.RebuildNetworksFromCompiled();
    EXPECT_EQ(unit.m_networks, (Ranges{{0, 0}}));
    unit.m_compiledNetworks = {Net(0, 2), Net(3, 3)};
    unit.RebuildNetworksFromCompiled();
    // The rebuild appends a one-row network after the last compiled one. The ranges come from the
    // compiled list alone: this unit still has a single rung.
    EXPECT_EQ(unit.m_networks, (Ranges{{0, 2}, {3, 3}, {4, 4}}));
}

TEST(LadderProgram, CloneCopiesRowsWithoutCellComments)
{
    auto unit = MakeUnit({LineComment("* line"), OutputComment("<out"), Cells()});
    CLadderCell& contact = Put(*unit, 2, 0, kCellOpenContact, "X000");
    unit->GetRung(2)->SetCellComment(contact, "start");
    contact.SetRecordComment("kept out");
    // Gives the source a comment, a record comment and a selection, so the checks below can tell
    // that the clone drops all three but keeps text, kind and link flags.
    contact.m_bSelected = 1;
    Link(*unit, 2, 0);

    RungList copies;
    unit->CloneRungs({unit->GetRung(0), unit->GetRung(1), unit->GetRung(2)}, copies);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0]->m_nKind, kRowLineComment);
    EXPECT_EQ(copies[0]->m_strLineComment, "* line");
    EXPECT_TRUE(copies[0]->m_strOutputComment.empty());
    EXPECT_EQ(copies[1]->m_nKind, kRowOutputComment);
    EXPECT_EQ(copies[1]->m_strOutputComment, "<out");
    EXPECT_TRUE(copies[1]->m_strLineComment.empty());
    const CLadderCell* copy = copies[2]->GetCell(0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_strText, "X000");
    EXPECT_EQ(copy->m_nKind, kCellOpenContact);
    EXPECT_TRUE(copy->Comment().empty());
    EXPECT_TRUE(copy->RecordComment().empty());
    EXPECT_EQ(copy->m_bSelected, 0);
    EXPECT_EQ(copies[2]->m_linkFlags, unit->GetRung(2)->m_linkFlags);
    EXPECT_EQ(unit->RungCount(), 3);  // the sources stay
}

TEST(LadderProgram, ClearUndoStacksChangesNothing)
{
    auto unit = MakeUnit({Cells(), Cells()});
    unit->m_compileRanges = {{0, 0}};
    // Moved off its starting value of 0 so that a reset of the cursor would be noticed.
    unit->m_nCursorRow = 1;
    unit->ClearUndoStacks();
    EXPECT_EQ(unit->RungCount(), 2);
    EXPECT_EQ(unit->m_compileRanges, (Ranges{{0, 0}}));
    EXPECT_EQ(unit->m_nCursorRow, 1);
}

TEST(LadderCell, RectanglesAtZoomOne)
{
    auto unit = MakeUnit({Cells()});
    CLadderRung& rung = *unit->GetRung(0);
    rung.m_nTop = 100;
    EXPECT_EQ(rung.GetCell(-1)->GetRect(rung), (LadderRect{0, 100, 95, 159}));
    // Neighbouring cells share one pixel column: the rail ends at 95 and this cell starts at 94.
    // Each later cell starts 73 further right, so column 1 begins at 167.
    EXPECT_EQ(rung.GetCell(0)->GetRect(rung), (LadderRect{94, 100, 168, 159}));
    EXPECT_EQ(rung.GetCell(1)->GetRect(rung), (LadderRect{167, 100, 241, 159}));
    unit->m_bShowElementComments = 1;
    // Showing element comments raises the row height from 59 to 117.
    EXPECT_EQ(rung.GetCell(0)->GetRect(rung).bottom, 100 + 117);
}

TEST(LadderCell, RectanglesFollowTheZoom)
{
    auto unit = MakeUnit({Cells()});
    CLadderRung& rung = *unit->GetRung(0);
    rung.m_nTop = 0;
    g_fLadderZoom = 2.0f;
    const LadderRect rail = rung.GetCell(-1)->GetRect(rung);
    const LadderRect first = rung.GetCell(0)->GetRect(rung);
    // Restored before the checks, once both rectangles have been taken, since later tests read the
    // same global.
    g_fLadderZoom = 1.0f;
    EXPECT_EQ(rail, (LadderRect{0, 0, 190, 117}));
    // The edges are not simply doubled from zoom one: the left edge is 189, not 188, and the
    // bottom 117, not 118. Scaling rectangles already rounded at zoom one would therefore give
    // different results.
    EXPECT_EQ(first, (LadderRect{189, 0, 336, 117}));
}
