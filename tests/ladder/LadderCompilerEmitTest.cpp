/*
 * Compiles small diagrams and compares the statements with the expected list. One table drives two
 * tests: the first goes from cells to statements, the second turns that list back into rungs in
 * the same unit, drops the stored networks and compiles again, so that the converter and the
 * compiler have to agree on a shape. The cases run from plain series and parallel contacts to
 * nested output branches, comments and labels.
 */
#include <gtest/gtest.h>

#include "LadderDiagram.h"
#include "ladder/IlToLadderConverter.h"

namespace {

using laddertest::LineTexts;
using laddertest::MakeDiagram;

// One diagram and its list. Both tests read the same entry, so a new one must also survive the way
// back through the converter, not just compile.
struct EmitCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> lines;
};

// GoogleTest finds this by argument-dependent lookup and prints the name of the case; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const EmitCase& c, std::ostream* out) { *out << c.name; }

class LadderEmitTest : public ::testing::TestWithParam<EmitCase> {};

TEST_P(LadderEmitTest, WritesTheStatementsOfTheNetwork)
{
    const EmitCase& c = GetParam();
    auto unit = MakeDiagram(c.rows);
    // A failure ends the test here, as the comparison below would tell nothing more; the code, row
    // and column point to the fault.
    ASSERT_EQ(unit->GenerateInstructionList(), 1) << "error " << unit->m_nErrorCode << " at " << unit->m_nFaultRow
                                                  << ", " << unit->m_nFaultColumn;
    EXPECT_EQ(LineTexts(*unit), c.lines);
}

// The rungs rebuilt from the list compile, every network afresh, to the
// same list.
TEST_P(LadderEmitTest, RebuiltRungsCompileToTheSameList)
{
    auto unit = MakeDiagram(GetParam().rows);
    ASSERT_EQ(unit->GenerateInstructionList(), 1);
    // Taken as a copy, since the converter writes into the unit that owns the original list.
    const IlLines lines = unit->m_lines;
    CIlToLadderConverter converter;
    converter.m_pLines = &lines;
    converter.m_pTarget = unit.get();
    ASSERT_EQ(converter.Convert(), 1);
    // The rows of each record become a range to compile. This has to come before the clear below,
    // which would lose them.
    for (const CompiledNetwork& record : unit->m_compiledNetworks)
        unit->m_compileRanges.push_back(RowRange{record.first, record.last});
    // Records hold finished texts; with them gone, the statements have to come from the rebuilt
    // cells.
    unit->m_compiledNetworks.clear();
    ASSERT_EQ(unit->GenerateInstructionList(), 1) << "error " << unit->m_nErrorCode << " at " << unit->m_nFaultRow
                                                  << ", " << unit->m_nFaultColumn;
    EXPECT_EQ(LineTexts(*unit), GetParam().lines);
}

