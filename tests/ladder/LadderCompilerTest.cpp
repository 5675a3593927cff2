/*
 * Follows the state of a ladder program across compiles: the ranges still to compile, the record
 * kept for each compiled network, and the list built from the records. After an edit the network's
 * record is dropped and its rows go into the ranges; GenerateInstructionList compiles just those
 * and writes the whole list in row order, with element comments and step counts worked out anew.
 * Success empties the ranges, while failure leaves ranges and list alone. Box texts, line kinds
 * and a run of generated grids are checked as well.
 */
#include <gtest/gtest.h>

#include <functional>

#include "LadderDiagram.h"
#include "codec/Korrib.h"
#include "ladder/LadderCompiler.h"
#include "program/BooleanParser.h"

namespace {

using laddertest::LineTexts;
using laddertest::MakeDiagram;
using Lines = std::vector<std::string>;

// Takes the row spans alone, so that records can be compared without their texts.
std::vector<RowRange> RowsOf(const std::vector<CompiledNetwork>& records)
{
    std::vector<RowRange> rows;
    for (const CompiledNetwork& record : records)
        rows.push_back(RowRange{record.first, record.last});
    return rows;
}

TEST(LadderCompilerTest, KeepsOneRecordPerNetworkUntilCompileDropsThem)
{
    // The link joins rows 0 and 1. The empty row 2 belongs to no network, so the records span rows
    // 0 to 1 and 3 to 3.
    auto unit = MakeDiagram({"X000 | (Y000)", "X001", ".", "X002 (Y001)"});
    ASSERT_EQ(unit->GenerateInstructionList(), 1);
    EXPECT_EQ(RowsOf(unit->m_compiledNetworks), (std::vector<RowRange>{{0, 1}, {3, 3}}));
    EXPECT_TRUE(unit->m_compileRanges.empty());
    ASSERT_EQ(unit->m_lines.size(), 5u);
    EXPECT_EQ(unit->m_lines[0], (IlLine{1, kIlInstruction, "LD X000", 0}));

    unit->m_compileRanges = {RowRange{0, 1}, RowRange{3, 3}};
    unit->m_compiledNetworks.clear();
    // Compile writes the same list but drops the records when done, leaving none for a later
    // partial compile.
    EXPECT_EQ(unit->Compile(), 1);
    EXPECT_TRUE(unit->m_compiledNetworks.empty());
    EXPECT_EQ(LineTexts(*unit), (Lines{"LD X000", "OR X001", "OUT Y000", "LD X002", "OUT Y001"}));
}

TEST(LadderCompilerTest, RecompilesOnlyTheRangesAndKeepsTheOtherRecords)
{
    auto unit = MakeDiagram({"X000 (Y000)", "X001 (Y001)"});
    ASSERT_EQ(unit->GenerateInstructionList(), 1);
    laddertest::Put(*unit, 1, 0, kCellClosedContact, "X005");
    // The record of the edited row has to go when its rows become a range; kept, it would be
    // written beside the new one.
    unit->m_compiledNetworks.erase(unit->m_compiledNetworks.begin() + 1);
    unit->m_compileRanges = {RowRange{1, 1}};
    ASSERT_EQ(unit->GenerateInstructionList(), 1);
    EXPECT_EQ(LineTexts(*unit), (Lines{"LD X000", "OUT Y000", "LDI X005", "OUT Y001"}));
    EXPECT_EQ(RowsOf(unit->m_compiledNetworks), (std::vector<RowRange>{{0, 0}, {1, 1}}));
}

TEST(LadderCompilerTest, FailureLeavesLinesRangesAndEarlierRecordsAsTheyWere)
{
    auto unit = MakeDiagram({"X000 (Y000)", "X001 (Y001)", "(Y002)"});
    unit->m_compileRanges = {RowRange{0, 1}, RowRange{2, 2}};
    // No row of this diagram gives this line, so a list touched by the failed compile would show.
    unit->m_lines = {IlLine{1, kIlInstruction, "LD X007", 0}};
    EXPECT_EQ(unit->GenerateInstructionList(), 0);
    EXPECT_EQ(unit->m_nErrorCode, 21);
    EXPECT_EQ(LineTexts(*unit), Lines{"LD X007"});
    EXPECT_EQ(unit->m_compileRanges, (std::vector<RowRange>{{0, 1}, {2, 2}}));
    // The two networks of the first range were made by this compile: they
    // go too, or the next compile would write them twice.
    EXPECT_TRUE(unit->m_compiledNetworks.empty());
}

TEST(LadderCompilerTest, FailureWithoutACauseReplacesTheEarlierCode)
{
    // The link of the last rung runs into the unit's empty last row.
    auto unit = MakeDiagram({"X000 | (Y000)"});
    // Stands for the code of an earlier failure, which must not be taken for the cause of this
    // one.
    unit->m_nErrorCode = 17;
    EXPECT_EQ(unit->GenerateInstructionList(), 0);
    EXPECT_EQ(unit->m_nErrorCode, kLadderErrorGeneric);
}

TEST(LadderCompilerTest, EmptyRangesAndCommentOnlyNetworks)
{
    auto empty = MakeDiagram({"X000 (Y000)", ".", "."});
    // The second range holds nothing but empty rows: it compiles without error, yet leaves no
    // record and no line.
    empty->m_compileRanges = {RowRange{0, 0}, RowRange{1, 2}};
    ASSERT_EQ(empty->GenerateInstructionList(), 1);
    EXPECT_EQ(RowsOf(empty->m_compiledNetworks), (std::vector<RowRange>{{0, 0}}));
    EXPECT_EQ(LineTexts(*empty), (Lines{"LD X000", "OUT Y000"}));

    // A heading and a bare label give lines without any contact or output. The label counts steps,
    // the comment none.
    auto labelled = MakeDiagram({"* heading", "P7: ."});
    ASSERT_EQ(labelled->GenerateInstructionList(), 1);
    EXPECT_EQ(LineTexts(*labelled), (Lines{"* heading", "P7"}));
    ASSERT_EQ(labelled->m_lines.size(), 2u);
    EXPECT_EQ(labelled->m_lines[0].kind, kIlLineComment);
    EXPECT_EQ(labelled->m_lines[0].steps, 0);
    EXPECT_GT(labelled->m_lines[1].steps, 0);
}

TEST(LadderCompilerTest, NarrowRowsTakeTheWidestWidthBeforeTheirOutput)
{
    auto unit = MakeDiagram({"X000 (Y000)", "X001 (Y001)", "."});
    // The first network was widened by two columns.
    for (int i = 0; i < 2; ++i) {
        // Each call adds one cell, taking row 0 from 11 cells to 13 while row 1 keeps its width.
        unit->GetRung(0)->InsertCellAt(1, 0);
    }
    ASSERT_EQ(unit->GetRung(0)->CellCount(), 13);
    ASSERT_EQ(unit->GenerateInstructionList(), 1);
    // The widest row sets the width of the unit. Row 1 is filled up before its coil, so it still
    // reads LD X001, OUT Y001.
    EXPECT_EQ(unit->m_nRungWidth, 13);
    EXPECT_EQ(LineTexts(*unit), (Lines{"LD X000", "OUT Y000", "LD X001", "OUT Y001"}));
}

TEST(LadderCompilerTest, ElementCommentsFollowEveryStatementNamingTheElement)
{
    auto unit = MakeDiagram({"X000 [MOV,D1,D2]", "X001 [MOV,D100,D2]", "X000 (Y000)"});
    unit->GetRung(0)->SetCellComment(*unit->GetRung(0)->GetCell(0), "start");
    // The box has its head in cell 7 and its operands D1 and D2 in cells 8 and 9.
    unit->GetRung(0)->SetCellComment(*unit->GetRung(0)->GetCell(8), "speed");
    unit->GetRung(0)->SetCellComment(*unit->GetRung(0)->GetCell(9), "target");
    ASSERT_EQ(unit->GenerateInstructionList(), 1);
    // Comments set on row 0 alone also follow D2 in row 1 and X000 in row 2. D100 gets none though
    // it begins with D1: operands are matched whole, not by prefix.
    EXPECT_EQ(LineTexts(*unit), (Lines{"LD X000", ";X000=start", "MOV D1 D2", ";D1=speed", ";D2=target", "LD X001",
                                       "MOV D100 D2", ";D2=target", "LD X000", ";X000=start", "OUT Y000"}));
    EXPECT_EQ(unit->m_lines[1].kind, kIlElementComment);

    // A second compile writes them once again, not twice.
    unit->m_compileRanges.clear();
    // With no ranges left the list is built from the records alone, again as 6 statements and 5
    // comments.
    ASSERT_EQ(unit->GenerateInstructionList(), 1);
    EXPECT_EQ(unit->m_lines.size(), 11u);

    // Ranges compiled out of row order give the lines of row order, the
    // comments met from the first row on.
    const Lines inRowOrder = LineTexts(*unit);
    unit->m_compiledNetworks.clear();
    unit->m_compileRanges = {RowRange{2, 2}, RowRange{0, 0}, RowRange{1, 1}};
    ASSERT_EQ(unit->GenerateInstructionList(), 1);
    EXPECT_EQ(LineTexts(*unit), inRowOrder);

    // A comment given later to a row that held none shows at the next
    // compile, though nothing is compiled again.
    unit->GetRung(1)->SetCellComment(*unit->GetRung(1)->GetCell(0), "reset");
    ASSERT_EQ(unit->GenerateInstructionList(), 1);
    EXPECT_EQ(LineTexts(*unit), (Lines{"LD X000", ";X000=start", "MOV D1 D2", ";D1=speed", ";D2=target", "LD X001",
                                       ";X001=reset", "MOV D100 D2", ";D2=target", "LD X000", ";X000=start",
                                       "OUT Y000"}));
}

// Every statement line carries the parser's step count of its text under
// the restricted-set flag now in force.
void ExpectCountedSteps(const CLadderProgram& unit)
{
    const CBooleanParser* parser = CBooleanParser::GetInstance();
    for (const IlLine& line : unit.m_lines) {
        SCOPED_TRACE(line.text);
        EXPECT_EQ(line.steps, line.IsInstruction() ? parser->GetStepCount(line.text) : 0);
    }
}

TEST(LadderCompilerTest, EditedNetworksCountTheirStepsAsAWholeCompileDoes)
{
    auto unit = MakeDiagram({"X000 (Y000)", "X001 [MOV,K1,D0]", "X002 [PLSY,K100,K2,Y000]", "X003 [MOV,K1,D0]",
                             "X004 [MATH,D10=D0+D2]"});
    ASSERT_EQ(unit->GenerateInstructionList(), 1);
    ExpectCountedSteps(*unit);
    const std::size_t lineCount = unit->m_lines.size();
    // The flag is global and outlasts this test, so its value is kept here and put back at the
    // end.
    const int32_t restricted = GetJQXFlag();
    // The steps run in order on one unit, each from the state the last one left: the restricted
    // set switched on by the third stays on until the fourth clears it.
    const struct {
        const char* name;
        int32_t row;  // the network compiled again
        std::function<void(CLadderProgram&)> edit;
    } edits[] = {
        {"a box made double-word", 1, [](CLadderProgram& u) { laddertest::Put(u, 1, 7, kCellBoxHead, "DMOV", 3); }},
        {"a contact changed", 0, [](CLadderProgram& u) { laddertest::Put(u, 0, 0, kCellRisingContact, "X010"); }},
        // PLSY stops encoding: its unedited network's count changes too.
        {"the restricted set switched on", 0, [](CLadderProgram&) { ChangeJQXFlag(1); }},
        {"and off again", 3, [](CLadderProgram&) { ChangeJQXFlag(0); }},
        {"nothing changed", 4, [](CLadderProgram&) {}},
    };
    for (const auto& step : edits) {
        SCOPED_TRACE(step.name);
        step.edit(*unit);
        auto& records = unit->m_compiledNetworks;
        const int32_t index = unit->FindCompiledNetworkIndex(step.row);
        ASSERT_GE(index, 0);
        // Copied before the erase below, which destroys the record the rows come from.
        const RowRange edited = records[static_cast<std::size_t>(index)];
        records.erase(records.begin() + index);
        unit->m_compileRanges = {edited};
        ASSERT_EQ(unit->GenerateInstructionList(), 1);
        // An edit at most swaps one statement for another, so the number of lines stays that of
        // the first compile.
        EXPECT_EQ(unit->m_lines.size(), lineCount);
        ExpectCountedSteps(*unit);
        const auto pulses = std::find_if(unit->m_lines.begin(), unit->m_lines.end(),
                                         [](const IlLine& line) { return line.text.rfind("PLSY", 0) == 0; });
        ASSERT_NE(pulses, unit->m_lines.end());
        // The rows compiled again are 1, 0, 0, 3 and 4, never row 2 where PLSY stands. Its count
        // can follow the flag only if the steps of kept networks are counted again too.
        EXPECT_EQ(pulses->steps > 0, GetJQXFlag() == 0);
    }
    ChangeJQXFlag(restricted);
}

TEST(LadderCompilerTest, MathBoxesKeepTheirExpressionWhereverItIsHeld)
{
    const std::string expression = "D10=(D0+D2)*D4";
    // As the placement writes it: the text shortened, the whole operand in
    // the record comment.
    auto placed = MakeDiagram({"X000 [MATH,D10=]"});
    CLadderCell& last = *placed->GetRung(0)->GetCell(9);
    // The cell text is cut short here; a compile that read it alone would write MATH D10=... and
    // lose the expression.
    last.m_strText = "D10=...";
    last.SetRecordComment(expression);
    ASSERT_EQ(placed->GenerateInstructionList(), 1);
    EXPECT_EQ(LineTexts(*placed), (Lines{"LD X000", "MATH " + expression}));

    // As a rebuild from the instruction list lays it out: the text alone,
    // over as many cells as it needs.
    auto rebuilt = MakeDiagram({"X000 [MATH," + expression + "]"});
    ASSERT_EQ(rebuilt->GenerateInstructionList(), 1);
    EXPECT_EQ(LineTexts(*rebuilt), (Lines{"LD X000", "MATH " + expression}));
}

TEST(LadderCompilerTest, LineKindsAndRungOnlyInstructions)
{
    EXPECT_EQ(CLadderProgram::GetLineKind(""), 0);
    EXPECT_EQ(CLadderProgram::GetLineKind(";X0=a"), kIlElementComment);
    EXPECT_EQ(CLadderProgram::GetLineKind("<out"), kIlOutputComment);
    EXPECT_EQ(CLadderProgram::GetLineKind("* note"), kIlLineComment);
    EXPECT_EQ(CLadderProgram::GetLineKind("LD X0"), kIlInstruction);
    // The result is an index and 0 is a valid hit, so callers must test for -1, not for zero. Case
    // counts: END is found, end is not.
    EXPECT_EQ(CLadderProgram::FindRungOnlyInstruction("SRET"), 0);
    EXPECT_EQ(CLadderProgram::FindRungOnlyInstruction("STL"), 7);
    EXPECT_EQ(CLadderProgram::FindRungOnlyInstruction("END"), 12);
    EXPECT_EQ(CLadderProgram::FindRungOnlyInstruction("end"), -1);
    EXPECT_EQ(CLadderProgram::FindRungOnlyInstruction("MOV"), -1);
}

}  // namespace

