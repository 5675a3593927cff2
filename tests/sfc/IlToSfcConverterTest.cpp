// The IL-to-SFC converter: step instructions, sections and plain blocks,
// the chart layout, and the round trip through the chart compile.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "SfcTestKit.h"
#include "ladder/LadderRedraw.h"
#include "program/TextHelpers.h"
#include "sfc/IlToSfcConverter.h"
#include "tests/sfc/StepLadderCorpus.h"

using namespace sfctest;
using sfccorpus::Statements;
using sfccorpus::ToLines;

namespace {

// Runs the whole conversion in its constructor and keeps everything the tests look at. The unit
// points to the ladder converter, which is declared before it and so outlives it. The input lines
// stay as given, to be compared with what the unit compiles to.
struct Converted {
    CIlToLadderConverter ladder;
    CIlToSfcConverter converter;
    CSfcProgram unit;
    IlLines lines;

    explicit Converted(const std::vector<std::string>& texts) : Converted(ToLines(texts)) {}
    explicit Converted(IlLines input) : lines(std::move(input))
    {
        unit.m_pIlToLadder = &ladder;
        // A failed conversion is only recorded here, because a constructor cannot return early
        // through ASSERT; the test goes on and usually fails again at its block kinds.
        EXPECT_EQ(converter.ConvertInto(lines, unit, ladder), 1);
        unit.RebuildChart();
    }

    // "C", "L" or "I" per block.
    std::string Kinds() const
    {
        std::string kinds;
        // Two charts with plain ladder lines between them read "CLC". Every kind other than chart
        // and ladder shows as I.
        for (const SfcBlockEntry& entry : unit.m_blocks)
            kinds += entry.kind == kSfcBlockChart ? 'C' : entry.kind == kSfcBlockLadder ? 'L' : 'I';
        return kinds;
    }
    std::vector<std::string> Compiled()
    {
        // Compiling writes its result to the unit's own lines, so a test that needs the lines as
        // the conversion left them must copy them before this call.
        EXPECT_EQ(unit.Compile(), 1);
        return Statements(unit.m_lines);
    }
    // A block number out of range throws instead of reading past the list. The block must be a
    // chart, since the pointer is followed without a check.
    CSfcChart& Chart(std::size_t block) { return *unit.m_blocks.at(block).chart; }
};

// The statements of a cell's ladder, compiled from its rungs.
std::vector<std::string> CellProgram(CSfcChart& chart, int32_t row, int32_t column)
{
    // A missing ladder or a failed compile comes back as a one-entry list with its reason, so the
    // comparison in the test prints it instead of following a null pointer.
    CSfcCell* cell = chart.GetCell(row, column);
    if (!cell || !cell->GetLadder())
        return {"no ladder"};
    // The cell is compiled on its own here, so it is handed the chart's converter first.
    cell->m_pIlToLadder = chart.m_pIlToLadder;
    if (!cell->Compile())
        return {"no compile"};
    return Statements(cell->GetLadder()->m_lines);
}

// Takes the list by value, so the caller's statements keep their blanks. It has to be applied to
// both sides of a comparison.
std::vector<std::string> Normalized(std::vector<std::string> statements)
{
    for (std::string& statement : statements)
        statement = NormalizeStatement(statement);
    return statements;
}

std::string Cell(const CSfcChart& chart, int32_t row, int32_t column)
{
    // Gives the kind as a number, then a colon and the cell's number text if it has one: "1:20" is
    // kind 1 with number 20, "9" is kind 9 without a number, and a dot is a place without a cell.
    const CSfcCell* cell = chart.GetCell(row, column);
    if (!cell)
        return ".";
    return std::to_string(cell->GetKind()) + (cell->GetNumberText().empty() ? "" : ":" + cell->GetNumberText());
}

std::string Row(const CSfcChart& chart, int32_t row, int32_t columns = 4)
{
    // Columns count from 1. With the default of four, a row with one transition in its first
    // column reads "2:0 . . .", so a stray cell further right shows up too.
    std::string text;
    for (int32_t column = 1; column <= columns; ++column)
        text += (column > 1 ? " " : "") + Cell(chart, row, column);
    return text;
}

// The grid and ladders of the first section, without the compile check
// that Convert adds.
struct LaidOut {
    CIlToLadderConverter ladder;
    CIlToSfcConverter converter;
    CSfcChart chart;
    IlLines lines;
    bool built = false;

