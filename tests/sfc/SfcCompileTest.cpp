// The chart compile to step-ladder statements and its error records, and
// the unit's compile around it.

#include <gtest/gtest.h>

#include <random>

#include "SfcTestKit.h"
#include "tests/ladder/LadderDiagram.h"

using namespace sfctest;

namespace {

using Strings = std::vector<std::string>;

// Lets the tests pass the whole unit. Inside this namespace the name hides the kit's function of
// the same name, so the call to it has to be qualified. The default ends the sequence with a jump;
// kSfcEnd ends it with an end instead.
void PutSequence(SfcUnit& sfc, int32_t last = kSfcJump) { sfctest::PutSequence(sfc.Chart(), last); }

// What a failed compile leaves on the chart, in the order the expectations write it: {2, 5, 1} is
// code 2 at row 5, column 1. The defaulted equality compares all three, so a right code at the
// wrong cell still fails a test.
struct ErrorRecord {
    int32_t code, row, column;
    bool operator==(const ErrorRecord&) const = default;
};

// gtest finds this through the argument's namespace and prints a mismatch as "2@5,1" instead of
// raw bytes.
void PrintTo(const ErrorRecord& e, std::ostream* out) { *out << e.code << "@" << e.row << "," << e.column; }

ErrorRecord ErrorOf(const CSfcChart& chart) { return {chart.m_nErrorCode, chart.m_nErrorRow, chart.m_nErrorColumn}; }

// An outer structure from row 3 to row 10 over columns 1 and 2, and one of
// the other family from (5, 2) to a merge at row 12 that starts in column 1:
// selection outside and parallel inside, or the other way round.
void PutCrossing(SfcUnit& s, bool parallelOutside)
{
    // The flag swaps the two families and leaves every position as it is, so both crossings have
    // the same geometry and differ only in which family is outside.
    const int32_t outerLeft = parallelOutside ? kSfcParLeft : kSfcSelLeft;
    const int32_t innerLeft = parallelOutside ? kSfcSelLeft : kSfcParLeft;
    s.Put(1, 1, kSfcInitialStep, "0");
    s.Put(2, 1, kSfcVertical);
    s.Put(3, 1, outerLeft);
    s.Put(3, 2, parallelOutside ? kSfcParBranchRight : kSfcSelBranchRight);
    s.Put(5, 2, innerLeft);
    s.Put(5, 3, parallelOutside ? kSfcSelBranchRight : kSfcParBranchRight);
    // The left piece of a merge has the same kind as the left piece of a divergence. Only the
    // kSfcMergePiece argument tells this row from row 3.
    s.Put(10, 1, outerLeft, {}, {}, kSfcMergePiece);
    s.Put(10, 2, parallelOutside ? kSfcParMergeRight : kSfcSelMergeRight, {}, {}, kSfcMergePiece);
    // The inner structure opened at column 2 but closes from column 1, left of where it began and
    // below the outer merge at row 10. That is the crossing; column 2 needs a line piece to carry
    // the merge across to column 3.
    s.Put(12, 1, innerLeft, {}, {}, kSfcMergePiece);
    s.Put(12, 2, parallelOutside ? kSfcSelLine : kSfcParLine, {}, {}, kSfcMergePiece);
    s.Put(12, 3, parallelOutside ? kSfcSelMergeRight : kSfcParMergeRight, {}, {}, kSfcMergePiece);
    for (int32_t row = 4; row <= 11; ++row) {
        for (int32_t column = 1; column <= 3; ++column) {
            // Cells already placed are kept, so this only fills the gaps between the structure
            // lines. Column 3 begins with the inner branch at row 5: (4, 3) stays empty, and rows
            // 6 to 11 get verticals down to the merge at row 12.
            if (!s.Chart().GetCell(row, column) && (column != 3 || row > 5))
                s.Put(row, column, kSfcVertical);
        }
    }
    s.Put(13, 1, kSfcJump, "0");
}

} // namespace