namespace {

// Any grid compiles or fails with a code in the table; none crashes or
// leaves the unit inconsistent.
TEST(LadderCompilerTest, ArbitraryGridsCompileOrFailCleanly)
{
    // The empty cell is listed twice, so it is drawn 2 times in 10 and gaps come up more often.
    const char* const pieces[] = {".", ".", "-", "X000", "!X001", "INV", "{=,D0,K1}", "(Y000)", "#END", "[MOV,K1,D0]"};
    // A fixed seed gives the same 400 grids in every run, so the trial number printed by a failure
    // is enough to find its grid again.
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t range) {
        // The arithmetic relies on unsigned overflow wrapping. The upper 16 bits are used, as the
        // low bits of such a generator repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<std::string> rows;
        const uint32_t rowCount = 1 + next(4);
        for (uint32_t r = 0; r < rowCount; ++r) {
            std::string row;
            for (int used = 0; used < 8;) {
                const std::string piece = pieces[next(10)];
                const int width = piece.front() == '{' ? 3 : 1;
                // A compare takes three cells: with 6 used it would reach 9, so the row ends
                // without it.
                if (used + width > 8)
                    break;
                used += width;
                row += piece + " ";
                // An output closes its row, so nothing is drawn behind it.
                if (piece.front() == '(' || piece.front() == '#' || piece.front() == '[')
                    break;
                // The last row gets no link, as no drawn row lies below it; elsewhere about one
                // piece in three does.
                if (r + 1 < rowCount && next(3) == 0)
                    row += "| ";
            }
            rows.push_back(row);
        }
        auto unit = MakeDiagram(rows);
        const int32_t result = unit->GenerateInstructionList();
        if (result == 0) {
            EXPECT_GE(unit->m_nErrorCode, 0) << trial;
            EXPECT_LE(unit->m_nErrorCode, 24) << trial;
            // A failed compile keeps its ranges, so the same rows are still due at the next one.
            EXPECT_FALSE(unit->m_compileRanges.empty()) << trial;
        } else {
            EXPECT_TRUE(unit->m_compileRanges.empty()) << trial;
        }
    }
}

}  // namespace