    explicit LaidOut(const std::vector<std::string>& texts) : lines(ToLines(texts))
    {
        // The chart and the converter point to members of this same object. A copy of it would
        // still point into the one it was copied from, so use it where it was built.
        chart.m_pIlToLadder = &ladder;
        converter.m_pLines = &lines;
        converter.m_pIlToLadder = &ladder;
        converter.CollectStepRecords();
        std::size_t stopped = 0;
        built = converter.ConvertSection(0, stopped) && converter.BuildChart(chart);
    }
};

} // namespace

TEST(IlToSfcConverter, RecognisesStepInstructions)
{
    using R = SfcStepRecord;
    // The table fixes which spellings count. Blanks and tabs around the words do not matter, but
    // lower case does. OUT with a second operand is no step instruction, while SET with one is. A
    // number that cannot be read gives 0, whereas one too large for the type gives no record at
    // all.
    const struct {
        const char* text;
        int32_t kind;  // 0: none
        int32_t number;
    } cases[] = {
        {"STL S10", R::kStl, 10},
        {"STL   S10", R::kStl, 10},
        {"STL\tS10", R::kStl, 10},
        {"  STL S7  ", R::kStl, 7},
        {"stl s10", 0, 0},
        {"STL", 0, 0},
        {"STL M20", R::kStl, 20},  // the letter is not looked at
        {"SET S20", R::kSet, 20},
        {"SET S20 K5", R::kSet, 20},
        {"SET Y0", 0, 0},
        {"OUT Y0", 0, 0},
        {"OUT S20 K5", 0, 0},
        {"OUT S0", R::kOut, 0},
        {"RST S25", R::kRst, 25},
        {"RST S", R::kRst, 0},
        {"SET S-5", R::kSet, 0},
        {"LD S20", 0, 0},
        {"SET S99999999999999999999", 0, 0},
        {"STL S99999999999999999999", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // No record is turned into kind 0, which the table uses for "none". The number is compared
        // only when there is a record, so the number column means nothing in those rows.
        const auto record = CIlToSfcConverter::ParseStepStatement({1, kIlInstruction, c.text, 0});
        EXPECT_EQ(record ? record->kind : 0, c.kind);
        if (record) {
            EXPECT_EQ(record->number, c.number);
        }
    }
    // The line's kind is looked at before its text: a comment that reads like a step instruction
    // is still a comment.
    EXPECT_FALSE(CIlToSfcConverter::ParseStepStatement({-1, kIlLineComment, "STL S10", 0}));
    // Too long for the statement services: no step instruction at all.
    EXPECT_FALSE(CIlToSfcConverter::ParseStepStatement({1, kIlInstruction, "STL S10 " + std::string(100, 'K'), 0}));
    // This one is 103 characters long, 8 for "SET S20," and 95 digits, and would be a valid SET if
    // it were shorter.
    EXPECT_FALSE(CIlToSfcConverter::ParseStepStatement({1, kIlInstruction, "SET S20," + std::string(95, '1'), 0}));
}

TEST(IlToSfcConverter, TheExampleBecomesAChart)
{
    // The first program of the corpus is the example, so its place in that list matters to this
    // test.
    Converted c(sfccorpus::Corpus().front().lines);
    ASSERT_EQ(c.Kinds(), "C");
    CSfcChart& chart = c.Chart(0);
    // Kind 0 is the initial step, here S0. Its program is empty because the only network in its
    // body is the condition for leaving it.
    EXPECT_EQ(Cell(chart, 1, 1), "0:0");
    EXPECT_EQ(CellProgram(chart, 1, 1), std::vector<std::string>{});
    EXPECT_EQ(Cell(chart, 2, 1), "2:0");
    // The condition ends in TRAN where the instruction list has SET or OUT. The target is not
    // stored here; it follows from the cell below the transition.
    EXPECT_EQ(Statements(chart.GetLadderAt(2, 1)->m_lines), (std::vector<std::string>{"LD X000", "TRAN"}));
    EXPECT_EQ(Cell(chart, 3, 1), "9");
    EXPECT_EQ(Cell(chart, 4, 1), "1:20");
    // Of the body of S20 only the action stays in the step. The network that leads to the jump
    // moves to the transition below, in row 5.
    EXPECT_EQ(CellProgram(chart, 4, 1), (std::vector<std::string>{"LD X002", "OUT Y000"}));
    EXPECT_EQ(Cell(chart, 5, 1), "2:1");
    EXPECT_EQ(Statements(chart.GetLadderAt(5, 1)->m_lines), (std::vector<std::string>{"LD X001", "TRAN"}));
    EXPECT_EQ(Cell(chart, 6, 1), "9");
    EXPECT_EQ(Cell(chart, 7, 1), "3:0");
    EXPECT_EQ(chart.GetMaxRowNumber(), 7);
    EXPECT_EQ(chart.GetMaxColumn(), 1);
    // The chart holds neither STL nor SET lines, so this shows that the compile rebuilds them from
    // the grid alone, with RET at the end.
    EXPECT_EQ(c.Compiled(), Statements(c.lines));
    EXPECT_EQ(c.unit.m_lines.back().text, "RET");
}

TEST(IlToSfcConverter, DivergencesAreParallelOnlyWhenTheirSetsFollowEachOther)
{
    // The three SET lines follow each other without a line between, so one condition starts all
    // three legs. The transition therefore comes first, in row 2, and the branch pieces below it
    // in row 3.
    LaidOut parallel({"STL S0", "LD X000", "SET S21", "SET S31", "SET S41", "STL S21", "LD X001", "OUT S0",
                      "STL S31", "LD X002", "OUT S0", "STL S41", "LD X003", "OUT S0"});
    ASSERT_TRUE(parallel.built);
    EXPECT_EQ(Row(parallel.chart, 2), "2:0 . . .");
    EXPECT_EQ(Row(parallel.chart, 3), "19 17 21 .");
    EXPECT_EQ(Row(parallel.chart, 4), "1:21 1:31 1:41 .");
    // Transitions numbered by row, then in the row's order.
    EXPECT_EQ(Row(parallel.chart, 5), "2:1 2:2 2:3 .");

    // Each SET now has a condition of its own. The order turns round: the branch pieces come in
    // row 2 and the three transitions below them in row 3, one per leg.
    LaidOut selection({"STL S0", "LD X000", "SET S21", "LD X004", "SET S31", "LD X005", "SET S41", "STL S21",
                       "LD X001", "OUT S0", "STL S31", "LD X002", "OUT S0", "STL S41", "LD X003", "OUT S0"});
    ASSERT_TRUE(selection.built);
    EXPECT_EQ(Row(selection.chart, 2), "13 11 15 .");
    EXPECT_EQ(Row(selection.chart, 3), "2:0 2:1 2:2 .");
    EXPECT_EQ(Statements(selection.chart.GetLadderAt(3, 2)->m_lines), (std::vector<std::string>{"LD X004", "TRAN"}));
    // Each leg ends in a jump cell of its own, although all three lead to S0.
    EXPECT_EQ(Row(selection.chart, 7), "3:0 3:0 3:0 .");

    // A jump among the targets makes it a selection whatever the lines.
    LaidOut jump({"STL S0", "LD X000", "SET S21", "OUT S0", "STL S21", "LD X001", "OUT S0"});
    ASSERT_TRUE(jump.built);
    EXPECT_EQ(Row(jump.chart, 2), "13 15 . .");
    // The jump takes the place of a step: it stands in row 4 beside step S21.
    EXPECT_EQ(Row(jump.chart, 4), "1:21 3:0 . .");
}

TEST(IlToSfcConverter, BodiesSplitIntoActionAndCondition)
{
    // One network: all condition, no action.
    LaidOut one({"STL S0", "LD X000", "SET S20", "STL S20", "LD X001", "OUT S0"});
    ASSERT_TRUE(one.built);
    EXPECT_TRUE(one.chart.GetLadderAt(1, 1)->m_lines.empty());
    EXPECT_EQ(Statements(one.chart.GetLadderAt(2, 1)->m_lines), (std::vector<std::string>{"LD X000", "TRAN"}));
    EXPECT_EQ(one.chart.GetLadderAt(2, 1)->m_nSfcCellRole, kSfcRoleCondition);

    // An STL directly followed by its SET: no action, no condition, the
    // transition still drawn; the chart cannot compile, so Convert keeps
    // the section as instruction list.
    const std::vector<std::string> bare{"STL S0", "SET S20", "STL S20", "LD X001", "OUT S0", "RET"};
    // Laying out and converting are checked apart: the grid can be built from these lines, but the
    // full conversion does not keep it as a chart.
    LaidOut empty(bare);
    ASSERT_TRUE(empty.built);
    EXPECT_EQ(Cell(empty.chart, 2, 1), "2:0");
    EXPECT_TRUE(empty.chart.GetLadderAt(1, 1)->m_lines.empty());
    EXPECT_TRUE(empty.chart.GetLadderAt(2, 1)->m_lines.empty());
    Converted kept(bare);
    EXPECT_EQ(kept.Kinds(), "L");
    // Falling back to a plain block must not cost a line: the compile still gives the source.
    EXPECT_EQ(kept.Compiled(), Statements(kept.lines));

    // A leading output comment is not part of the cell's ladder.
    LaidOut commented({"STL S0", "LD X000", "SET S20", "STL S20", "<the lamp", "LD X002", "OUT Y000", "LD X001",
                       "OUT S0"});
    ASSERT_TRUE(commented.built);
    // The step S20 stands in row 4, so its action is there. Its first line has to be the LD, not
    // the comment written before it.
    const IlLines& action = commented.chart.GetLadderAt(4, 1)->m_lines;
    ASSERT_FALSE(action.empty());
    EXPECT_EQ(action.front().text, "LD X002");
    EXPECT_EQ(commented.chart.GetLadderAt(4, 1)->m_nSfcCellRole, kSfcRoleAction);
}

TEST(IlToSfcConverter, SectionsAndPlainBlocks)
{
    // Each row gives a program and the blocks it must become. A section turns into a chart only if
    // compiling that chart gives its lines back, so a missing RET or bodies in another order than
    // the steps are reached leave it plain. Plain lines become a ladder block if they can be
    // drawn, otherwise an instruction list, as with an MPP that has no MPS before it.
    const struct {
        const char* name;
        std::vector<std::string> lines;
        const char* kinds;
    } cases[] = {
        {"empty", {}, "L"},
        {"no initial step", {"STL S20", "LD X000", "OUT Y000", "LD X001", "SET S21", "RET"}, "L"},
        {"no ladder either", {"LD X000", "MPP", "OUT Y000"}, "I"},
        {"plain ladder", {"LD X000", "OUT Y000"}, "L"},
        {"lower case", {"stl s0", "ld x000", "out y000"}, "I"},
        {"tab", {"STL\tS0", "LD X000", "SET S20", "STL S20", "LD X001", "OUT S0", "RET"}, "C"},
        {"SET S0 inside", {"STL S0", "LD X000", "SET S20", "STL S20", "LD X001", "SET S0", "RET"}, "L"},
        {"two sections back to back",
         {"STL S0", "LD X000", "SET S20", "STL S20", "LD X001", "OUT S0", "RET", "STL S1", "LD X002", "SET S30",
          "STL S30", "LD X003", "OUT S1", "RET"},
         "CC"},
        {"two sections with lines between",
         {"STL S0", "LD X000", "SET S20", "STL S20", "LD X001", "OUT S0", "RET", "LD X005", "OUT Y005", "STL S1",
          "LD X002", "SET S30", "STL S30", "LD X003", "OUT S1", "RET"},
         "CLC"},
        {"lines before and after", {"LD M8002", "SET S0", "STL S0", "LD X000", "SET S20", "STL S20", "LD X001",
                                     "OUT S0", "RET", "LD X010", "OUT Y010"},
         "LCL"},
        // The chart would lose the lines between SET S20 and STL S20, or
        // would put RET before OUT Y003: both stay plain.
        {"lines after leaving", {"STL S0", "LD X000", "SET S20", "OUT Y001", "STL S20", "LD X001", "OUT S0", "RET"},
         "L"},
        {"lines after the last jump", {"STL S0", "LD X000", "SET S20", "STL S20", "LD X001", "OUT S0", "OUT Y003",
                                        "RET"},
         "L"},
        {"no RET", {"STL S0", "LD X000", "SET S20", "STL S20", "LD X001", "OUT S0"}, "L"},
        {"step reached later", {"STL S0", "LD X000", "SET S20", "STL S30", "LD X002", "OUT S0", "STL S20",
                                 "LD X001", "SET S30", "RET"},
         "L"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Converted converted(c.lines);
        EXPECT_EQ(converted.Kinds(), c.kinds);
        // The chart writes its statements with single blanks.
        EXPECT_EQ(Normalized(converted.Compiled()), Normalized(Statements(converted.lines)));
    }
    // The empty program is one block without lines.
    Converted empty(std::vector<std::string>{});
    // The count is asserted because the next line reads block 0, which must exist and hold a
    // ladder.
    ASSERT_EQ(empty.unit.m_blocks.size(), 1u);
    EXPECT_TRUE(empty.unit.m_blocks[0].ladder->m_lines.empty());
}

TEST(IlToSfcConverter, CorpusAndGeneratedProgramsComeBackExactly)
{
    for (const auto& program : sfccorpus::Corpus()) {
        SCOPED_TRACE(program.name);
        Converted c(program.lines);
        const std::string kinds = c.Kinds();
        // The expected number of charts is part of each corpus entry, as not every section has to
        // become one. For the generated programs below it is the number of sections.
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 'C'), program.charts) << kinds;
        // The conversion's lines are the unit's compile, line for line.
        const IlLines converted = c.unit.m_lines;
        EXPECT_EQ(c.Compiled(), Statements(c.lines));
        EXPECT_EQ(converted, c.unit.m_lines);
    }
    int32_t index = 0;
    for (const auto& program : sfccorpus::GeneratedProgramsWithSections()) {
        // The index only names the program in a failure message, since the generated ones have no
        // name of their own here.
        SCOPED_TRACE("generated " + std::to_string(index++));
        Converted c(program.lines);
        const std::string kinds = c.Kinds();
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 'C'), program.sections) << kinds;
        const IlLines converted = c.unit.m_lines;
        EXPECT_EQ(c.Compiled(), Statements(c.lines));
        EXPECT_EQ(converted, c.unit.m_lines);
    }
}

