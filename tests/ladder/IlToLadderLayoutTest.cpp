#include <gtest/gtest.h>

#include "IlToLadderTestKit.h"

using namespace iltest;

namespace {

const std::string kEmpty11 = "0 0 0 0 0 0 0 0 0 0 0";

struct LayoutCase {
    std::vector<std::string> lines;
    std::vector<std::string> rows;  // the final empty rung left out
};

void ExpectLayout(const LayoutCase& c, int32_t sfc = 0)
{
    SCOPED_TRACE(::testing::PrintToString(c.lines));
    const IlLines lines = Lines(c.lines);
    CLadderProgram unit(sfc);
    ASSERT_EQ(Convert(lines, unit), 1);
    std::vector<std::string> rows = DescribeRows(unit);
    ASSERT_FALSE(rows.empty());
    rows.pop_back();
    EXPECT_EQ(rows, c.rows);
}

}  // namespace

TEST(IlToLadderLayout, SeriesParallelAndOutputs)
{
    const LayoutCase cases[] = {
        {{"LD X000", "OUT Y000"}, {"0 3:X000 1 1 1 1 1 1 1 1 11:Y000"}},
        // The closing link at the right edge of column 0 of row 0.
        {{"LD X000", "OR X001", "OUT Y000"}, {"0 3:X000| 1 1 1 1 1 1 1 1 11:Y000", "0 3:X001 0 0 0 0 0 0 0 0 0"}},
        // The second coil drops from the right edge of X000.
        {{"LD X000", "OUT Y000", "OUT Y001"},
         {"0 3:X000| 1 1 1 1 1 1 1 1 11:Y000", "0 0 1 1 1 1 1 1 1 1 11:Y001"}},
        {{"LD X000", "OUT Y000", "AND X001", "OUT Y001"},
         {"0 3:X000| 1 1 1 1 1 1 1 1 11:Y000", "0 0 3:X001 1 1 1 1 1 1 1 11:Y001"}},
        // The narrower branch is stretched with a line.
        {{"LD X000", "AND X001", "OR X002", "OUT Y000"},
         {"0 3:X000 3:X001| 1 1 1 1 1 1 1 11:Y000", "0 3:X002 1 0 0 0 0 0 0 0 0"}},
        {{"LD X000", "LD X001", "OR X002", "ANB", "OUT Y000"},
         {"0 3:X000| 3:X001| 1 1 1 1 1 1 1 11:Y000", "0 0 3:X002 0 0 0 0 0 0 0 0"}},
        {{"LDI X000", "ORP X001", "ANDF X002", "INV", "OUTI Y000"},
         {"0 4:X000| 6:X002 7:INV 1 1 1 1 1 1 12:Y000", "0 5:X001 0 0 0 0 0 0 0 0 0"}},
        {{"LD X000", "MPS", "AND X001", "OUT Y000", "MPP", "AND X002", "OUT Y001"},
         {"0 3:X000| 3:X001 1 1 1 1 1 1 1 11:Y000", "0 0 3:X002 1 1 1 1 1 1 1 11:Y001"}},
        {{"LD X000", "MPS", "AND X001", "OUT Y000", "MRD", "AND X002", "OUT Y001", "MPP", "AND X003", "OUT Y002"},
         {"0 3:X000| 3:X001 1 1 1 1 1 1 1 11:Y000", "0 0| 3:X002 1 1 1 1 1 1 1 11:Y001",
          "0 0 3:X003 1 1 1 1 1 1 1 11:Y002"}},
        {{"LD X000", "OUT Y000", "MPS", "AND X001", "OUT Y001", "MPP", "AND X002", "OUT Y002"},
         {"0 3:X000| 1 1 1 1 1 1 1 1 11:Y000", "0 0| 3:X001 1 1 1 1 1 1 1 11:Y001",
          "0 0 3:X002 1 1 1 1 1 1 1 11:Y002"}},
    };
    for (const LayoutCase& c : cases)
        ExpectLayout(c);
}

