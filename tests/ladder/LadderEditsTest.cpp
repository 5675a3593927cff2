/*
 * Edits small ladder programs and checks what must follow each edit besides the rows themselves.
 * Most tests build a unit from a list of row kinds, fill cells, links and row ranges by hand, make
 * one or two edits and compare the result. The state at stake is shared: networks, compile ranges
 * and compiled networks hold row numbers, the cursor holds a row, a column and a row kind, and
 * each rung holds cells beside link flags. An insertion or deletion has to shift all of these
 * together, which RowsConsistent checks after many of the edits. The fixtures end in an empty cell
 * row, which the edits keep as the last row.
 */
#include <gtest/gtest.h>

#include <functional>

#include "LadderTestKit.h"
#include "program/ByteStream.h"

using namespace laddertest;

TEST(LadderEdits, NewRungTakesTheWidestWidth)
{
    // The new rung is as wide as its neighbours but has a floor that depends on the first value.
    // With 0 the floor is 11, so 9 becomes 11 and 14 stays; with 1 the floor is 6, so 5 becomes 6
    // and 8 stays.
    const struct {
        int32_t sfc;
        int32_t existing;
        int32_t expected;
    } cases[] = {{0, 14, 14}, {0, 9, 11}, {1, 5, 6}, {1, 8, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.existing);
        auto unit = MakeUnit({Cells(c.existing), Cells(c.existing)}, c.sfc);
        unit->InsertEmptyRung(1);
        ASSERT_EQ(unit->RungCount(), 3);
        EXPECT_EQ(unit->GetRung(1)->CellCount(), c.expected);
        // Link flags run parallel to the cells, one for each, so a rung of 14 cells needs 14
        // flags.
        EXPECT_EQ(unit->GetRung(1)->m_linkFlags.size(), static_cast<std::size_t>(c.expected));
        EXPECT_TRUE(RowsConsistent(*unit));
    }
}