// The saved bytes stand for the ladder's whole stored state, so two ladders can be compared
// without going through rungs and cells one by one.
std::vector<uint8_t> BodyOf(const CLadderProgram& ladder)
{
    CByteWriter out;
    ladder.Save(out);
    return out.TakeBytes();
}

// The ladder of every cell of the unit's charts that has lines.
void ForEachCellLadder(CSfcProgram& unit, const std::function<void(CSfcCell&, CLadderProgram&)>& visit)
{
    // Goes through the blocks' own charts, with rows and columns counted from 1 and both ends
    // included. Cells without lines are left out, so a visitor may rely on there being at least
    // one line.
    for (const SfcBlockEntry& entry : unit.m_blocks) {
        if (entry.kind != kSfcBlockChart)
            continue;
        for (int32_t row = 1; row <= entry.chart->GetMaxRowNumber(); ++row)
            for (int32_t column = 1; column <= kSfcMaxColumns; ++column) {
                CSfcCell* cell = entry.chart->GetCell(row, column);
                CLadderProgram* ladder = cell ? cell->GetLadder() : nullptr;
                if (ladder && !ladder->m_lines.empty())
                    visit(*cell, *ladder);
            }
    }
}

// Every cell's ladder as compiling it and drawing it again would leave it.
void ExpectDrawnFromLines(Converted& c)
{
    // Bytes and lines are copied first because the steps below change the ladder in place. The
    // ladder is then compiled, drawn again from the result and compared with the copies. An ASSERT
    // that fails in here ends the visit of this cell only; the other cells are still checked.
    ForEachCellLadder(c.unit, [&](CSfcCell& cell, CLadderProgram& ladder) {
        const std::vector<uint8_t> kept = BodyOf(ladder);
        const IlLines lines = ladder.m_lines;
        ASSERT_EQ(CompileLadderKeepingDisplay(ladder), 1);
        // A transition's lines end in TRAN, but the compile of its rungs may leave it out. It has
        // to be back before the drawing, or the lines would differ from the copy by that one.
        if (cell.GetKind() == kSfcTransition && ladder.m_lines.back().text != "TRAN")
            ladder.m_lines.push_back({1, kIlInstruction, "TRAN", 0});
        ASSERT_TRUE(RedrawLadderFromLines(ladder, c.ladder));
        EXPECT_EQ(kept, BodyOf(ladder)) << cell.GetRow()->m_nRow << "," << cell.m_nColumn;
        EXPECT_EQ(lines, ladder.m_lines) << cell.GetRow()->m_nRow << "," << cell.m_nColumn;
    });
}

