/*
 * Tests the rules for constructs that must be paired or nested, which are FOR/NEXT loops, MC/MCR
 * levels and STL/RET steps, and for labels and the jumps between them. A table row holds a name, a
 * short program and the errors expected from one rule run alone. An error is a pair of code and
 * zero-based line, listed in the order of reporting, and comment lines count as lines. One code
 * can come from several rules, as 10 does here.
 */
#include "tests/program/BooleanCheckerTest.h"

#include <gtest/gtest.h>

namespace {

using namespace checker_test;

TEST(CheckForNext, PairsLoops)
{
    ExpectRule(&CBooleanChecker::CheckForNext, {
        {"closed loop", {"FOR K3", "LD X000", "NEXT"}, {}},
        {"NEXT without FOR", {"LD X000", "NEXT"}, {{13, 1}}},
        {"open loops, innermost first", {"FOR K1", "FOR K2", "LD X000"}, {{13, 1}, {13, 0}}},
        {"comment lines keep their place",
         {"; a", "; b", "; c", "; d", "LD X000", "FOR K1"}, {{13, 5}}},
        {"jump inside the loop", {"FOR K3", "CJ P1", "INC D0", "P1", "NEXT"}, {}},
        {"search starts at the outer FOR",
         {"FOR K1", "FOR K2", "NEXT", "CJ P1", "P1", "NEXT"}, {{10, 3}}},
        {"jump back out of the loop", {"P1", "FOR K2", "CJ P1", "NEXT"}, {{10, 2}}},
        {"jump out of the loop", {"FOR K2", "CJ P1", "NEXT", "P1"}, {{10, 1}}},
        {"jump in an unclosed loop to no label", {"FOR K2", "CJ P1"}, {{13, 0}}},
        {"jump outside any loop", {"CJ P1", "FOR K2", "NEXT", "P1"}, {}},
    });
}

TEST(CheckForNext, ReportsBlocksInsideALoop)
{
    EXPECT_EQ(RunRule(&CBooleanChecker::CheckForNext,
                      {"CALL P7", "FOR K1", "STL S0", "RET", "MC N0 M0", "MCR N0", "IRET",
                       "FEND", "END", "SRET", "I0", "P7", "P8", "EI", "NEXT",
                       "STL S1", "RET", "P7", "FEND"}),
              (Errors{{13, 2}, {13, 3}, {13, 4}, {13, 5}, {13, 6}, {13, 7}, {13, 8}, {13, 9},
                      {13, 10}, {13, 11}}));
}

TEST(CheckForNext, NestsSixteenLoopsAtMost)
{
    // The seventeenth FOR is not pushed, so the seventeenth NEXT has none.
    const Program program = Join({Repeat("FOR K1", 17), Repeat("NEXT", 17)});
    EXPECT_EQ(RunRule(&CBooleanChecker::CheckForNext, program), (Errors{{13, 16}, {13, 33}}));
    EXPECT_EQ(RunRule(&CBooleanChecker::CheckForNext,
                      Join({Repeat("FOR K1", 16), Repeat("NEXT", 16)})),
              Errors{});
}

TEST(CheckMasterControl, NestsLevelsInOrder)
{
    ExpectRule(&CBooleanChecker::CheckMasterControl, {
        {"one block", {"LD X000", "MC N0 M100", "LD X001", "OUT Y000", "MCR N0"}, {}},
        {"MCR N0 closes every level", {"MC N0 M0", "MC N1 M1", "MCR N0", "MC N0 M2", "MCR N0"},
         {}},
        {"inner level closed alone", {"MC N0 M0", "MC N1 M1", "MCR N1", "MCR N0"}, {}},
        {"first MC not at N0", {"MC N1 M0", "MCR N1"}, {{11, 0}}},
        {"skipped level ends the rule", {"MC N0 M0", "MC N2 M1", "MCR N9", "END"}, {{10, 1}}},
        {"MCR above the open level", {"MC N0 M0", "MCR N1"}, {{10, 1}}},
        {"MCR with nothing open", {"LD X000", "MCR N0", "MCR N0"}, {{11, 1}}},
        {"eight levels", {"MC N0 M0", "MC N1 M0", "MC N2 M0", "MC N3 M0", "MC N4 M0",
                          "MC N5 M0", "MC N6 M0", "MC N7 M0", "MCR N0"}, {}},
        {"a ninth level", {"MC N0 M0", "MC N1 M0", "MC N2 M0", "MC N3 M0", "MC N4 M0",
                           "MC N5 M0", "MC N6 M0", "MC N7 M0", "MC N8 M0"}, {{10, 8}}},
        {"left open, reported at the innermost", {"MC N0 M0", "; x", "MC N1 M1"}, {{11, 2}}},
        {"FEND inside a block ends the rule", {"MC N0 M0", "FEND", "END"}, {{11, 1}}},
        {"END inside a block", {"MC N0 M0", "END"}, {{11, 1}}},
        {"routine boundaries inside a block",
         {"CALL P3", "MC N0 M0", "P3", "SRET"}, {{11, 2}}},
        {"interrupt label inside a block", {"MC N0 M0", "I0", "IRET"}, {{11, 1}}},
        {"SRET inside a block", {"MC N0 M0", "SRET"}, {{11, 1}}},
        {"jump out of the block goes on",
         {"MC N0 M0", "CJ P1", "MCR N0", "P1", "MC N0 M0", "MC N1 M1"}, {{10, 1}, {11, 5}}},
        {"jump inside the block", {"MC N0 M0", "CJ P1", "P1", "MCR N0"}, {}},
    });
}

TEST(CheckStepLadder, PairsStepsWithRet)
{
    ExpectRule(&CBooleanChecker::CheckStepLadder, {
        {"closed steps", {"STL S0", "OUT Y000", "STL S1", "OUT Y001", "RET"}, {}},
        {"last step never closed", {"STL S0", "OUT Y000"}, {{10, 0}}},
        {"closed, later step open", {"STL S0", "RET", "LD X0", "STL S1", "OUT Y0"}, {{10, 3}}},
        {"RET without STL", {"LD X000", "RET"}, {{14, 1}}},
        {"jump inside a step block", {"STL S0", "OUT Y000", "CJ P2", "RET", "P2"}, {{10, 2}}},
        {"jump label inside a step block", {"CJ P2", "STL S0", "P2", "RET"}, {{10, 2}}},
        {"blocks that may not stand in a step",
         {"CALL P4", "STL S0", "MC N0 M0", "MCR N0", "I0", "IRET", "FEND", "END", "P4", "SRET",
          "RET"},
         {{14, 2}, {14, 3}, {14, 4}, {14, 5}, {14, 6}, {14, 7}, {14, 8}, {14, 9}}},
        {"a P label nobody calls or jumps to", {"STL S0", "P4", "RET"}, {}},
        {"a line inside several steps, once", {"STL S0", "MC N0 M0", "STL S1", "STL S2", "RET"},
         {{14, 1}}},
    });
}

TEST(CheckStepLadder, LimitsRunsAndTheStepsOneRetCloses)
{
    ExpectRule(&CBooleanChecker::CheckStepLadder, {
        {"nine in a row", Join({Repeat("STL S0", 9), {"RET"}}), {{14, 8}}},
        {"eight in a row", Join({Repeat("STL S0", 8), {"RET"}}), {}},
        {"a run broken by another statement",
         Join({Repeat("STL S0", 5), {"OUT Y000"}, Repeat("STL S1", 5), {"RET"}}), {}},
        {"comments do not break a run",
         Join({Repeat("STL S0", 5), {"; note"}, Repeat("STL S1", 4), {"RET"}}), {{14, 9}}},
        // RET closes eight steps; the first, with its MC, waits for the next RET.
        {"ninth step waits for a later RET",
         Join({{"STL S0", "MC N0 M0"}, Repeat("STL S1", 8), {"RET"}}), {}},
        {"and the later RET examines it",
         Join({{"STL S0", "MC N0 M0"}, Repeat("STL S1", 8), {"RET", "RET"}}), {{14, 1}}},
    });
}

TEST(CheckLabels, DefinesEachLabelOnceAndFindsEveryTarget)
{
    // The first definition stands and each later one is reported, while a missing target is
    // reported at the jump or call. P63 needs no definition and may be repeated, also when written
    // P063.
    ExpectRule(&CBooleanChecker::CheckLabels, {
        {"forward and backward", {"P1", "CJ P1", "CJP P2", "CALL P3", "P2", "P3"}, {}},
        {"defined twice", {"P5", "LD X0", "P5", "P5"}, {{21, 2}, {21, 3}}},
        {"target not defined", {"CJ P9", "CALLP P8", "P1"}, {{21, 0}, {21, 1}}},
        {"P63 is the end of the program", {"CJ P63", "CJP P063", "P63", "P63"}, {}},
        {"a lone P is a label", {"P", "P"}, {{21, 1}}},
        {"an indexed operand names its label", {"CJ P7Z", "P7"}, {}},
        {"interrupt labels are not jump targets", {"CALL I0", "I0"}, {{21, 0}}},
        {"a label in a comment is none", {"CJ P4", "; P4"}, {{21, 0}}},
    });
}

TEST(CheckJumpSpans, FindsWhatAJumpMayNotCross)
{
    ExpectRule(&CBooleanChecker::CheckJumpSpans, {
        {"END crossed, FEND allowed", {"CJ P3", "FEND", "END", "P3"}, {{12, 2}}},
        {"loop closing beyond the label", {"CJ P3", "FOR K1", "P3", "NEXT"}, {{10, 1}}},
        {"loop closing inside", {"CJ P3", "FOR K1", "NEXT", "P3"}, {}},
        {"nested loops closing inside",
         {"CJ P3", "FOR K1", "FOR K2", "NEXT", "NEXT", "P3"}, {}},
        {"backward jump over an open loop", {"P3", "FOR K1", "CJ P3", "NEXT"}, {{10, 1}}},
        {"block closing beyond the label", {"CJ P3", "MC N0 M0", "P3", "MCR N0"}, {{10, 1}}},
        {"block closing inside", {"CJ P3", "MC N0 M0", "MCR N0", "P3"}, {}},
        {"step without RET", {"CJ P3", "STL S0", "P3", "RET"}, {{10, 1}}},
        {"step with RET", {"CJ P3", "STL S0", "RET", "P3"}, {}},
        {"routines crossed",
         {"CALL P5", "CJ P3", "P5", "SRET", "I10", "IRET", "P3"},
         {{10, 2}, {10, 3}, {10, 4}, {10, 5}}},
        {"the first label of that name",
         {"CJ P3", "P3", "END", "P3"}, {}},
        {"jump to no label", {"CJ P3", "END"}, {}},
        {"comments crossed", {"CJ P3", "; END", "P3"}, {}},
    });
}

TEST(CheckJumpSpans, PairsClosersAfreshForEachJump)
{
    ExpectRule(&CBooleanChecker::CheckJumpSpans, {
        {"two jumps over one loop", {"CJ P1", "CJ P2", "FOR K1", "NEXT", "P1", "P2"}, {}},
        {"one label, two jumps", {"CJ P1", "CJP P1", "MC N0 M0", "MCR N0", "P1"}, {}},
        {"loops in a row", {"CJ P1", "FOR K1", "NEXT", "FOR K2", "NEXT", "P1"}, {}},
        // The FORs take the NEXTs in order, so the inner one is left without.
        {"inner loop closed, outer not",
         {"CJ P1", "FOR K1", "FOR K2", "NEXT", "P1", "NEXT"}, {{10, 2}}},
    });
}

} // namespace