TEST(LadderEdits, NewRungGoesAboveTheCommentsOfItsRung)
{
    // Comment rows directly above a rung belong to it, so an insertion at that rung climbs over
    // them first. In the second case it is asked for at row 3, passes the output comment on row 2
    // and the line comment on row 1, and lands on row 1. The climb stops at a cell row or at row
    // 0.
    const struct {
        const char* name;
        std::vector<RowSpec> rows;
        int32_t at;
        int32_t newRow;
    } cases[] = {
        {"line comment above", {Cells(), LineComment(), Cells(), Cells()}, 2, 1},
        {"output under line comment", {Cells(), LineComment(), OutputComment(), Cells(), Cells()}, 3, 1},
        {"output under a rung", {Cells(), OutputComment(), Cells(), Cells()}, 2, 1},
        {"output on row 0", {OutputComment(), Cells(), Cells()}, 1, 0},
        {"rung above", {Cells(), Cells(), Cells()}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto unit = MakeUnit(c.rows);
        unit->InsertEmptyRung(c.at);
        EXPECT_TRUE(RowsConsistent(*unit));
        EXPECT_EQ(unit->RungCount(), static_cast<int32_t>(c.rows.size()) + 1);
        EXPECT_TRUE(unit->GetRung(c.newRow)->IsCellRung());
        // The cursor goes to where the rung landed, not to the row that was asked for.
        EXPECT_EQ(unit->m_nCursorRow, c.newRow);
        EXPECT_EQ(unit->m_nCursorRowKind, kRowCells);
    }
}

TEST(LadderEdits, RungAskedBelowTheLastRowGoesAboveIt)
{
    // A new program already holds one empty row, hence the count of 2 after a single insertion.
    CLadderProgram unit;
    unit.InsertEmptyRung(5);
    EXPECT_EQ(unit.RungCount(), 2);
    EXPECT_EQ(unit.m_nCursorRow, 0);
    EXPECT_EQ(unit.m_networks, (Ranges{{0, 0}, {1, 1}}));
    // The empty last row has a network of its own but is not marked for compiling; only the new
    // rung is.
    EXPECT_EQ(unit.m_compileRanges, (Ranges{{0, 0}}));
}

TEST(LadderEdits, DeletingARungTakesItsLineCommentsAlong)
{
    // Rows 1 and 2 are comments of the rung on row 3, so deleting row 3 takes three rows and
    // leaves two of the five.
    auto unit = MakeUnit({Cells(), LineComment(), LineComment(), Cells(), Cells()});
    Link(*unit, 0, 3);
    unit->m_networks = {{0, 3}, {4, 4}};
    EXPECT_EQ(unit->DeleteRow(3), 1);
    EXPECT_EQ(RowKinds(*unit), (std::vector<int32_t>{kRowCells, kRowCells}));
    // The flag on row 0 linked it downwards into the deleted network part. Left set, it would
    // point at the empty last row that has moved up.
    EXPECT_FALSE(unit->GetRung(0)->HasLinkFlag());
    EXPECT_TRUE(RowsConsistent(*unit));
    EXPECT_EQ(unit->m_networks, (Ranges{{0, 0}, {1, 1}}));
    EXPECT_EQ(unit->m_nCursorRow, 1);
}

TEST(LadderEdits, DeletingACompiledNetworkMovesTheLaterSteps)
{
    auto unit = MakeUnit({Cells(), Cells(), Cells()});
    // The last two numbers are the first and last step, both inclusive: the first network has 5
    // steps, 0 to 4. When it goes, the second moves from 5 to 7 down to 0 to 2, and its rows from
    // 1 down to 0.
    CompiledNetwork first = Net(0, 0, 0, 4);
    CompiledNetwork second = Net(1, 1, 5, 7);
    unit->m_compiledNetworks = {first, second};
    unit->DeleteRow(0);
    ASSERT_EQ(unit->m_compiledNetworks.size(), 1u);
    EXPECT_EQ(unit->m_compiledNetworks[0], (Net(0, 0, 0, 2)));
    EXPECT_TRUE(unit->m_compileRanges.empty());
}

TEST(LadderEdits, StepsOfADamagedFileStayInRangeWhenANetworkGoes)
{
    // Steps no compiler writes, as a damaged file may hold them.
    auto unit = MakeUnit({Cells(), Cells(), Cells()});
    // The first network counts 4000000001 steps, more than an int32_t can hold. Taking that from
    // the second one's steps gives about -6000000000, so both ends are held at INT32_MIN instead
    // of wrapping round.
    unit->m_compiledNetworks = {Net(0, 0, -2000000000, 2000000000), Net(1, 1, -2000000000, -1999999999)};
    unit->DeleteRow(0);
    ASSERT_EQ(unit->m_compiledNetworks.size(), 1u);
    EXPECT_EQ(unit->m_compiledNetworks[0], (Net(0, 0, INT32_MIN, INT32_MIN)));
}

TEST(LadderEdits, RemovingAnOutputElementTakesItsOutputComment)
{
    auto unit = MakeUnit({Cells(), OutputComment(), Cells(), Cells()});
    // The output comment on row 1 belongs to this rung's output element, so it has to go when the
    // coil goes.
    unit->GetRung(2)->SetCellComment(Put(*unit, 2, 9, kCellCoil, "Y000"), "lamp");
    unit->m_nCursorRow = 2;
    unit->GetRung(2)->DeleteElement(9);
    EXPECT_EQ(RowKinds(*unit), (std::vector<int32_t>{kRowCells, kRowCells, kRowCells}));
    EXPECT_EQ(unit->m_nCursorRow, 1);
    // Looked up only after the deletion, since the rung has moved from row 2 to row 1. The cell
    // itself stays in place; its kind, text and comment are cleared.
    const CLadderCell& cell = *unit->GetRung(1)->GetCell(9);
    EXPECT_EQ(cell.m_nKind, kCellEmpty);
    EXPECT_TRUE(cell.m_strText.empty());
    EXPECT_TRUE(cell.Comment().empty());
    EXPECT_TRUE(unit->m_bCellChanged);
}

TEST(LadderEdits, DeletingABoxEmptiesItsWholeSpan)
{
    auto unit = MakeUnit({Cells(), Cells()});
    // The head is given a span of 4, columns 6 to 9. Deleting through the head must clear the
    // operand cells too, or they would be left without an instruction.
    Put(*unit, 0, 6, kCellBoxHead, "MOV", 4);
    Put(*unit, 0, 7, kCellBoxOperand, "K1");
    Put(*unit, 0, 8, kCellBoxLast, "D0");
    Put(*unit, 0, 9, kCellBoxLast, "", 1, 1);
    unit->GetRung(0)->DeleteElement(6);
    EXPECT_EQ(Kinds(*unit->GetRung(0)), std::vector<int32_t>(11, kCellEmpty));
}

TEST(LadderEdits, WideningInsideAComparisonGoesBehindItsEnd)
{
    auto unit = MakeUnit({Cells(), Cells(), Cells()});
    // Row 0: LD>= D0 D1 in columns 0 to 2; row 1 linked below it.
    Put(*unit, 0, 0, kCellCompareHead, ">=", 3);
    Put(*unit, 0, 1, kCellCompareFirst, "D0");
    Put(*unit, 0, 2, kCellCompareSecond, "D1", 1, 1);
    Link(*unit, 0, 2);
    // Rows 0 and 1 form one network, so both must grow by a cell, or the link between them would
    // no longer meet.
    unit->m_networks = {{0, 1}, {2, 2}};
    unit->m_compileRanges = {{0, 1}};

    // Column 1 lies inside the comparison, which must not be torn apart. Each row therefore picks
    // its own place: row 0 takes the cell at column 3, row 1 at column 1.
    unit->InsertNetworkColumn(0, 1);
    const CLadderRung& compare = *unit->GetRung(0);
    EXPECT_EQ(compare.CellCount(), 12);
    EXPECT_EQ(compare.GetCell(3)->m_nKind, kCellEmpty);   // new, after the end cell
    EXPECT_EQ(compare.GetCell(2)->m_strText, "D1");
    // The list of kinds starts at column -1, so index 2 is column 1.
    EXPECT_EQ(Kinds(*unit->GetRung(1))[2], kCellEmpty);    // new, at the column itself
    EXPECT_EQ(unit->GetRung(1)->CellCount(), 12);
    EXPECT_EQ(unit->GetRung(2)->CellCount(), 12);          // the empty last row follows
    // The cursor keeps the column that was asked for, even though row 0 got its cell further
    // right.
    EXPECT_EQ(unit->m_nCursorColumn, 1);
    EXPECT_TRUE(RowsConsistent(*unit));
}

TEST(LadderEdits, WideningInsideABoxGoesToItsHead)
{
    auto unit = MakeUnit({Cells(), Cells()});
    Put(*unit, 0, 0, kCellOpenContact, "X000");
    Put(*unit, 0, 7, kCellBoxHead, "MOV", 3);
    Put(*unit, 0, 8, kCellBoxOperand, "K1");
    Put(*unit, 0, 9, kCellBoxLast, "D0", 1, 1);
    unit->m_compileRanges = {{0, 0}};
    // Column 8 is the middle of the box in columns 7 to 9. The new cell goes in at column 7 and
    // the box moves to 8 to 10, so D0 ends up in column 10. The new cell is a line, which keeps
    // the path into the box closed.
    unit->InsertNetworkColumn(0, 8);
    const CLadderRung& rung = *unit->GetRung(0);
    EXPECT_EQ(rung.GetCell(7)->m_nKind, kCellLine);
    EXPECT_EQ(rung.GetCell(8)->m_nKind, kCellBoxHead);
    EXPECT_EQ(rung.GetCell(10)->m_strText, "D0");
}

TEST(LadderEdits, RemovingAColumnNarrowsTheNetworkDownToEleven)
{
    auto unit = MakeUnit({Cells(12), Cells(12)});
    Put(*unit, 0, 10, kCellCoil, "Y000");
    // Taking out column 3 moves the coil from column 10 to column 9, the last column of an 11-cell
    // rung.
    unit->RemoveColumn(0, 3);
    EXPECT_EQ(unit->GetRung(0)->CellCount(), 11);
    EXPECT_EQ(unit->GetRung(0)->GetCell(9)->m_strText, "Y000");
    EXPECT_EQ(unit->GetRung(1)->CellCount(), 11);  // the last row follows
    // At 11 cells the network has reached its smallest width, so this second removal changes
    // nothing.
    unit->RemoveColumn(0, 3);
    EXPECT_EQ(unit->GetRung(0)->CellCount(), 11);
    EXPECT_TRUE(RowsConsistent(*unit));
}

TEST(LadderEdits, ColumnUnderAnElementIsNotRemoved)
{
    // Must exist before the edit, so that it can record the refusal message.
    MessageRecorder messages;
    auto unit = MakeUnit({Cells(12), Cells(12)});
    Put(*unit, 0, 3, kCellBoxOperand, "K1");
    unit->RemoveColumn(0, 3);
    EXPECT_EQ(unit->GetRung(0)->CellCount(), 12);
    EXPECT_EQ(messages.codes, (std::vector<int32_t>{kLadderMessageRefused}));
}

TEST(LadderEdits, CellInsertionAndRemovalKeepColumnsAndFlags)
{
    auto unit = MakeUnit({Cells(), Cells()});
    CLadderRung& rung = *unit->GetRung(0);
    Put(*unit, 0, 2, kCellOpenContact, "X000");
    // Flag indexes are two ahead of the columns: the link at column 2 is m_linkFlags[4], and it
    // moves to index 5 when a cell goes in before it.
    Link(*unit, 0, 2);
    EXPECT_EQ(rung.InsertCellAt(2, 0), 1);
    EXPECT_EQ(rung.GetCell(2)->m_nKind, kCellLine);  // before an element: a line
    EXPECT_EQ(rung.GetCell(3)->m_strText, "X000");
    EXPECT_EQ(rung.m_linkFlags[5], 1);               // the link moved with the contact
    // A column the rung does not have is refused with 0, and nothing is changed.
    EXPECT_EQ(rung.InsertCellAt(42, 0), 0);
    EXPECT_EQ(rung.RemoveCellAt(2), 1);
    EXPECT_EQ(rung.GetCell(2)->m_strText, "X000");
    EXPECT_EQ(rung.m_linkFlags[4], 1);
    EXPECT_EQ(rung.RemoveCellAt(42), 0);
    // Columns must run on without a gap from -1 after each edit, so 11 cells end at column 9.
    EXPECT_EQ(Columns(rung), (std::vector<int32_t>{-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(RowsConsistent(*unit));
}

TEST(LadderEdits, EndFillsTheRowAndKeepsAnEmptyLastRow)
{
    CLadderProgram unit;
    unit.m_nCursorColumn = 3;
    // END goes to the output column, 9, and lines fill the way from the cursor column up to it;
    // cells left of the cursor stay empty. As this was the only row, a new empty one is added
    // below and takes the cursor.
    unit.GetRung(0)->PlaceEndInstruction("END");
    ASSERT_EQ(unit.RungCount(), 2);
    const CLadderRung& rung = *unit.GetRung(0);
    EXPECT_EQ(rung.GetCell(2)->m_nKind, kCellEmpty);
    EXPECT_EQ(rung.GetCell(3)->m_nKind, kCellLine);
    EXPECT_EQ(rung.GetCell(9)->m_nKind, kCellEnd);
    EXPECT_EQ(rung.GetCell(9)->m_strText, "END");
    EXPECT_EQ(Kinds(*unit.GetRung(1)), std::vector<int32_t>(11, kCellEmpty));
    EXPECT_EQ(unit.m_nCursorRow, 1);
    EXPECT_EQ(unit.m_nCursorColumn, 0);
    EXPECT_EQ(unit.m_compileRanges, (Ranges{{0, 0}}));
}

TEST(LadderEdits, CommentRowsGoWhereTheEditorPutsThem)
{
    auto unit = MakeUnit({Cells(), OutputComment(), Cells(), Cells()});
    Link(*unit, 0, 1);
    unit->m_networks = {{0, 2}, {3, 3}};

    // A line comment goes before the network, above nothing but itself.
    EXPECT_EQ(unit->InsertLineCommentBefore(2, "first"), 1);
    EXPECT_EQ(unit->GetRung(0)->m_strLineComment, "* first");
    EXPECT_EQ(unit->m_nCursorRow, 0);
    // Comment rows have no cells, and the cursor marks this with column -2.
    EXPECT_EQ(unit->m_nCursorColumn, -2);
    EXPECT_EQ(unit->m_nCursorRowKind, kRowLineComment);
    EXPECT_EQ(unit->m_networks, (Ranges{{0, 3}, {4, 4}}));

    EXPECT_EQ(unit->InsertOutputCommentRow(4, "lamp"), 1);
    EXPECT_EQ(unit->GetRung(4)->m_strOutputComment, "<lamp");
    EXPECT_EQ(unit->m_nCursorRowKind, kRowOutputComment);
    // The comment joins the network of the rung below it, so that range grows from one row to two.
    EXPECT_EQ(unit->m_networks, (Ranges{{0, 3}, {4, 5}}));
    EXPECT_EQ(unit->InsertOutputCommentRow(17, "nowhere"), 0);
    EXPECT_TRUE(RowsConsistent(*unit));
}

TEST(LadderEdits, LineCommentBeforeANetworkStandsAboveItsOutputComment)
{
    auto unit = MakeUnit({OutputComment(), Cells(), Cells()});
    // An output comment has to stay directly above its rung, so the line comment goes above both.
    EXPECT_EQ(unit->InsertLineCommentBefore(1, "x"), 1);
    EXPECT_EQ(RowKinds(*unit), (std::vector<int32_t>{kRowLineComment, kRowOutputComment, kRowCells, kRowCells}));
}

TEST(LadderEdits, LineCommentAtARowInsideANetwork)
{
    auto unit = MakeUnit({Cells(), Cells(), Cells(), Cells(), Cells(), Cells(), Cells()});
    unit->m_networks = {{0, 1}, {2, 5}, {6, 6}};
    // Here the comment goes in at the very row given, not before the network. The network around
    // it grows from 2-5 to 2-6, and the one behind it shifts by one.
    EXPECT_EQ(unit->InsertLineCommentAt(3, "here"), 1);
    EXPECT_EQ(unit->GetRung(3)->m_strLineComment, "* here");
    EXPECT_EQ(unit->RungCount(), 8);
    EXPECT_EQ(unit->m_nCursorRow, 3);
    EXPECT_EQ(unit->m_nCursorColumn, -2);
    EXPECT_EQ(unit->m_networks, (Ranges{{0, 1}, {2, 6}, {7, 7}}));
    EXPECT_TRUE(RowsConsistent(*unit));

    // Without ranges row 3 lies in no network, and the insertion is refused.
    unit->m_networks.clear();
    EXPECT_EQ(unit->InsertLineCommentAt(3, "outside"), 0);
    EXPECT_EQ(unit->RungCount(), 8);
}

TEST(LadderEdits, MeasuringListsTheNarrowRows)
{
    auto unit = MakeUnit({Cells(11), Cells(13), Cells(11)});
    // The width is counted without two of the cells: the widest row has 13, which gives 11. The
    // rows narrower than that are listed by row number.
    EXPECT_EQ(unit->MeasureRungWidths(), 11);
    EXPECT_EQ(unit->m_narrowRungs, (std::vector<int32_t>{0, 2}));
    auto comments = MakeUnit({LineComment(), LineComment()});
    // With no cell rows to measure the result is -3.
    EXPECT_EQ(comments->MeasureRungWidths(), -3);
}

// The widest width by a walk over every row, as a unit measured afresh has it.
int32_t WidestByWalk(const CLadderProgram& unit)
{
    int32_t widest = -3;
    // An emptied rung is skipped, since its 0 - 2 = -2 would beat the starting value of -3.
    for (const auto& rung : unit.m_rungs)
        if (rung->IsCellRung() && !rung->m_cells.empty())
            widest = std::max(widest, rung->CellCount() - 2);
    return widest;
}

// The unit keeps its widest width between edits, so every way of changing a width has to update
// it. The steps run on the same unit, one after another, and each is checked against a fresh walk.
TEST(LadderEdits, KeptWidestWidthFollowsInsertsAndCellEdits)
{
    auto unit = MakeUnit({Cells(11), LineComment(), Cells(13), Cells(11), Cells(11)});
    auto wide = MakeUnit({Cells(16), Cells(12)});
    CByteWriter wideBody;
    wide->Save(wideBody);
    const struct {
        const char* name;
        std::function<void(CLadderProgram&)> edit;
    } steps[] = {
        {"nothing yet", [](CLadderProgram&) {}},
        {"a column in a network", [](CLadderProgram& u) { u.InsertNetworkColumn(2, 3); }},
        {"a rung padded by hand", [](CLadderProgram& u) { u.GetRung(0)->PadToWidth(17, kCellEmpty); }},
        {"the widest rung deleted", [](CLadderProgram& u) { u.RemoveRungAt(0); }},
        {"a cell removed", [](CLadderProgram& u) { u.GetRung(u.GetFirstCellRow())->RemoveCellAt(2); }},
        {"a cell put in", [](CLadderProgram& u) { u.GetRung(u.GetFirstCellRow())->InsertCellAt(0, 0); }},
        {"a cell appended",
         [](CLadderProgram& u) {
             CLadderRung& rung = *u.GetRung(u.GetFirstCellRow());
             // Columns start at -1, so the next free column is the cell count less one: 10 for a
             // rung of 11 cells.
             rung.AppendCell(kCellEmpty, rung.CellCount() - 1);
             // AppendCell leaves the flags to its caller; without this there would be one flag too
             // few.
             rung.m_linkFlags.push_back(0);
         }},
        {"a column taken out", [](CLadderProgram& u) { u.RemoveColumn(u.GetFirstCellRow(), 3); }},
        {"comment rows", [](CLadderProgram& u) { u.InsertOutputCommentRow(u.GetFirstCellRow(), "lamp"); }},
        {"narrow rows padded", [](CLadderProgram& u) { u.PadNarrowRungs(); }},
        {"a rung emptied",
         [](CLadderProgram& u) {
             CLadderRung& rung = *u.GetRung(u.GetFirstCellRow());
             rung.DeleteCells();
             rung.ClearLinkFlags();
         }},
        {"a wider body loaded",
         [&](CLadderProgram& u) {
             CByteReader in(wideBody.Bytes());
             // ASSERT returns from the lambda only, so the loop goes on with the later checks even
             // if loading fails.
             ASSERT_TRUE(u.Load(in));
         }},
        {"every row deleted",
         [](CLadderProgram& u) {
             u.DeleteAllRungs();
             // The ranges still name rows that are gone, so they are cleared before the first rung
             // comes back.
             u.ClearRanges();
             u.InsertFirstRung();
         }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.edit(*unit);
        EXPECT_EQ(unit->WidestRungWidth(), WidestByWalk(*unit));
        // Rungs put in one after another, above and below, take that width.
        for (const int32_t at : {1, 0, unit->RungCount() - 1}) {
            // Read before the insertion, as the new rung would count itself. The three places are
            // also fixed before the first insertion: with 5 rows the third is row 4, though two
            // rungs have come in by then.
            const int32_t widest = WidestByWalk(*unit);
            unit->InsertEmptyRung(at);
            // The rung may land above the row asked for, so it is found through the cursor.
            EXPECT_EQ(unit->GetRung(unit->m_nCursorRow)->CellCount(), std::max(kMinRungCells, widest + 2));
            EXPECT_EQ(unit->WidestRungWidth(), WidestByWalk(*unit));
        }
        EXPECT_TRUE(RowsConsistent(*unit));
    }
}

TEST(LadderEdits, PaddingKeepsOutputElementsInTheOutputColumn)
{
    auto unit = MakeUnit({Cells(11), Cells(11), Cells(13), Cells(11)});
    Put(*unit, 0, 0, kCellOpenContact, "X000");
    Put(*unit, 0, 9, kCellCoil, "Y000");
    Link(*unit, 0, 0);
    Put(*unit, 1, 7, kCellBoxHead, "MOV", 3);
    Put(*unit, 1, 8, kCellBoxOperand, "K1");
    Put(*unit, 1, 9, kCellBoxLast, "D0", 1, 1);

    // Rows of 11 cells grow to 13. The output element shifts right by 2 to stay in the last
    // column, a coil from 9 to 11 and the box from 7-9 to 9-11, with lines filling the gap.
    // Contacts on the left keep their columns, and so do their links.
    EXPECT_EQ(unit->PadNarrowRungs(), 1);
    const CLadderRung& coil = *unit->GetRung(0);
    EXPECT_EQ(coil.CellCount(), 13);
    EXPECT_EQ(coil.GetCell(11)->m_nKind, kCellCoil);
    EXPECT_EQ(coil.GetCell(9)->m_nKind, kCellLine);
    EXPECT_EQ(coil.GetCell(10)->m_nKind, kCellLine);
    EXPECT_EQ(coil.GetCell(0)->m_strText, "X000");
    EXPECT_EQ(coil.m_linkFlags.size(), 13u);
    EXPECT_EQ(coil.m_linkFlags[2], 1);

    const CLadderRung& box = *unit->GetRung(1);
    EXPECT_EQ(box.GetCell(7)->m_nKind, kCellLine);
    EXPECT_EQ(box.GetCell(8)->m_nKind, kCellLine);
    EXPECT_EQ(box.GetCell(9)->m_nKind, kCellBoxHead);
    EXPECT_EQ(box.GetCell(11)->m_strText, "D0");

    // A row without elements is padded with empty cells, not lines.
    EXPECT_EQ(Kinds(*unit->GetRung(3)), std::vector<int32_t>(13, kCellEmpty));
    for (const auto& rung : unit->m_rungs)
        EXPECT_EQ(Columns(*rung).back(), 11);
}

TEST(LadderEdits, PaddingEvenUnitsChangesNothing)
{
    auto unit = MakeUnit({Cells(), Cells()});
    // The result tells whether there are cell rungs at all, not whether something was padded: 1
    // here with nothing to do, 0 for comment rows alone.
    EXPECT_EQ(unit->PadNarrowRungs(), 1);
    EXPECT_EQ(unit->GetRung(0)->CellCount(), 11);
    auto comments = MakeUnit({LineComment()});
    EXPECT_EQ(comments->PadNarrowRungs(), 0);
}

TEST(LadderEdits, RemovingTheCursorRowMovesTheCursorToTheNextRow)
{
    auto unit = MakeUnit({Cells(), LineComment(), Cells(), Cells()});
    unit->m_nCursorRow = 0;
    // The cursor's row number stays 0, but another kind of row now stands there, so the column and
    // kind must be set anew. Unlike DeleteRow, this takes out a single row.
    EXPECT_EQ(unit->RemoveRungAt(0), 1);
    EXPECT_EQ(unit->m_nCursorRow, 0);
    EXPECT_EQ(unit->m_nCursorColumn, -2);
    EXPECT_EQ(unit->m_nCursorRowKind, kRowLineComment);
    unit->m_nCursorRow = 2;
    EXPECT_EQ(unit->RemoveRungAt(2), 1);  // the last row: the cursor goes to the new last
    EXPECT_EQ(unit->m_nCursorRow, 1);
    EXPECT_EQ(unit->RemoveRungAt(9), 0);
    EXPECT_TRUE(RowsConsistent(*unit));
}