// A cell's ladder is drawn from its lines once and kept while its compile
// gives them back: every compile, the first and the later ones, leaves it
// as compiling it and drawing it again would.
TEST(IlToSfcConverter, CompilesLeaveEveryCellAsDrawnAgainFromItsLines)
{
    for (const auto& program : sfccorpus::Corpus()) {
        SCOPED_TRACE(program.name);
        Converted c(program.lines);
        // The first round checks the ladders as the conversion left them, the second those that a
        // compile has already gone over once.
        for (int compile = 0; compile < 2; ++compile) {
            ASSERT_EQ(c.unit.Compile(), 1);
            ExpectDrawnFromLines(c);
        }
    }
}

// A ladder changed after its drawing in a way its compile does not show
// is no longer the drawing: the compile draws it again.
TEST(IlToSfcConverter, AChangeTheLinesDoNotShowStillDrawsTheCellAgain)
{
    // Each change touches something the compiled statements do not contain, so comparing lines
    // alone would miss it. Each one also has to leave the ladder compiling to the same lines.
    const std::vector<std::pair<const char*, std::function<void(CLadderProgram&)>>> changes = {
        {"a record comment", [](CLadderProgram& l) { l.m_rungs.front()->m_cells.front().SetRecordComment("kept?"); }},
        {"a link flag", [](CLadderProgram& l) { l.m_rungs.front()->m_linkFlags.front() ^= 1; }},
        {"the cursor row", [](CLadderProgram& l) { l.m_nCursorRow += 1; }},
        {"the recorded rung width", [](CLadderProgram& l) { l.m_nRungWidth += 1; }},
        {"a box operand's record comment, its length kept",
         [](CLadderProgram& l) {
             // Goes through all rungs, as the box need not be in the first one. Cells without a
             // record comment stay as they are.
             for (const auto& rung : l.m_rungs)
                 for (CLadderCell& cell : rung->m_cells)
                     if (!cell.RecordComment().empty()) {
                         std::string changed = cell.RecordComment();
                         // The last character becomes 9, or 8 if it was 9 already, so the text
                         // always differs while its length stays: "K10" becomes "K19". A check
                         // that compares only lengths would not see it.
                         changed.back() = changed.back() == '9' ? '8' : '9';
                         cell.SetRecordComment(changed);
                     }
         }},
    };
    // Step 0's action holds a box, whose first operand keeps its text as
    // the record comment.
    const std::vector<std::string> lines = {"STL S0", "LD X000", "MOV K10 D0", "LD X001", "SET S20", "STL S20",
                                            "LD X002", "OUT Y000", "LD X003", "OUT S0", "RET"};
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        Converted c(lines);
        ASSERT_EQ(c.Kinds(), "C");
        // The first compile settles the drawings before they are changed, so the second one meets
        // a ladder it could take for unchanged. If it kept that ladder, the stored bytes would
        // differ from a fresh drawing.
        ASSERT_EQ(c.unit.Compile(), 1);
        ForEachCellLadder(c.unit, [&](CSfcCell&, CLadderProgram& ladder) { change(ladder); });
        ASSERT_EQ(c.unit.Compile(), 1);
        ExpectDrawnFromLines(c);
    }
}