TEST(SfcCompile, ASequenceCompilesToStepLadder)
{
    SfcUnit sfc;
    PutSequence(sfc);
    ASSERT_EQ(sfc.unit.Compile(), 1) << ErrorOf(sfc.Chart()).code;
    // The TRAN of each condition does not appear here; the entry into the next step stands in its
    // place. The first condition gives LD X000, SET S20, while the jump back to step 0 gives OUT
    // S0.
    EXPECT_EQ(Texts(sfc.unit.m_lines), (Strings{"STL S0", "OUT Y000", "LD X000", "SET S20", "STL S20", "OUT Y001",
                                                 "LD X001", "OUT S0", "RET"}));
    for (const IlLine& line : sfc.unit.m_lines) {
        EXPECT_EQ(line.kind, kIlInstruction);
        EXPECT_GT(line.steps, 0) << line.text;
    }
    // The cells know their lines; the jump's are those of its OUT.
    EXPECT_EQ(sfc.Chart().GetCell(1, 1)->m_nFirstLine, 0);
    EXPECT_EQ(sfc.Chart().GetCell(1, 1)->m_nLastLine, 1);
    EXPECT_EQ(sfc.Chart().GetCell(7, 1)->m_nFirstLine, 7);
    EXPECT_EQ(sfc.Chart().GetCell(7, 1)->m_nLastLine, 7);
    // The conditions keep their TRAN and their drawing.
    const CLadderProgram* condition = sfc.Chart().GetLadderAt(2, 1);
    // The compile replaces TRAN in the unit's lines only. The cell's own program must keep it,
    // since the next compile reads the condition again.
    EXPECT_EQ(Texts(condition->m_lines), (Strings{"LD X000", "TRAN"}));
    EXPECT_GE(condition->m_rungs.size(), 2u);

    // Compiled again, the same; "RET" is never doubled.
    ASSERT_EQ(sfc.unit.Compile(), 1);
    // Nine lines as before: a compile replaces the unit's lines and does not append to them.
    EXPECT_EQ(sfc.unit.m_lines.size(), 9u);

    SfcUnit end;
    PutSequence(end, kSfcEnd);
    ASSERT_EQ(end.unit.Compile(), 1);
    // Index 7 is where the jump put "OUT S0"; an end resets the step it leaves, S20, at the same
    // place.
    EXPECT_EQ(Texts(end.unit.m_lines)[7], "RST S20");
}

// One condition opens both legs, and one condition below the merge waits for both. The steps and
// conditions use different numbers, so the expected list shows the order in which the legs are
// walked.
TEST(SfcCompile, AParallelConvergenceEntersEveryLegAgain)
{
    SfcUnit sfc;
    sfc.Put(1, 1, kSfcInitialStep, "0");
    sfc.Put(2, 1, kSfcTransition, "0", {"LD X000", "TRAN"});
    sfc.Put(3, 1, kSfcParLeft, {}, {}, kSfcBranchPiece);
    sfc.Put(3, 2, kSfcParBranchRight);
    sfc.Put(4, 1, kSfcStep, "30", {"OUT Y030"});
    sfc.Put(4, 2, kSfcStep, "40", {"OUT Y040"});
    sfc.Put(5, 1, kSfcVertical);
    sfc.Put(5, 2, kSfcVertical);
    sfc.Put(6, 1, kSfcParLeft, {}, {}, kSfcMergePiece);
    sfc.Put(6, 2, kSfcParMergeRight, {}, {}, kSfcMergePiece);
    sfc.Put(7, 1, kSfcVertical);
    sfc.Put(8, 1, kSfcTransition, "1", {"LD X001", "TRAN"});
    sfc.Put(9, 1, kSfcVertical);
    sfc.Put(10, 1, kSfcStep, "50");
    sfc.Put(11, 1, kSfcTransition, "2", {"LD X002", "TRAN"});
    sfc.Put(12, 1, kSfcVertical);
    sfc.Put(13, 1, kSfcJump, "0");
    ASSERT_EQ(sfc.unit.Compile(), 1) << ErrorOf(sfc.Chart()).code;
    // LD X000 is followed by a SET for each leg, then the legs come out left to right. Before LD
    // X001 the list repeats STL S30 and STL S40 together: consecutive STL contacts are in series,
    // so S50 is set only while both steps are active. Step 50 has no action, so its STL is
    // followed directly by LD X002.
    EXPECT_EQ(Texts(sfc.unit.m_lines),
              (Strings{"STL S0", "LD X000", "SET S30", "SET S40", "STL S30", "OUT Y030", "STL S40", "OUT Y040",
                       "STL S30", "STL S40", "LD X001", "SET S50", "STL S50", "LD X002", "OUT S0", "RET"}));
}

