// The common network shapes the compiler writes without its general passes
// (a run of contacts, one block of parallel branches, output branches), and
// their neighbours that still take those passes, against the statements the
// general passes write for them. Rows wider than the masks a work row keeps
// take the general reads of cells and links.

#include <gtest/gtest.h>

#include "LadderDiagram.h"

namespace {

using laddertest::LineTexts;
using laddertest::MakeDiagram;

struct ShapeCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> lines;  // empty: the compile fails
    int32_t error = 0;
};

void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

class LadderShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(LadderShapeTest, WritesTheStatementsTheGeneralPassesWrite)
{
    const ShapeCase& c = GetParam();
    auto unit = MakeDiagram(c.rows);
    if (c.lines.empty()) {
        EXPECT_EQ(unit->GenerateInstructionList(), 0);
        EXPECT_EQ(unit->m_nErrorCode, c.error);
        return;
    }
    ASSERT_EQ(unit->GenerateInstructionList(), 1) << "error " << unit->m_nErrorCode << " at " << unit->m_nFaultRow
                                                  << ", " << unit->m_nFaultColumn;
    EXPECT_EQ(LineTexts(*unit), c.lines);
}

const ShapeCase kShapeCases[] = {
    {"SeriesWithLaterInvert", {"X000 INV (Y000)"}, {"LD X000", "INV", "OUT Y000"}},
    {"SeriesStartingWithInvert", {"INV X000 (Y000)"}, {}, 13},
    {"BlockStartingWithInvert", {"INV | X000 (Y000)", "X001"}, {}, 13},
    {"ThreeBranchesAtTheRail",
     {"X000 X001 | X005 (Y000)", "X002 X003 |", "X004 -"},
     {"LD X000", "AND X001", "LD X002", "AND X003", "ORB", "OR X004", "AND X005", "OUT Y000"}},
    {"ThreeBranchesAfterAContact",
     {"X000 | X001 X002 | (Y000)", ". | X003 - |", ". X004 -"},
     {"LD X000", "LD X001", "AND X002", "OR X003", "OR X004", "ANB", "OUT Y000"}},
    {"ThreeBranchesAfterAContactThenAContact",
     {"X000 | X001 X002 | X006 (Y000)", ". | X003 X007 |", ". X004 -"},
     {"LD X000", "LD X001", "AND X002", "LD X003", "AND X007", "ORB", "OR X004", "ANB", "AND X006", "OUT Y000"}},
    {"FourOutputBranches",
     {"X000 X001 | X002 (Y000)", ". . | X003 X004 (Y001)", ". . | X005 (Y002)", ". . X006 (Y003)"},
     {"LD X000", "AND X001", "MPS", "AND X002", "OUT Y000", "MRD", "AND X003", "AND X004", "OUT Y001", "MRD",
      "AND X005", "OUT Y002", "MPP", "AND X006", "OUT Y003"}},
    {"OutputBranchStartingWithInvert",
     {"X000 | X001 (Y000)", ". INV X002 (Y001)"},
     {"LD X000", "MPS", "AND X001", "OUT Y000", "MPP", "INV", "AND X002", "OUT Y001"}},
    {"OutputBranchesWithLaterInverts",
     {"X000 | X001 INV (Y000)", ". X002 INV (Y001)"},
     {"LD X000", "MPS", "AND X001", "INV", "OUT Y000", "MPP", "AND X002", "INV", "OUT Y001"}},
    // Each output is tied to no STL box above it: the walk up for one ends
    // at the first row and is made once.
    {"RowsOfOutputs",
     {"X000 (Y000)", "X001 (Y001)", "X002 (Y002)", "X003 (Y003)"},
     {"LD X000", "OUT Y000", "LD X001", "OUT Y001", "LD X002", "OUT Y002", "LD X003", "OUT Y003"}},
};

INSTANTIATE_TEST_SUITE_P(Shapes, LadderShapeTest, ::testing::ValuesIn(kShapeCases),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST(LadderWideRowTest, CompilesAsNarrowRows)
{
    const std::vector<std::vector<std::string>> diagrams = {
        {"X000 X001 | (Y000)", "X002 -"},
        {"X000 | X001 (Y000)", ". X002 (Y001)"},
        {"X000 | X001 | (Y000)", ". X002"},
    };
    for (const auto& rows : diagrams) {
        auto narrow = MakeDiagram(rows);
        ASSERT_EQ(narrow->GenerateInstructionList(), 1);
        for (const int32_t cells : {66, 80}) {
            auto wide = MakeDiagram(rows, 0, cells);
            ASSERT_EQ(wide->GenerateInstructionList(), 1) << cells << " cells";
            EXPECT_EQ(LineTexts(*wide), LineTexts(*narrow)) << cells << " cells";
        }
    }
}

TEST(LadderWideRowTest, FailsAsNarrowRows)
{
    const std::vector<std::vector<std::string>> diagrams = {
        {"X000 (Y000)", ". . |", ". X001 (Y001)"},         // a row no link reaches
        {"X000 X001 | (Y000)", ". . . X002 (Y001)"},        // a link down into nothing
        {"X000 | (Y000)", ". X001", ". . |", ". X002 (Y001)"},  // joined rows, then rows apart
    };
    for (const auto& rows : diagrams) {
        auto narrow = MakeDiagram(rows);
        ASSERT_EQ(narrow->GenerateInstructionList(), 0);
        for (const int32_t cells : {66, 80}) {
            auto wide = MakeDiagram(rows, 0, cells);
            ASSERT_EQ(wide->GenerateInstructionList(), 0) << cells << " cells";
            EXPECT_EQ(wide->m_nErrorCode, narrow->m_nErrorCode) << cells << " cells";
            EXPECT_EQ(wide->m_nFaultRow, narrow->m_nFaultRow) << cells << " cells";
            EXPECT_EQ(wide->m_nFaultColumn, narrow->m_nFaultColumn) << cells << " cells";
        }
    }
}

}  // namespace