TEST(IlToSfcConverter, LaterBranchesReuseTheColumnsOfEarlierOnes)
{
    // Twenty selections one below the other, each of two legs that join
    // again: two columns, not twenty-one.
    std::vector<std::string> lines{"STL S0", "LD X000", "SET S20"};
    // Each round uses three numbers and joins at the fourth, which is the next round's first step.
    // Round one is S20 with legs S21 and S22 joining at S23; after twenty rounds the step is S80,
    // which the closing lines then use.
    int32_t step = 20;
    for (int32_t i = 0; i < 20; ++i, step += 3) {
        const std::string a = std::to_string(step + 1);
        const std::string b = std::to_string(step + 2);
        const std::string joined = std::to_string(step + 3);
        lines.insert(lines.end(), {"STL S" + std::to_string(step), "LD X001", "SET S" + a, "LD X002", "SET S" + b,
                                   "STL S" + a, "LD X003", "SET S" + joined, "STL S" + b, "LD X004",
                                   "SET S" + joined});
    }
    lines.insert(lines.end(), {"STL S" + std::to_string(step), "LD X005", "OUT S0", "RET"});
    Converted c(lines);
    ASSERT_EQ(c.Kinds(), "C");
    // The chart itself is checked for its width, since a layout that gave every branch a fresh
    // column would still compile to the right lines until the grid ran out.
    EXPECT_EQ(c.Chart(0).GetMaxColumn(), 2);
    EXPECT_EQ(c.Compiled(), Statements(c.lines));
}