// Neither leg reaches a merge, so there is nothing to continue with below the divergence. The walk
// has to finish each leg at its own jump or end and then close the program once.
TEST(SfcCompile, ASelectionDivergenceOfJumpsEndsTheWalk)
{
    SfcUnit sfc;
    sfc.Put(1, 1, kSfcInitialStep, "0");
    sfc.Put(2, 1, kSfcSelLeft);
    sfc.Put(2, 2, kSfcSelBranchRight);
    sfc.Put(3, 1, kSfcTransition, "0", {"LD X000", "TRAN"});
    sfc.Put(3, 2, kSfcTransition, "1", {"LD X001", "TRAN"});
    sfc.Put(4, 1, kSfcJump, "0");
    sfc.Put(4, 2, kSfcEnd, "0");
    ASSERT_EQ(sfc.unit.Compile(), 1) << ErrorOf(sfc.Chart()).code;
    // Each condition is followed at once by its own exit, left leg first, and a single RET closes
    // both. The jump names the step it leaves, and is still written as OUT S0.
    EXPECT_EQ(Texts(sfc.unit.m_lines), (Strings{"STL S0", "LD X000", "OUT S0", "LD X001", "RST S0", "RET"}));
}

TEST(SfcCompile, StructuralFailuresLeaveTheirRecord)
{
    // Each case builds a chart in a fresh unit and names the exact record expected. The position
    // matters as much as the code, since several cases share code 2.
    const struct {
        const char* name;
        std::function<void(SfcUnit&)> build;
        ErrorRecord error;
    } cases[] = {
        {"InitialStepAlone", [](SfcUnit& s) { s.Put(1, 1, kSfcInitialStep, "0"); }, {2, 2, 1}},
        {"NoInitialStepFirst", [](SfcUnit& s) { s.Put(1, 1, kSfcStep, "20"); }, {2, 1, 1}},
        {"OneRungTransition",
         [](SfcUnit& s) {
             PutSequence(s);
             // Replaces the second condition with a newly attached ladder program. The rest of the
             // sequence stays good, so the error must point at this transition.
             s.Chart().GetCell(5, 1)->AttachNew(kSfcProgramLadder);
         },
         {2, 5, 1}},
        {"StepRightBelow",
         [](SfcUnit& s) {
             s.Put(1, 1, kSfcInitialStep, "0");
             // No transition lies between the two steps. The record names the lower one, the cell
             // found where a transition was needed.
             s.Put(2, 1, kSfcStep, "20");
             s.Put(3, 1, kSfcTransition, "0", {"LD X000", "TRAN"});
             s.Put(4, 1, kSfcJump, "0");
         },
         {2, 2, 1}},
        {"UnpairedMerge",
         [](SfcUnit& s) {
             s.Put(1, 1, kSfcInitialStep, "0");
             s.Put(2, 1, kSfcTransition, "0", {"LD X000", "TRAN"});
             // No selection was opened above, so this merge has no partner. The compile still
             // returns 0, but all three fields of the record are -1 and no cell is named.
             s.Put(3, 1, kSfcSelLeft, {}, {}, kSfcMergePiece);
             s.Put(3, 2, kSfcSelMergeRight, {}, {}, kSfcMergePiece);
             s.Put(4, 1, kSfcJump, "0");
         },
         {-1, -1, -1}},
        {"TransitionBeforeSelectionBranch",
         [](SfcUnit& s) {
             s.Put(1, 1, kSfcInitialStep, "0");
             s.Put(2, 1, kSfcTransition, "0", {"LD X000", "TRAN"});
             // A selection has its conditions below the line, one in each leg, as in the jumps
             // test above. Here the condition stands above it, and the record names the left piece
             // of the line.
             s.Put(3, 1, kSfcSelLeft);
             s.Put(3, 2, kSfcSelBranchRight);
             s.Put(4, 1, kSfcJump, "0");
             s.Put(4, 2, kSfcJump, "0");
         },
         {2, 3, 1}},
        // A leg of the merge has no step: the search up its column meets the branch.
        {"MergeLegWithoutStep",
         [](SfcUnit& s) {
             s.Put(1, 1, kSfcInitialStep, "0");
             s.Put(2, 1, kSfcTransition, "0", {"LD X000", "TRAN"});
             s.Put(3, 1, kSfcSelLeft);
             s.Put(3, 2, kSfcSelBranchRight);
             s.Put(4, 1, kSfcTransition, "1", {"LD X001", "TRAN"});
             s.Put(4, 2, kSfcTransition, "2", {"LD X002", "TRAN"});
             s.Put(5, 1, kSfcStep, "20");
             // The vertical stands where the left leg has step 20. From the merge at (7, 2) the
             // way up passes rows 6, 5 and 4 without a step and reaches the branch piece at (3,
             // 2), the cell in the record.
             s.Put(5, 2, kSfcVertical);
             s.Put(6, 1, kSfcTransition, "3", {"LD X003", "TRAN"});
             s.Put(6, 2, kSfcTransition, "4", {"LD X004", "TRAN"});
             s.Put(7, 1, kSfcSelLeft, {}, {}, kSfcMergePiece);
             s.Put(7, 2, kSfcSelMergeRight, {}, {}, kSfcMergePiece);
             s.Put(8, 1, kSfcJump, "0");
         },
         {3, 3, 2}},
        // A parallel structure starting in a selection's right leg ends
        // outside the selection, further left.
        {"ParallelLeavesTheSelection", [](SfcUnit& s) { PutCrossing(s, false); }, {9, 5, 2}},
        {"SelectionLeavesTheParallel", [](SfcUnit& s) { PutCrossing(s, true); }, {12, 5, 2}},
        // The second leg of a selection divergence has no transition.
        {"SelectionLegWithoutTransition",
         [](SfcUnit& s) {
             s.Put(1, 1, kSfcInitialStep, "0");
             s.Put(2, 1, kSfcSelLeft);
             s.Put(2, 2, kSfcSelBranchRight);
             s.Put(3, 1, kSfcTransition, "0", {"LD X000", "TRAN"});
             // The left leg is complete, so only this vertical can fail the chart. The record
             // names it, not the divergence above.
             s.Put(3, 2, kSfcVertical);
             s.Put(4, 1, kSfcJump, "0");
             s.Put(4, 2, kSfcJump, "0");
         },
         {13, 3, 2}},
        // A leg of a selection leads to an initial step.
        {"LegToAnInitialStep",
         [](SfcUnit& s) {
             s.Put(1, 1, kSfcInitialStep, "0");
             s.Put(2, 1, kSfcSelLeft);
             s.Put(2, 2, kSfcSelBranchRight);
             s.Put(3, 1, kSfcTransition, "0", {"LD X000", "TRAN"});
             s.Put(3, 2, kSfcTransition, "1", {"LD X001", "TRAN"});
             s.Put(4, 1, kSfcJump, "0");
             // The condition above it is valid, so the error falls on the initial step at row 4
             // and not on the transition at row 3.
             s.Put(4, 2, kSfcInitialStep, "1");
             s.Put(5, 2, kSfcTransition, "2", {"LD X002", "TRAN"});
             s.Put(6, 2, kSfcJump, "0");
         },
         {13, 4, 2}},
        // A step whose action does not compile fails the chart at its cell.
        {"ActionDoesNotCompile",
         [](SfcUnit& s) {
             PutSequence(s);
             // The steps and transitions around it are those of the good sequence. Code 1
             // therefore comes from the ladder in the cell, unlike the structural codes of the
             // other cases.
             s.Chart().GetCell(4, 1)->AdoptLadder(laddertest::MakeDiagram({"X000 X001"}, 1));
         },
         {1, 4, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SfcUnit sfc;
        c.build(sfc);
        // A known line is put in first. With an empty list, a failed compile that cleared the
        // unit's lines would look the same as one that kept them.
        sfc.unit.m_lines = Lines({"LD X007"});
        EXPECT_EQ(sfc.unit.Compile(), 0);
        EXPECT_EQ(ErrorOf(sfc.Chart()), c.error);
        // The unit keeps the lines of its last good compile.
        EXPECT_EQ(Texts(sfc.unit.m_lines), Strings{"LD X007"});
    }
}

TEST(SfcCompile, BlocksJoinTheirLinesAndAnEmptyUnitHasNone)
{
    // With no cells there is no chart to close, so the compile succeeds without even a RET.
    SfcUnit empty;
    EXPECT_EQ(empty.unit.Compile(), 1);
    EXPECT_TRUE(empty.unit.m_lines.empty());

    SfcUnit sfc;
    CSfcCell* il = sfc.Chart().PutCell(kSfcIlBlock, kSfcBranchPiece, "", "", 1, 1);
    il->SetKind(kSfcIlBlock);
    il->GetIl()->m_lines = Lines({"LD X010", "OUT Y010"});
    // The chart starts at row 4, below the block: an initial step need not be in row 1.
    sfc.Put(4, 1, kSfcInitialStep, "1");
    sfc.Put(5, 1, kSfcTransition, "0", {"LD X000", "TRAN"});
    sfc.Put(6, 1, kSfcVertical);
    sfc.Put(7, 1, kSfcJump, "1");
    CSfcCell* ladder = sfc.Put(10, 1, kSfcLadderBlock);
    DrawLadder(*ladder->GetLadder(), {"LD X011", "OUT Y011"});
    ASSERT_EQ(sfc.unit.Compile(), 1);
    // The parts follow one another by row: the instruction list at row 1, the chart at row 4, the
    // ladder at row 10. RET comes directly after the chart's lines, ahead of the ladder block, and
    // not at the end of the unit.
    EXPECT_EQ(Texts(sfc.unit.m_lines),
              (Strings{"LD X010", "OUT Y010", "STL S1", "LD X000", "OUT S1", "RET", "LD X011", "OUT Y011"}));

    // A ladder block that does not compile fails the unit.
    ladder->AdoptLadder(laddertest::MakeDiagram({"X000 X001"}));
    EXPECT_EQ(sfc.unit.Compile(), 0);
    // The eight joined lines of the good compile are still there, although the instruction list
    // and the chart could have compiled again.
    EXPECT_EQ(sfc.unit.m_lines.size(), 8u);
}

// A cell no walk reaches would drop its statements from the program: the
// compile fails at it and the unit keeps the lines it had.
TEST(SfcCompile, ACellNoWalkReachesFailsTheCompileAtIt)
{
    struct Case {
        int32_t row, column, kind;
        const char* number;
    };
    // Each cell is added to a sequence that compiles in column 1, so the added cell alone decides
    // the result.
    const Case cases[] = {
        {4, 3, kSfcStep, "30"},          // beside the sequence, in a column no leg runs down
        {10, 1, kSfcStep, "40"},         // below the jump that ends column 1
        {5, 2, kSfcTransition, "7"},     // a condition beside the one the walk takes
        {4, 2, kSfcInitialStep, "5"},    // right of a step: it opens no chart of its own
        {7, 3, kSfcEnd, "20"},           // an end nothing leads to
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        SfcUnit sfc;
        PutSequence(sfc);
        // This compile must succeed first. It proves the sequence good and fills the lines that
        // the failed compile has to keep.
        ASSERT_EQ(sfc.unit.Compile(), 1);
        const Strings before = Texts(sfc.unit.m_lines);
        // A transition gets a condition ending in TRAN, the other kinds an output, so that the
        // extra cell is not refused merely for a program of the wrong form.
        sfc.Put(c.row, c.column, c.kind, c.number, c.kind == kSfcTransition ? Strings{"LD X007", "TRAN"}
                                                                            : Strings{"OUT Y007"});
        EXPECT_EQ(sfc.unit.Compile(), 0);
        EXPECT_EQ(ErrorOf(sfc.Chart()), (ErrorRecord{2, c.row, c.column}));
        EXPECT_EQ(Texts(sfc.unit.m_lines), before);
    }
}

TEST(SfcCompile, CheckStructureLooksAtTheLinesOnly)
{
    SfcUnit sfc;
    // An empty chart passes, as an empty unit compiles.
    EXPECT_EQ(sfc.Chart().CheckStructure(), 1);
    sfc.Put(1, 1, kSfcInitialStep, "0");
    sfc.Put(2, 1, kSfcSelLeft);
    sfc.Put(2, 2, kSfcSelLine);
    // The divergence has a left piece and a line piece but no right end yet, so the check returns
    // 0.
    EXPECT_EQ(sfc.Chart().CheckStructure(), 0);
    sfc.Put(2, 3, kSfcSelBranchRight);
    // The right piece at column 3 completes the line. The chart passes here without any transition
    // or step below it, which a compile would not accept.
    EXPECT_EQ(sfc.Chart().CheckStructure(), 1);
    sfc.Put(5, 1, kSfcSelLeft, {}, {}, kSfcMergePiece);
    sfc.Put(5, 2, kSfcSelMergeRight, {}, {}, kSfcMergePiece);
    // This merge runs over columns 1 and 2, while the open divergence runs over columns 1 to 3.
    EXPECT_EQ(sfc.Chart().CheckStructure(), 0);
}

// Charts of random cells end with 0 or 1 in bounded time.
TEST(SfcCompile, RandomChartsEnd)
{
    // The seed is fixed and the standard defines this generator's sequence, so each run builds the
    // same charts and a failing round can be repeated.
    std::mt19937 random(49);
    const int32_t kinds[] = {0, 1, 2, 3, 4, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    for (int round = 0; round < 300; ++round) {
        SfcUnit sfc;
        const int32_t rows = 1 + static_cast<int32_t>(random() % 30);
        const int32_t columns = 1 + static_cast<int32_t>(random() % 6);
        for (int32_t row = 1; row <= rows; ++row) {
            for (int32_t column = 1; column <= columns; ++column) {
                // Leaves about a quarter of the cells empty, so the columns have gaps as well as
                // misplaced pieces.
                if (random() % 4 == 0)
                    continue;
                const int32_t kind = kinds[random() % std::size(kinds)];
                // Only 40 numbers are possible, so larger charts also contain duplicate numbers
                // and jumps to steps that do not exist.
                const std::string number = std::to_string(random() % 40);
                CSfcCell* cell = sfc.Put(row, column, kind, number, {}, random() % 2 ? kSfcMergePiece : kSfcBranchPiece);
                // Gives each condition a usable ladder, so that a chart is not refused for an
                // empty transition before its structure has been walked.
                if (kind == kSfcTransition)
                    DrawLadder(*cell->GetLadder(), {"LD X000", "TRAN"});
            }
        }
        // Placed after the loops so that no random cell can replace it. Without it most charts
        // would fail at their first cell and the walk would hardly be tried.
        sfc.Put(1, 1, kSfcInitialStep, "0");
        // Either result is right for a random chart. What is tested is that the call returns: a
        // walk going round in a circle would show as a test that never ends.
        const int32_t compiled = sfc.Chart().Compile();
        EXPECT_TRUE(compiled == 0 || compiled == 1);
        // Runs on the same chart whether or not it compiled, so the line check also meets charts
        // that a compile has given up on.
        const int32_t checked = sfc.Chart().CheckStructure();
        EXPECT_TRUE(checked == 0 || checked == 1);
    }
}