TEST(IlToLadderLayout, BoxesComparisonsAndInstructionsInTheOutputColumn)
{
    const LayoutCase cases[] = {
        {{"LD X000", "MOV K10 D0"}, {"0 3:X000 1 1 1 1 1 1 13:MOV*3 14:K10 15:D0!"}},
        {{"LD>= D0 K10", "OUT Y000"}, {"0 8:>=*3 9:D0 10:K10! 1 1 1 1 1 1 11:Y000"}},
        // An operand of more than eight characters takes two cells.
        {{"LD X000", "DAND<> D100 K123456789", "OUT Y000"},
         {"0 3:X000 8:D<>*4 9:D100 10:K123456789 10! 1 1 1 1 11:Y000"}},
        {{"END"}, {"0 1 1 1 1 1 1 1 1 1 17:END!"}},
        {{"STL S20", "OUT Y000"}, {"0 1 1 1 1 1 1 1 1 13:STL*2 15:S20!", "0 1 1 1 1 1 1 1 1 1 11:Y000"}},
        // The contact before FEND ends no rung: it cannot be drawn.
        {{"LD X000", "FEND"}, {kEmpty11, "0 1 1 1 1 1 1 1 1 1 16:FEND!"}},
        {{"LD X000", "OUT T0 K10"}, {"0 3:X000 1 1 1 1 1 1 1 1 11:T0 K10"}},
        // A joined output comment goes to a row above its output; the text of
        // ASC keeps its "<".
        {{"LD X000", "OUT Y000", "<lamp"}, {"<:<lamp", "0 3:X000 1 1 1 1 1 1 1 1 11:Y000"}},
        {{"LD X000", "ASC AB<CDEFG D100", "<message"},
         {"<:<message", "0 3:X000 1 1 1 1 1 1 13:ASC*3 14:AB<CDEFG 15:D100!"}},
    };
    for (const LayoutCase& c : cases)
        ExpectLayout(c);
}

TEST(IlToLadderLayout, LabelsAndLineComments)
{
    const LayoutCase cases[] = {
        {{"P0", "LD X000", "OUT Y000"}, {"2:P0 3:X000 1 1 1 1 1 1 1 1 11:Y000"}},
        // The output comment's row goes above the labelled row.
        {{"P0", "LD X000", "OUT Y000", "<lamp"}, {"<:<lamp", "2:P0 3:X000 1 1 1 1 1 1 1 1 11:Y000"}},
        // A label right before another gets a row of its own.
        {{"*head", "P0", "P1", "LD X000", "OUT Y000"},
         {"*:*head", "2:P0 0 0 0 0 0 0 0 0 0 0", "2:P1 3:X000 1 1 1 1 1 1 1 1 11:Y000"}},
        {{"*a", "*b", "LD X000", "OUT Y000"}, {"*:*a", "*:*b", "0 3:X000 1 1 1 1 1 1 1 1 11:Y000"}},
        // A comment inside a rung, a label behind an instruction: the rung
        // cannot be drawn.
        {{"LD X000", "*inside", "OUT Y000"}, {kEmpty11}},
        {{"LD X000", "P3", "OUT Y000"}, {kEmpty11}},
        // Labels that give the first of them a network of its own leave the
        // rung's tree as it was before: the contact ahead of them still
        // drives the output, and behind an STL the output still stands at
        // the rail.
        {{"LD X000", "*c", "P0", "P1", "OUT Y000"}, {kEmpty11, "2:P1 3:X000 1 1 1 1 1 1 1 1 11:Y000"}},
        {{"STL S20", "P0", "P1", "OUT Y000"},
         {"0 1 1 1 1 1 1 1 1 13:STL*2 15:S20!", "2:P0 0 0 0 0 0 0 0 0 0 0", "2:P1 1 1 1 1 1 1 1 1 1 11:Y000"}},
    };
    for (const LayoutCase& c : cases)
        ExpectLayout(c);
}

TEST(IlToLadderLayout, NetworkWidthFollowsTheWidestTree)
{
    std::vector<std::string> lines = {"LD X000"};
    for (int32_t i = 1; i <= 10; ++i)
        lines.push_back("AND X0" + std::string(i < 8 ? "0" : "1") + std::to_string(i % 8));
    lines.push_back("OUT Y000");
    CLadderProgram unit;
    const IlLines wide = Lines(lines);
    ASSERT_EQ(Convert(wide, unit), 1);
    ASSERT_EQ(unit.RungCount(), 2);
    EXPECT_EQ(unit.m_rungs[0]->CellCount(), 13);
    EXPECT_EQ(unit.m_rungs[0]->GetCell(11)->m_nKind, kCellCoil);
    EXPECT_EQ(unit.m_rungs[1]->CellCount(), 13);
    EXPECT_EQ(unit.m_nRungWidth, 13);

    ExpectLayout({{"LD X000", "AND X001", "OUT Y000"}, {"0 3:X000 3:X001 1 1 11:Y000"}}, 1);
}