TEST(IlToSfcConverter, SectionsPastTheGridStayPlain)
{
    // Thousands of steps in one sequence: far past the chart's rows.
    std::vector<std::string> lines{"STL S0", "LD X000", "SET S10"};
    // Every step from S10 to S989 sets the next one, so S990 still needs its own body with the
    // jump back, which follows the loop.
    for (int32_t step = 10; step < 990; ++step)
        for (const std::string& line : {"STL S" + std::to_string(step), std::string("LD X001"),
                                        "SET S" + std::to_string(step + 1)})
            lines.push_back(line);
    lines.insert(lines.end(), {"STL S990", "LD X001", "OUT S0", "RET"});
    Converted tall(lines);
    EXPECT_EQ(tall.Kinds(), "L");
    EXPECT_EQ(tall.Compiled(), Statements(tall.lines));

    // Seventeen legs are one column too many.
    std::vector<std::string> wide{"STL S0", "LD X000"};
    // The SET lines follow each other directly, so this is a parallel divergence of S20 to S36
    // with one column for each leg.
    for (int32_t leg = 0; leg < 17; ++leg)
        wide.push_back("SET S" + std::to_string(20 + leg));
    for (int32_t leg = 0; leg < 17; ++leg)
        wide.insert(wide.end(), {"STL S" + std::to_string(20 + leg), "LD X001", "OUT S0"});
    wide.push_back("RET");
    Converted broad(wide);
    // Only the absence of a chart is asked for; which plain kind the lines become is left open.
    EXPECT_EQ(broad.Kinds().find('C'), std::string::npos);
    EXPECT_EQ(broad.Compiled(), Statements(broad.lines));

    // Many sections: those that would run past the editing chart's last row
    // join the plain lines.
    std::vector<std::string> many;
    // The initial steps repeat from S0 to S9, while the steps S20 to S79 are used once each. Every
    // section is small enough for a chart by itself, so only their sum is too tall.
    for (int32_t s = 0; s < 60; ++s)
        many.insert(many.end(), {"STL S" + std::to_string(s % 10), "LD X000", "SET S" + std::to_string(20 + s),
                                 "STL S" + std::to_string(20 + s), "LD X001", "OUT S" + std::to_string(s % 10),
                                 "RET"});
    Converted full(many);
    EXPECT_TRUE(CSfcProgram::FitsTheGrid(full.unit.m_blocks));
    // The sections are taken from the top, so it is the end of the program that stays plain.
    EXPECT_EQ(full.Kinds().back(), 'L');
    EXPECT_EQ(full.Compiled(), Statements(full.lines));
}

