/*
 * Draws into small ladder units with the placement calls of a rung and checks the cells, links,
 * cursor and widths that result. A test puts the cursor on a row, calls a placement on that row's
 * rung, then reads the unit back, partly as a list of cell kinds that starts at the rail, column
 * -1. Some tests also compile the drawing to confirm that it means the statements it was drawn
 * from. Placements move the cursor and add rows, so later steps look up the row again. Refused
 * placements run through one parameterized test that compares the unit before and after.
 */
#include <gtest/gtest.h>

#include "LadderDiagram.h"
#include "ladder/LadderPlacement.h"
#include "program/CommentStore.h"

namespace {

using laddertest::Kinds;
using laddertest::LineTexts;
using laddertest::MakeDiagram;
using laddertest::MessageRecorder;
using Tokens = std::vector<std::string>;
using KindList = std::vector<int32_t>;

// Sets the cursor as well as returning the rung, since placements work with both. The row must
// exist: GetRung gives null outside the unit, and the result is dereferenced here.
CLadderRung& At(CLadderProgram& unit, int32_t row, int32_t column)
{
    unit.m_nCursorRow = row;
    unit.m_nCursorColumn = column;
    unit.m_nCursorRowKind = kRowCells;
    return *unit.GetRung(row);
}

// Works out the row on each call, so after a placement has filled the last row, the next call
// lands on the new empty one.
CLadderRung& LastRow(CLadderProgram& unit, int32_t column = 0)
{
    return At(unit, unit.RungCount() - 1, column);
}

// Tests the rule that drawing always leaves a free row at the bottom: a cell row with no vertical
// link and every cell of kind 0. The unit needs at least one rung, because back() is taken
// unchecked.
bool LastRowEmpty(const CLadderProgram& unit)
{
    const CLadderRung& last = *unit.m_rungs.back();
    return last.IsCellRung() && !last.HasLinkFlag() &&
           std::all_of(last.m_cells.begin(), last.m_cells.end(), [](const auto& cell) { return cell.m_nKind == 0; });
}

TEST(LadderPlacementTest, DrawnRungsCompileToTheirStatements)
{
    CLadderProgram unit;
    LastRow(unit).InsertParallelContact({"LD", "X000"}, "X000", 0, 0, nullptr);
    EXPECT_EQ(unit.m_nCursorColumn, 1);
    // Continues on the cursor's row, not on LastRow, which is by now the empty row below the
    // contact. The lower-case operand comes back as Y000 in the compiled text.
    unit.GetRung(unit.m_nCursorRow)->PlaceOutputCoil({"OUT", "y000"}, unit.m_nCursorColumn, nullptr);
    // Drawn after the coil, yet listed before OUT in the result: the statements follow the
    // structure of the network, not the order of drawing.
    LastRow(unit).InsertParallelContact({"OR", "X001"}, "X001", 0, 0, nullptr);
    LastRow(unit).InsertParallelContact({"LD", "X002"}, "X002", 0, 0, nullptr);
    unit.GetRung(unit.m_nCursorRow)->PlaceCompareContact({"AND>=", "D0", "K10"}, 2, unit.m_nCursorColumn, nullptr);
    unit.GetRung(unit.m_nCursorRow)->PlaceInstructionBox({"MOV", "K1", "D0"}, 2, unit.m_nCursorColumn, nullptr);
    LastRow(unit).PlaceEndInstruction("END");

    EXPECT_TRUE(LastRowEmpty(unit));
    // An assertion that stops the test, because the texts compared next mean nothing unless the
    // compile returned 1.
    ASSERT_EQ(unit.GenerateInstructionList(), 1) << unit.m_nErrorCode;
    EXPECT_EQ(LineTexts(unit), (Tokens{"LD X000", "OR X001", "OUT Y000", "LD X002", "AND>= D0 K10", "MOV K1 D0", "END"}));
}

// The placement is a plain function pointer, so the lambdas in the table can't capture anything
// and must reach the diagram through their argument.
struct RefusalCase {
    const char* name;
    std::vector<std::string> rows;
    void (*place)(CLadderProgram&);
    int32_t code;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RefusalCase. Failures then show the case name in place of raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class LadderRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Takes copies of the cell kinds, link flags and compile ranges, attempts the placement, and
// expects the same values afterwards. A row added by mistake would show too, as an extra entry in
// the list of kinds.
TEST_P(LadderRefusalTest, RefusesAndChangesNothingButTheRungsCode)
{
    const RefusalCase& c = GetParam();
    MessageRecorder messages;
    auto unit = MakeDiagram(c.rows);
    std::vector<KindList> before;
    for (const auto& rung : unit->m_rungs)
        before.push_back(Kinds(*rung));
    const auto flags = unit->GetRung(0)->m_linkFlags;
    const auto ranges = unit->m_compileRanges;
    c.place(*unit);
    // Comparing the whole list demands exactly one message, so a refusal reported twice fails as
    // well.
    EXPECT_EQ(messages.codes, KindList{c.code});
    // Reads the code through the cursor, so the refusal must also leave the cursor on the rung it
    // was aimed at.
    EXPECT_EQ(unit->GetRung(unit->m_nCursorRow)->m_nErrorCode, c.code);
    std::vector<KindList> after;
    for (const auto& rung : unit->m_rungs)
        after.push_back(Kinds(*rung));
    EXPECT_EQ(after, before);
    EXPECT_EQ(unit->GetRung(0)->m_linkFlags, flags);
    EXPECT_EQ(unit->m_compileRanges, ranges);
}

// Columns decide most of these cases. MOV K1 D0 fills columns 7 to 9 of an 11-cell rung, so a link
// after column 8 would cut the box. In BoxAcrossALink the existing link stands after column 7,
// inside the space the new box needs. LD= D0 K1 at column 0 needs columns 0 to 2, which hold three
// contacts in the last case. The number after the compare tokens is 0 for LD, 1 for OR and 2 for
// AND; for a box it is the operand count.
const RefusalCase kRefusals[] = {
    {"OrOnTheFirstRung", {"X000 (Y000)"},
     [](CLadderProgram& u) { At(u, 0, 0).InsertParallelContact({"OR", "X001"}, "X001", 0, 0, nullptr); }, 31},
    {"OrCompareOnTheFirstRung", {"X000 (Y000)"},
     [](CLadderProgram& u) { At(u, 0, 1).PlaceCompareContact({"OR=", "D0", "K1"}, 1, 1, nullptr); }, 31},
    {"LinkFromTheLastRow", {"X000 (Y000)"}, [](CLadderProgram& u) { LastRow(u).AddVerticalLine(0); }, 31},
    {"LinkOntoABox", {"X000 (Y000)", "X001 [MOV,K1,D0]"},
     [](CLadderProgram& u) { At(u, 0, 8).AddVerticalLine(8); }, 31},
    {"ParallelContactUnderABox", {"X000 [MOV,K1,D0]", "."},
     [](CLadderProgram& u) { At(u, 1, 8).InsertParallelContact({"OR", "X001"}, "X001", 8, 0, nullptr); }, 34},
    {"OrCompareOverABox", {"X000 [MOV,K1,D0]", "."},
     [](CLadderProgram& u) { At(u, 1, 6).PlaceCompareContact({"OR=", "D0", "K1"}, 1, 6, nullptr); }, 34},
    {"ParallelContactUnderACompare", {"{=,D0,K1} (Y000)"},
     [](CLadderProgram& u) { LastRow(u).InsertParallelContact({"OR", "X001"}, "X001", 1, 0, nullptr); }, 35},
    {"CompareAcrossALinkFromAbove", {"X000 | (Y000)", ". (Y001)"},
     [](CLadderProgram& u) { At(u, 1, 0).PlaceCompareContact({"LD=", "D0", "K1"}, 0, 0, nullptr); }, 36},
    {"BoxAcrossALink", {"X000 - - - - - - X001 | (Y000)", ". . . . . . . . (Y001)"},
     [](CLadderProgram& u) { At(u, 0, 1).PlaceInstructionBox({"MOV", "K1", "D0"}, 2, 1, nullptr); }, 36},
    {"CompareWithTooFewTokens", {"X000 (Y000)"},
     [](CLadderProgram& u) { At(u, 0, 1).PlaceCompareContact({"AND=", "D0"}, 2, 1, nullptr); }, 44},
    {"BoxWithoutTokens", {"X000 (Y000)"},
     [](CLadderProgram& u) { At(u, 0, 1).PlaceInstructionBox({}, 0, 1, nullptr); }, 44},
    {"CompareOverAContact", {"X000 X001 X002 (Y000)"},
     [](CLadderProgram& u) { At(u, 0, 0).PlaceCompareContact({"LD=", "D0", "K1"}, 0, 0, nullptr); }, 45},
};

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Placements, LadderRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LadderPlacementTest, CompareOperandsTakeOneCellPerEightCharacters)
{
    struct Case {
        Tokens tokens;
        int32_t form;
        KindList kinds;     // columns 0 to 4 of the new rung
        std::string head;
        int32_t cursor;
    };
    // K12345678 has nine characters and takes two cells, K1234567 has eight and takes one. Kind 8
    // is the head, 9 the first operand and 10 the second, so the long first operand in the last
    // case gives 9, 9. The head keeps the operator and the D prefix but drops LD or AND.
    const Case cases[] = {
        {{"LD=", "D0", "K12345678"}, 0, {8, 9, 10, 10, 0}, "=", 4},
        {{"LD=", "D0", "K1234567"}, 0, {8, 9, 10, 0, 0}, "=", 3},
        {{"DAND<>", "D12345678", "D2"}, 2, {8, 9, 9, 10, 0}, "D<>", 4},
    };
    for (const Case& c : cases) {
        CLadderProgram unit;
        LastRow(unit).PlaceCompareContact(c.tokens, c.form, 0, nullptr);
        const CLadderRung& rung = *unit.GetRung(0);
        KindList kinds;
        for (int32_t column = 0; column <= 4; ++column)
            kinds.push_back(rung.GetCell(column)->m_nKind);
        EXPECT_EQ(kinds, c.kinds) << c.tokens[0];
        EXPECT_EQ(rung.GetCell(0)->m_strText, c.head);
        // One zero among the five expected kinds means four cells are used, two zeros mean three;
        // the head's span must equal that number.
        EXPECT_EQ(rung.GetCell(0)->m_nSpan, static_cast<int32_t>(std::count(c.kinds.begin(), c.kinds.end(), 0) == 1 ? 4 : 3));
        // The cursor ends just past the element, so the cell before it is the last one and carries
        // the end mark.
        EXPECT_EQ(rung.GetCell(c.cursor - 1)->m_bEnd, 1);
        EXPECT_EQ(unit.m_nCursorColumn, c.cursor);
        EXPECT_TRUE(LastRowEmpty(unit));
    }
}

TEST(LadderPlacementTest, ShorterCompareLeavesNoStrayOperandCells)
{
    auto unit = MakeDiagram({"X000 {=,D0,K12345678} (Y000)"});
    // The old compare covers columns 1 to 4 and the new one only 1 to 3, so column 4 has to turn
    // into a line or half an operand would remain.
    At(*unit, 0, 1).PlaceCompareContact({"AND=", "D0", "K1"}, 2, 1, nullptr);
    EXPECT_EQ(Kinds(*unit->GetRung(0)), (KindList{0, 3, 8, 9, 10, 1, 1, 1, 1, 1, 11}));
}

TEST(LadderPlacementTest, BoxesEndInTheOutputColumn)
{
    CLadderProgram unit;
    LastRow(unit).InsertParallelContact({"LD", "X000"}, "X000", 0, 0, nullptr);
    // Asked for at column 1, the two-cell box still ends in column 9 and so starts at 8; lines
    // fill columns 1 to 7.
    unit.GetRung(0)->PlaceInstructionBox({"MATH", "ABCDEF"}, 1, 1, nullptr);
    const CLadderRung& rung = *unit.GetRung(0);
    EXPECT_EQ(Kinds(rung), (KindList{0, 3, 1, 1, 1, 1, 1, 1, 1, 13, 15}));
    // Six characters are shortened for display while the record comment keeps the full operand,
    // which is what the compiled text below shows. Five characters, tried further down, are shown
    // whole.
    EXPECT_EQ(rung.GetCell(9)->m_strText, "ABCD...");
    EXPECT_EQ(rung.GetCell(9)->RecordComment(), "ABCDEF");
    EXPECT_EQ(rung.GetCell(9)->m_bEnd, 1);
    EXPECT_EQ(rung.GetCell(8)->m_nSpan, 2);
    EXPECT_EQ(unit.m_nCursorRow, 1);
    EXPECT_EQ(unit.m_nCursorColumn, 0);
    ASSERT_EQ(unit.GenerateInstructionList(), 1);
    EXPECT_EQ(LineTexts(unit), (Tokens{"LD X000", "MATH ABCDEF"}));

    At(unit, 0, 1).PlaceInstructionBox({"MATH", "ABCDE"}, 1, 1, nullptr);
    EXPECT_EQ(unit.GetRung(0)->GetCell(9)->m_strText, "ABCDE");

    // A box too wide for the rest of the rung widens its network first.
    At(unit, 0, 7).PlaceInstructionBox({"DMOV", "K12345678", "D0"}, 2, 7, nullptr);
    // The long operand needs two cells, so the box takes four. From column 7 that reaches column
    // 10, one past the old output column, hence 12 cells. The empty row below is widened along
    // with it.
    EXPECT_EQ(Kinds(*unit.GetRung(0)), (KindList{0, 3, 1, 1, 1, 1, 1, 1, 13, 14, 14, 15}));
    EXPECT_EQ(unit.GetRung(0)->GetCell(8)->m_strText, "K12345678");
    EXPECT_EQ(unit.GetRung(0)->GetCell(8)->RecordComment(), "K12345678");
    EXPECT_EQ(unit.GetRung(1)->CellCount(), 12);
}

TEST(LadderPlacementTest, LineOrInvertOnAnElementReplacesTheWholeElement)
{
    auto unit = MakeDiagram({"X000 {=,D0,K1} (Y000)", "X001 [MOV,K1,D0]"});
    // Column 2 is the middle of a compare at columns 1 to 3, and all three cells become lines.
    At(*unit, 0, 2).PlaceHorizontalLine(2);
    EXPECT_EQ(Kinds(*unit->GetRung(0)), (KindList{0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 11}));
    // Aimed at the box's last cell, the invert lands on its head at column 7, and columns 8 and 9
    // are left empty.
    At(*unit, 1, 9).PlaceInvert(9);
    EXPECT_EQ(Kinds(*unit->GetRung(1)), (KindList{0, 3, 1, 1, 1, 1, 1, 1, 7, 0, 0}));
}

TEST(LadderPlacementTest, SeriesContactInTheOutputColumnMovesTheOutputRight)
{
    auto unit = MakeDiagram({"X000 (Y000)"});
    // Column 9 holds the coil, so a column is inserted for the contact and the coil moves to
    // column 10.
    At(*unit, 0, 9).InsertParallelContact({"AND", "X001"}, "X001", 9, 0, nullptr);
    const CLadderRung& rung = *unit->GetRung(0);
    EXPECT_EQ(rung.CellCount(), 12);
    EXPECT_EQ(rung.GetCell(9)->m_strText, "X001");
    EXPECT_EQ(rung.GetCell(10)->m_nKind, kCellCoil);
    EXPECT_EQ(unit->m_nCursorColumn, 10);
    EXPECT_EQ(unit->GetRung(1)->CellCount(), 12);
}

TEST(LadderPlacementTest, CoilsAndInstructionsOverwriteTheRestOfTheRow)
{
    CCommentStore store;
    store.SetComment("T0", "delay");
    auto unit = MakeDiagram({"X000 X001 X002 (Y000)"});
    At(*unit, 0, 1).PlaceOutputCoil({"OUT", "t0", "k10"}, 1, &store);
    // This reference is used again after the second placement, so the test relies on the rung
    // object staying in place when its cells are overwritten.
    const CLadderRung& rung = *unit->GetRung(0);
    EXPECT_EQ(Kinds(rung), (KindList{0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 11}));
    EXPECT_EQ(rung.GetCell(1)->m_strText, " ");
    EXPECT_EQ(rung.GetCell(9)->m_strText, "T0 K10");
    // The comment was stored under T0 and is found although the operand was given in lower case
    // and followed by K10.
    EXPECT_EQ(rung.GetCell(9)->Comment(), "delay");
    EXPECT_EQ(unit->m_nCursorRow, 1);

    At(*unit, 0, 1).PlaceStandaloneInstruction("FEND", 1);
    EXPECT_EQ(rung.GetCell(9)->m_nKind, kCellStandalone);
    EXPECT_EQ(rung.GetCell(9)->m_strText, "FEND");
    EXPECT_EQ(rung.GetCell(1)->m_strText, "");
}

TEST(LadderPlacementTest, VerticalLinesKeepTheLastRowEmptyAndEvenTheWidths)
{
    auto unit = MakeDiagram({"X000 (Y000)"});
    // The link reaches down into the empty last row, which is then no longer free, so a third row
    // is added.
    At(*unit, 0, 0).AddVerticalLine(0);
    EXPECT_EQ(unit->RungCount(), 3);
    // The flag for a line drawn at column 0 is at index 2: the list starts with the rail, and the
    // line stands on the right side of the cell.
    EXPECT_EQ(unit->GetRung(0)->m_linkFlags[2], 1);
    EXPECT_TRUE(LastRowEmpty(*unit));
    EXPECT_EQ(unit->m_nCursorRow, 0);

    // Joining networks of 11 and 13 cells widens the narrower one once.
    auto joined = MakeDiagram({"X000 (Y000)", "X001 (Y001)"});
    joined->m_compileRanges = {RowRange{0, 0}, RowRange{1, 1}};
    for (int i = 0; i < 2; ++i)
        joined->InsertNetworkColumn(1, 9);
    At(*joined, 0, 0).AddVerticalLine(0);
    EXPECT_EQ(joined->GetRung(0)->CellCount(), 12);
    EXPECT_EQ(joined->GetRung(1)->CellCount(), 13);
    EXPECT_EQ(joined->GetRung(0)->m_linkFlags[2], 1);

    // Goes back to the first unit, whose link from the start of the test is still there.
    At(*unit, 0, 0).DeleteVerticalLine(0);
    EXPECT_FALSE(unit->GetRung(0)->HasLinkFlag());
}

TEST(LadderPlacementTest, LabelsTakeTheRailCellAndTheirComment)
{
    CCommentStore store;
    store.SetComment("P3", "loop");
    CLadderProgram unit;
    // Column -1 is the rail cell. Labelling it uses up the row, so a new empty one must follow,
    // and the cursor moves on to column 0.
    LastRow(unit, -1).PlacePointerLabel("P3", -1, &store);
    const CLadderCell& rail = *unit.GetRung(0)->GetCell(-1);
    EXPECT_EQ(rail.m_nKind, kCellPointerLabel);
    EXPECT_EQ(rail.m_strText, "P3");
    EXPECT_EQ(rail.Comment(), "loop");
    EXPECT_EQ(unit.m_nCursorColumn, 0);
    EXPECT_TRUE(LastRowEmpty(unit));
}

}  // namespace