TEST(IlToLadderOutput, CompiledNetworksKeepTheLines)
{
    const IlLines lines = Lines({"LD X000", "LD X001", "OUT Y000", "<lamp", ";Y000=lamp", "LD X002", "OUT Y001"});
    CLadderProgram unit;
    unit.m_bShowElementComments = unit.m_bShowLineComments = unit.m_bShowOutputComments = 1;
    unit.m_bShowAllComments = 1;
    ASSERT_EQ(Convert(lines, unit), 1);
    EXPECT_EQ(DescribeRows(unit), (std::vector<std::string>{kEmpty11, "<:<lamp", "0 3:X001 1 1 1 1 1 1 1 1 11:Y000",
                                                            "0 3:X002 1 1 1 1 1 1 1 1 11:Y001", kEmpty11}));
    ASSERT_EQ(unit.m_compiledNetworks.size(), 3u);
    const CompiledNetwork& error = unit.m_compiledNetworks[0];
    EXPECT_EQ((RowRange{error.first, error.last}), (RowRange{0, 0}));
    EXPECT_EQ(error.error, 1);
    EXPECT_EQ(error.texts, (std::vector<std::string>{"LD X000"}));
    const CompiledNetwork& second = unit.m_compiledNetworks[1];
    EXPECT_EQ((RowRange{second.first, second.last}), (RowRange{1, 2}));
    EXPECT_EQ(second.error, 0);
    EXPECT_EQ(second.firstStep, 1);
    EXPECT_EQ(second.lastStep, 2);
    EXPECT_EQ(second.texts, (std::vector<std::string>{"LD X001", "OUT Y000", "<lamp", ";Y000=lamp"}));
    EXPECT_EQ(unit.m_networks, (std::vector<RowRange>{{0, 0}, {1, 2}, {3, 3}, {4, 4}}));
    EXPECT_EQ(unit.m_nRungCount, 5);
    EXPECT_EQ(unit.m_nRungWidth, 11);
    EXPECT_EQ(unit.m_bShowElementComments + unit.m_bShowLineComments + unit.m_bShowOutputComments, 0);
    EXPECT_EQ(unit.m_bShowAllComments, 1);
    for (int32_t i = 0; i < unit.RungCount(); ++i)
        EXPECT_EQ(unit.m_rungs[static_cast<std::size_t>(i)]->m_nRow, i);
}