// A bar links down to the next row, a dot is an empty cell, a dash a line. In TwoBranches MPS
// stores the result of LD X000, AND X001 feeds Y000, and MPP takes the stored result back for AND
// X002 and Y001. A branch in between reads it with MRD and leaves it stored. A bare coil does not
// change the result: in BranchBareCoilBranch one MPP serves both OUT Y001 and the AND X002 after
// it. An output comment stands above its rung in the rows but after its statements in the list.
const EmitCase kEmitCases[] = {
    {"Series", {"X000 X001 (Y000)"}, {"LD X000", "AND X001", "OUT Y000"}},
    {"Parallel", {"X000 | (Y000)", "X001"}, {"LD X000", "OR X001", "OUT Y000"}},
    {"ParallelThenSeries", {"X000 | X002 (Y000)", "X001"}, {"LD X000", "OR X001", "AND X002", "OUT Y000"}},
    {"SeriesParallelToOne", {"X000 X001 | (Y000)", "X002 -"}, {"LD X000", "AND X001", "OR X002", "OUT Y000"}},
    {"SeriesWithParallelPair",
     {"X000 | X001 | (Y000)", ". X002"},
     {"LD X000", "LD X001", "OR X002", "ANB", "OUT Y000"}},
    {"TwoSeriesInParallel",
     {"X000 X001 | (Y000)", "X002 X003"},
     {"LD X000", "AND X001", "LD X002", "AND X003", "ORB", "OUT Y000"}},
    {"PairThenContactParallelToThirdRow",
     {"X000 | X001 | (Y000)", "X002 . |", "X003 X004"},
     {"LD X000", "OR X002", "AND X001", "LD X003", "AND X004", "ORB", "OUT Y000"}},
    {"TwoCoils", {"X000 | (Y000)", ". (Y001)"}, {"LD X000", "OUT Y000", "OUT Y001"}},
    {"TwoBranches",
     {"X000 | X001 (Y000)", ". X002 (Y001)"},
     {"LD X000", "MPS", "AND X001", "OUT Y000", "MPP", "AND X002", "OUT Y001"}},
    {"ThreeBranches",
     {"X000 | X001 (Y000)", ". | X002 (Y001)", ". X003 (Y002)"},
     {"LD X000", "MPS", "AND X001", "OUT Y000", "MRD", "AND X002", "OUT Y001", "MPP", "AND X003", "OUT Y002"}},
    {"BareCoilThenBranch", {"X000 | (Y000)", ". X001 (Y001)"}, {"LD X000", "OUT Y000", "AND X001", "OUT Y001"}},
    {"TwoBareCoilsThenBranch",
     {"X000 | (Y000)", ". | (Y001)", ". X001 (Y002)"},
     {"LD X000", "OUT Y000", "OUT Y001", "AND X001", "OUT Y002"}},
    {"BranchBareCoilBranch",
     {"X000 | X001 (Y000)", ". | (Y001)", ". X002 (Y002)"},
     {"LD X000", "MPS", "AND X001", "OUT Y000", "MPP", "OUT Y001", "AND X002", "OUT Y002"}},
    {"BranchBareCoilTwoBranches",
     {"X000 | X001 (Y000)", ". | (Y001)", ". | X002 (Y002)", ". X003 (Y003)"},
     {"LD X000", "MPS", "AND X001", "OUT Y000", "MRD", "OUT Y001", "AND X002", "OUT Y002", "MPP", "AND X003",
      "OUT Y003"}},
    {"ParallelPairThenBranches",
     {"X000 | X002 (Y000)", "X001 X003 (Y001)"},
     {"LD X000", "OR X001", "MPS", "AND X002", "OUT Y000", "MPP", "AND X003", "OUT Y001"}},
    {"BranchThenParallelPair",
     {"X000 | X001 (Y000)", ". | X002 | (Y001)", ". X003"},
     {"LD X000", "MPS", "AND X001", "OUT Y000", "MPP", "LD X002", "OR X003", "ANB", "OUT Y001"}},
    {"NestedBranches",
     {"X000 | X001 | X002 (Y000)", ". | . X003 (Y001)", ". X004 (Y002)"},
     {"LD X000", "MPS", "AND X001", "MPS", "AND X002", "OUT Y000", "MPP", "AND X003", "OUT Y001", "MPP", "AND X004",
      "OUT Y002"}},
    {"ContactKindsInSeries", {"!X000 P:X001 F:X002 (Y000)"}, {"LDI X000", "ANDP X001", "ANDF X002", "OUT Y000"}},
    {"ContactKindsInParallel",
     {"!X000 | (Y000)", "P:X001 |", "F:X002"},
     {"LDI X000", "ORP X001", "ORF X002", "OUT Y000"}},
    {"CompareAtTheRail", {"{>=,D0,K10} (Y000)"}, {"LD>= D0 K10", "OUT Y000"}},
    {"DoubleCompareInSeries", {"X000 {D>=,D0,D2} (Y000)"}, {"LD X000", "DAND>= D0 D2", "OUT Y000"}},
    {"InvertAfterContact", {"X000 INV (Y000)"}, {"LD X000", "INV", "OUT Y000"}},
    {"ClosedCoil", {"X000 (/Y000)"}, {"LD X000", "OUTI Y000"}},
    {"OutputComment", {"<lamp", "X000 (Y000)"}, {"LD X000", "OUT Y000", "<lamp"}},
    {"AscTextKeepsItsAngle", {"<lamp", "X000 [ASC,AB<CDEFG,D100]"}, {"LD X000", "ASC AB<CDEFG D100", "<lamp"}},
    {"BoxWithLongOperand", {"X000 [MOV,K12345678,D0]"}, {"LD X000", "MOV K12345678 D0"}},
    {"EndAlone", {"#END"}, {"END"}},
    {"StlThenBareCoil", {"[STL,S0]", "(Y000)"}, {"STL S0", "OUT Y000"}},
    {"CommentsAndLabel",
     {"* A", "* B", "P3: X000 (Y000)"},
     {"* A", "* B", "P3", "LD X000", "OUT Y000"}},
    {"LabelBelowOutputComment", {"<lamp", "P0: X000 (Y000)"}, {"P0", "LD X000", "OUT Y000", "<lamp"}},
    {"LabelBelowOutputCommentAfterARung",
     {"X000 (Y000)", "<lamp", "P0: X001 (Y001)"},
     {"LD X000", "OUT Y000", "P0", "LD X001", "OUT Y001", "<lamp"}},
    {"TwoNetworks", {"X000 (Y000)", "X001 (Y001)"}, {"LD X000", "OUT Y000", "LD X001", "OUT Y001"}},
    // A level that only passes the path on joins the level it lies within,
    // and the two pieces of one row there become one again.
    {"BranchLeavingAParallelPair",
     {"X000 - - | - (Y000)", "X001 | - - - (Y001)", ". - X002 - (Y002)"},
     {"LD X000", "OR X001", "OUT Y000", "OUT Y001", "AND X002", "OUT Y002"}},
    {"BranchesBehindTwoSeriesPairs",
     {"X000 - | - | X003 (Y000)", "X001 X002 | . X004 (Y001)", ". . X005 - (Y002)"},
     {"LD X000", "LD X001", "AND X002", "ORB", "MPS", "AND X003", "OUT Y000", "MRD", "AND X004", "OUT Y001", "MPP",
      "AND X005", "OUT Y002"}},
};

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Diagrams, LadderEmitTest, ::testing::ValuesIn(kEmitCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
