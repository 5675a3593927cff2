#include "tests/program/BooleanCheckerTest.h"

#include <gtest/gtest.h>

namespace {

using namespace checker_test;

// Both placement rules, as CheckAll runs them: a pair they both find stands once.
Errors RunPlacement(const Program& program)
{
    // The FEND rule runs first, so its errors lead the expected lists.
    return RunRules({&CBooleanChecker::CheckFendPlacement, &CBooleanChecker::CheckEndPlacement},
                    program);
}

TEST(CheckRoutineEnds, EveryRoutineHasItsEnd)
{
    // The search runs forward from the label, so an earlier IRET does not help, while two labels
    // may share a later one.
    ExpectRule(&CBooleanChecker::CheckInterruptEnds, {
        {"closed", {"FEND", "I001", "IRET", "END"}, {}},
        {"no IRET after it", {"IRET", "FEND", "I001", "LD X0", "END"}, {{25, 2}}},
        {"one IRET for two labels", {"I0", "I100", "IRET"}, {}},
        {"out of range is no label", {"I900", "END"}, {}},
    });
    ExpectRule(&CBooleanChecker::CheckSubroutineEnds, {
        {"closed", {"CALL P10", "FEND", "P10", "SRET", "END"}, {}},
        {"no SRET after it", {"CALL P10", "SRET", "FEND", "P10", "END"}, {{24, 3}}},
        {"a P label no CALL names", {"CJ P10", "P10", "END"}, {}},
        {"an indexed call names its label", {"CALLP P10V1", "P10", "END"}, {{24, 1}}},
    });
}

TEST(CheckRoutineBodies, KeepBlocksOutOfRoutines)
{
    // A body reaches from the label to its SRET. Without an SRET there is no body to examine, and
    // CheckSubroutineEnds reports the label instead.
    ExpectRule(&CBooleanChecker::CheckSubroutineBodies, {
        {"plain body", {"CALL P1", "FEND", "P1", "LD X0", "OUT Y0", "SRET", "END"}, {}},
        {"MC inside", {"CALL P1", "FEND", "P1", "MC N0 M0", "MCR N0", "SRET"},
         {{15, 3}, {15, 4}}},
        {"what may not stand inside",
         {"CALL P1", "CALL P2", "P1", "STL S0", "RET", "I0", "IRET", "FEND", "END", "P2",
          "SRET"},
         {{15, 3}, {15, 4}, {15, 5}, {15, 6}, {15, 7}, {15, 8}, {15, 9}}},
        {"an uncalled P label is no subroutine", {"P1", "MC N0 M0", "SRET"}, {}},
        {"no SRET: left to the end rule", {"CALL P1", "P1", "MC N0 M0"}, {}},
        {"jump out of the routine", {"CALL P1", "P1", "CJ P20", "SRET", "P20"}, {{10, 2}}},
        {"jump inside the routine", {"CALL P1", "P1", "CJ P20", "P20", "SRET"}, {}},
    });
    ExpectRule(&CBooleanChecker::CheckInterruptBodies, {
        {"plain body", {"FEND", "I0", "LD X0", "OUT Y0", "IRET", "END"}, {}},
        {"STL inside", {"I0", "STL S20", "IRET"}, {{16, 1}}},
        {"what may not stand inside",
         {"CALL P2", "I0", "MC N0 M0", "MCR N0", "RET", "I10", "P2", "FEND", "END", "IRET"},
         {{16, 2}, {16, 3}, {16, 4}, {16, 5}, {16, 6}, {16, 7}, {16, 8}}},
        {"SRET is let pass", {"I0", "SRET", "IRET"}, {}},
        {"jump out of the routine", {"I0", "CJP P20", "IRET", "P20"}, {{10, 1}}},
        {"jump inside the routine", {"I0", "CJ P20", "P20", "IRET"}, {}},
    });
}

TEST(CheckRoutineBodies, ManyLabelsOverManyJumpsFinish)
{
    // A label copied many times over one body: every copy opens a routine
    // that holds every jump, so each jump is placed once per copy.
    constexpr size_t kCopies = 500;
    const Program program =
        Join({{"CALL P1"}, Repeat("P1", kCopies), Repeat("CJ P2", kCopies), {"SRET", "P2"}});
    Errors expected;
    for (int32_t line = 2; line <= static_cast<int32_t>(kCopies); ++line)
        expected.push_back({15, line});
    for (int32_t line = kCopies + 1; line <= static_cast<int32_t>(2 * kCopies); ++line)
        expected.push_back({10, line});
    EXPECT_EQ(RunRule(&CBooleanChecker::CheckSubroutineBodies, program), expected);
}

TEST(CheckPlacement, RoutinesFollowFend)
{
    const Program good{"LD X0", "CALL P10", "FEND", "P10", "LD X1", "OUT Y0", "SRET",
                       "I001", "LD X2", "OUT Y1", "IRET", "END"};
    EXPECT_EQ(RunPlacement(good), Errors{});

    struct Case { const char* name; Program program; Errors expected; };
    const Case cases[] = {
        {"subroutine before FEND",
         {"CALL P10", "P10", "OUT Y0", "SRET", "FEND", "END"}, {{18, 3}, {18, 1}}},
        {"interrupt before FEND", {"I0", "IRET", "FEND"}, {{18, 1}, {18, 0}}},
        {"no FEND, subroutine before END",
         {"CALL P10", "P10", "OUT Y0", "SRET", "END"}, {{19, 3}, {19, 1}}},
        {"a second FEND", {"FEND", "I0", "IRET", "FEND", "END"}, {{18, 2}, {18, 1}}},
        {"step open at FEND and at END", {"STL S20", "OUT Y0", "FEND", "END"},
         {{18, 0}, {17, 0}}},
        {"step open at END without FEND", {"STL S20", "STL S21", "END"}, {{19, 1}, {19, 0}}},
        {"closed step", {"STL S20", "RET", "FEND", "END"}, {}},
        {"RET after FEND, once", {"FEND", "STL S0", "RET", "END"}, {{10, 2}}},
        {"no END", {"STL S20", "CALL P1", "P1", "SRET"}, {}},
        {"an uncalled P label", {"P10", "SRET", "FEND", "END"}, {{18, 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunPlacement(c.program), c.expected) << c.name;
}

} // namespace