TEST(IlToLadderOutput, StepsOfSplitLabelsAndCommentedNetworks)
{
    const struct {
        std::vector<std::string> lines;
        std::vector<std::pair<int32_t, int32_t>> steps;
    } cases[] = {
        {{"P0", "P1", "LD X000", "OUT Y000"}, {{0, 0}, {1, 3}}},
        // Comment lines take no step, before a label or between rungs.
        {{"*head", "P0", "P1", "LD X000", "OUT Y000"}, {{0, 0}, {1, 3}}},
        {{"*a", "LD X000", "OUT Y000", "*b", "LD X001", "OUT Y001"}, {{0, 1}, {2, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.lines));
        const IlLines lines = Lines(c.lines);
        CLadderProgram unit;
        ASSERT_EQ(Convert(lines, unit), 1);
        std::vector<std::pair<int32_t, int32_t>> steps;
        for (const CompiledNetwork& network : unit.m_compiledNetworks)
            steps.emplace_back(network.firstStep, network.lastStep);
        EXPECT_EQ(steps, c.steps);
    }
}

TEST(IlToLadderOutput, EmptyListsAndTheCursor)
{
    for (const int32_t sfc : {0, 1}) {
        SCOPED_TRACE(sfc);
        const IlLines none;
        CLadderProgram unit(sfc);
        ASSERT_EQ(Convert(none, unit), 1);
        ASSERT_EQ(unit.RungCount(), 1);
        EXPECT_EQ(unit.m_rungs[0]->CellCount(), sfc ? 6 : 11);
        EXPECT_TRUE(unit.m_compiledNetworks.empty());
        EXPECT_EQ(unit.m_networks, (std::vector<RowRange>{{0, 0}}));
        EXPECT_EQ(unit.m_nRungWidth, sfc ? 6 : 11);
        EXPECT_EQ(unit.m_nCursorRow, 0);
    }
    const IlLines commented = Lines({"*title", "LD X000", "OUT Y000"});
    CLadderProgram unit;
    unit.m_nCursorRow = 5;
    unit.m_nCursorColumn = 3;
    ASSERT_EQ(Convert(commented, unit), 1);
    EXPECT_EQ(unit.m_nCursorRow, 1);
    EXPECT_EQ(unit.m_nCursorColumn, 0);
}

TEST(IlToLadderOutput, WithoutTargetNothingIsConverted)
{
    const IlLines lines = Lines({"LD X000", "OUT Y000"});
    CIlToLadderConverter converter;
    converter.m_pLines = &lines;
    EXPECT_EQ(converter.Convert(), 0);
    EXPECT_TRUE(converter.m_networks.empty());
}

namespace {

// Every field of a row a drawing leaves, the editor's marks among them.
std::string Everything(const CLadderRung& rung)
{
    std::string text = std::to_string(rung.m_nRow) + " k" + std::to_string(rung.m_nKind) + " s" +
                       std::to_string(rung.m_bSelected) + " l" + std::to_string(rung.m_nLayoutValue) + " t" +
                       std::to_string(rung.m_nTop) + " e" + std::to_string(rung.m_nErrorCode) + "[" +
                       rung.m_strErrorText + "][" + rung.m_strLineComment + "][" + rung.m_strOutputComment + "] c" +
                       std::to_string(rung.MayHoldCellComments()) + " f";
    for (const int32_t flag : rung.m_linkFlags)
        text += std::to_string(flag);
    for (const CLadderCell& cell : rung.m_cells)
        text += " " + std::to_string(cell.m_nColumn) + "/" + std::to_string(cell.m_nKind) + "/" +
                std::to_string(cell.m_bEnd) + "/" + std::to_string(cell.m_nSpan) + "/" +
                std::to_string(cell.m_bSelected) + "[" + cell.m_strText + "][" + cell.Comment() + "][" +
                cell.RecordComment() + "]";
    return text;
}

}  // namespace

// A converter draws the next unit in rows the last one gave up: each comes
// back as a new row, nothing of the unit it was in left on it.
TEST(IlToLadderOutput, RowsGivenUpByOneUnitComeBackNewInTheNext)
{
    const IlLines before = Lines({"*first", "LD X000", "OR X001", "MOV K10 D0", "<moved", "LD X002", "OUT Y000"});
    const IlLines after = Lines({"LD X003", "AND X004", "OUT Y001", "*second", "LD X005", "MOV K1 D1", "LD X006",
                                 "OR X007", "OUT Y002"});
    for (const int32_t sfc : {0, 1}) {
        SCOPED_TRACE(sfc);
        CIlToLadderConverter converter;
        CLadderProgram first(sfc);
        converter.m_pLines = &before;
        converter.m_pTarget = &first;
        ASSERT_EQ(converter.Convert(), 1);
        // What an editor leaves on rows it showed and a user worked on.
        for (const auto& rung : first.m_rungs) {
            rung->m_bSelected = 1;
            rung->m_nLayoutValue = 7;
            rung->m_nTop = 40;
            rung->m_nErrorCode = 3;
            rung->m_strErrorText = "refused";
            rung->m_strOutputComment = "<left";
            for (CLadderCell& cell : rung->m_cells) {
                cell.m_bSelected = 1;
                rung->SetCellComment(cell, "note");
                cell.SetRecordComment("record");
            }
        }
        // The first unit's rows go to the converter as it draws again.
        converter.m_pLines = &first.m_lines;
        ASSERT_EQ(converter.Convert(), 1);

        CLadderProgram reused(sfc);
        converter.m_pLines = &after;
        converter.m_pTarget = &reused;
        ASSERT_EQ(converter.Convert(), 1);
        CLadderProgram fresh(sfc);
        ASSERT_EQ(Convert(after, fresh), 1);
        ASSERT_EQ(reused.RungCount(), fresh.RungCount());
        for (std::size_t row = 0; row < fresh.m_rungs.size(); ++row) {
            EXPECT_EQ(Everything(*reused.m_rungs[row]), Everything(*fresh.m_rungs[row])) << row;
            EXPECT_EQ(reused.m_rungs[row]->m_pProgram, &reused) << row;
        }
    }
}