TEST(IlToSfcConverter, BadLinesEndTheConversionWithNothingLost)
{
    // The programs hold an overlong line, a lone first byte of a double-byte character, step
    // numbers too large for the type or far out of the usual range, STL without an operand, and
    // steps that are opened twice.
    const std::vector<std::vector<std::string>> programs = {
        {"STL S0", std::string(1000, 'A'), "SET S20", "STL S20", "LD X001", "OUT S0", "RET"},
        {"STL S0", "LD X000", "SET S20", "STL S20", std::string(1, '\xB0'), "OUT S0", "RET"},
        {"STL S0", "LD X000", "SET S99999999999999999999", "STL S99999999999999999999", "LD X001", "OUT S0", "RET"},
        {"STL S0", "LD X000", "SET S5000", "STL S5000", "LD X001", "OUT S0", "RET"},
        {"STL", "STL S0", "STL", "SET S20", "RET"},
        {"STL S0", "STL S0", "SET S20", "STL S20", "STL S20", "RST S20"},
        {"STL S0", "LD X000", "SET S20", "SET S21", "STL S20", "STL S20", "LD X001", "SET S30", "RET"},
    };
    for (const auto& program : programs) {
        Converted c(program);
        // Which blocks come out is not fixed and only appears in the failure message. What counts
        // is that the conversion succeeds and the compile returns every line.
        EXPECT_EQ(c.Compiled(), Statements(c.lines)) << c.Kinds();
    }
}
