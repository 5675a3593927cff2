/*
 * Checks how a ladder compile fails: the error code, the cell it blames and which of several
 * faults is reported first. A table of broken diagrams covers most codes; the tests after it show
 * what STL context allows that the table rejects, and that a gap in the path is reported before a
 * fault of the output.
 */
#include <gtest/gtest.h>

#include "LadderDiagram.h"

namespace {

using laddertest::MakeDiagram;

// Code 0 is an error of its own here, so the return value tells failure, not the code. Column -1
// goes with faults of a row as a whole, such as a misplaced label.
struct ErrorCase {
    const char* name;
    std::vector<std::string> rows;
    int32_t code;
    int32_t row;
    int32_t column;
    // These two stay 0 except in SecondTransition, which needs a unit set up as a transition.
    int32_t sfc = 0;
    int32_t sfcRole = 0;
};

void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class LadderCompileErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(LadderCompileErrorTest, StopsAtTheFirstFailingCheck)
{
    const ErrorCase& c = GetParam();
    auto unit = MakeDiagram(c.rows, c.sfc);
    unit->m_nSfcCellRole = c.sfcRole;
    EXPECT_EQ(unit->GenerateInstructionList(), 0);
    EXPECT_EQ(unit->m_nErrorCode, c.code);
    EXPECT_EQ(unit->m_nFaultRow, c.row);
    EXPECT_EQ(unit->m_nFaultColumn, c.column);
    // The position is held twice, as the fault and as the marked error, and both must agree.
    EXPECT_EQ(unit->m_bErrorMarked, 1);
    EXPECT_EQ(unit->m_nErrorRow, c.row);
    EXPECT_EQ(unit->m_nErrorColumn, c.column);
}

// Columns count from 0 at the rail and the coils sit in column 9, so NoOutput is reported there
// although its contacts end at column 1. The box in BoxAtTheRail fills columns 7 to 9 and is
// blamed at its head, 7.
const ErrorCase kErrorCases[] = {
    {"EmptyCellAfterRailContact", {"X000 . X001 (Y000)"}, 0, 0, 1},
    {"ElementBetweenEmptyCells", {"X000 (Y000)", ". . X001"}, 0, 1, 2},
    {"NothingInColumnZero", {". X000 (Y000)"}, 2, 0, 0},
    {"StackFirstBehindLinesAfterStl", {"[STL,S0]", "- | X001 (Y000)", ". X002 (Y001)"}, 2, 1, 0},
    {"LinkToNothingBelow", {"X000 X001 | (Y000)", ". . . X002 (Y001)"}, 3, 1, 2},
    {"ContactInOutputColumn", {"X000 - - - - - - - - X001"}, 4, 0, 9},
    {"NoOutput", {"X000 X001"}, 5, 0, 9},
    {"GapInSegment", {"X000 - . X001 (Y000)"}, 7, 0, 2},
    {"InvertAtTheRail", {"INV (Y000)"}, 13, 0, 0},
    {"InvertOnParallelBranch", {"X000 | (Y000)", "INV"}, 13, 1, 0},
    {"LabelBelowLinkingRow", {"X000 | (Y000)", "P0: X001"}, 14, 1, -1},
    {"LabelBelowLinkingRowAndOutputComment", {"X000 | (Y000)", "<lamp", "P0: X001 (Y001)"}, 14, 2, -1},
    {"LabelTwiceInOneRange", {"P0: X000 (Y000)", "P0: X001 (Y001)"}, 15, 1, -1},
    // The first repeat of the earliest repeated label, not the first repeat met.
    {"EarliestRepeatedLabelWins", {"P1: X000 (Y000)", "P0: X001 (Y001)", "P0: X002 (Y002)", "P1: X003 (Y003)"}, 15, 3, -1},
    {"FirstRepeatOfTheLabel", {"P0: X000 (Y000)", "P1: X001 (Y001)", "P0: X002 (Y002)", "P0: X003 (Y003)"}, 15, 2, -1},
    {"RowNotReachedThroughLinks", {"X000 (Y000)", ". . |", ". X001 (Y001)"}, 16, 0, -1},
    {"LineOnlyRailSegment", {"- | (Y000)", ". X001 (Y001)"}, 17, 0, 0},
    {"LineOnlyParallelBranch", {"X000 | X001 | (Y000)", ". -"}, 18, 1, 1},
    {"CrossingBranches", {"X000 | X001 (Y000)", ". X002 | X004 (Y001)", "X003 -"}, 19, 1, 1},
    {"SecondTransition", {"X000 #TRAN", "X001 #TRAN"}, 20, 1, 4, 1, 1},
    {"BareCoilAtTheRail", {"(Y000)"}, 21, 0, 9},
    {"BoxAtTheRail", {"[MOV,K1,D0]"}, 21, 0, 7},
    {"RungOnlyBehindContact", {"X000 #SRET"}, 22, 0, 9},
    {"RungOnlyJoinedFromAbove", {"X000 | (Y000)", ". #FEND"}, 22, 1, 9},
    {"LineCommentBelowLinkingRow", {"X000 | (Y000)", "* note", "X001"}, 23, 2, -1},
};

INSTANTIATE_TEST_SUITE_P(Diagrams, LadderCompileErrorTest, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LadderCompileStlTest, CoilTiedToTheRailIsAllowedBelowAnStlBoxOnly)
{
    auto below = MakeDiagram({"[STL,S0]", "(Y000)"});
    EXPECT_EQ(below->GenerateInstructionList(), 1);
    // The context set by the STL box is still on after the compile.
    EXPECT_EQ(below->m_bStlContext, 1);

    // In a step's own ladder the first network is in STL context already.
    auto step = MakeDiagram({"(Y000)"}, 1);
    step->m_nSfcCellRole = 2;
    EXPECT_EQ(step->GenerateInstructionList(), 1);
    EXPECT_EQ(laddertest::LineTexts(*step), std::vector<std::string>{"OUT Y000"});

    // A transition's TRAN writes no statement of its own.
    auto transition = MakeDiagram({"X000 #TRAN"}, 1);
    transition->m_nSfcCellRole = 1;
    EXPECT_EQ(transition->GenerateInstructionList(), 1);
    EXPECT_EQ(laddertest::LineTexts(*transition), std::vector<std::string>{"LD X000"});

    // A rail segment of lines alone is allowed right after STL.
    auto lines = MakeDiagram({"[STL,S0]", "- | (Y000)", ". X001 (Y001)"});
    // Without the STL row the same two rows give error 17 in the table above.
    EXPECT_EQ(lines->GenerateInstructionList(), 1);
}

TEST(LadderCompileStlTest, EarlierChecksOfTheNetworkWinOverADeferredError)
{
    auto unit = MakeDiagram({"(Y000)", "X000 . X001 (Y001)"});
    // With a range for each network, the first one's 21 ends the compile before the gap in the
    // second, which would give code 0, is reported.
    unit->m_compileRanges = {RowRange{0, 0}, RowRange{1, 1}};
    EXPECT_EQ(unit->GenerateInstructionList(), 0);
    EXPECT_EQ(unit->m_nErrorCode, 21);

    // SRET behind a contact gives 22 by itself; the gap at column 2 comes first and gives 7.
    auto gap = MakeDiagram({"X000 - . X001 #SRET"});
    EXPECT_EQ(gap->GenerateInstructionList(), 0);
    EXPECT_EQ(gap->m_nErrorCode, 7);
}

}  // namespace
