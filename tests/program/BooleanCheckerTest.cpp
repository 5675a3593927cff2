#include "tests/program/BooleanCheckerTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace checker_test;

TEST(BooleanChecker, EmptyOrMissingUnitGivesNothing)
{
    EXPECT_EQ(CheckAll({}), Errors{});
    EXPECT_EQ(CheckAll({"; only a comment"}), Errors{});

    CBooleanChecker checker;  // no lines set
    checker.CheckAll();
    EXPECT_TRUE(checker.m_errors.empty());
}

TEST(BooleanChecker, RejectedLineAloneIsReported)
{
    // Otherwise wrong in many ways: an output without condition, a FOR and
    // an MPS left open, a jump to no label.
    EXPECT_EQ(CheckAll({"OUT Y000", "FOR K3", "! LD X", "MPS", "! CJ P9", "NEXT", "NEXT"}),
              (Errors{{28, 2}}));
    // The flag counts on any line, comments too.
    EXPECT_EQ(CheckAll({"LD X000", "! ; note", "OUT Y000"}), (Errors{{28, 1}}));
}

TEST(BooleanChecker, CleanProgramWithRoutinesGivesNothing)
{
    EXPECT_EQ(CheckAll({"; main part", "LD X000", "CALL P10", "LD X001", "MPS", "AND X002",
                        "OUT Y000", "MPP", "OUT Y001", "FOR K3", "LD M8000", "INCP D0", "NEXT",
                        "EI", "FEND",
                        "; subroutine", "P10", "LD X003", "OUT Y002", "SRET",
                        "; interrupt", "I001", "LD X004", "OUT Y003", "IRET", "END"}),
              Errors{});
}

TEST(BooleanChecker, FaultsComeInRuleOrderAndOnce)
{
    const Program program{
        "LD X000",   // 0
        "OUT Y000",  // 1
        "STL S20",   // 2: still open at FEND
        "OUT Y001",  // 3
        "FEND",      // 4: inside the step block
        "MPP",       // 5: no MPS
        "RET",       // 6: after FEND, found by two rules
        "P5",        // 7
        "P5",        // 8: defined twice
        "FOR K2",    // 9: never closed
        "CJ P9",     // 10: no label P9
        "I100",      // 11: no IRET after it
        "END",       // 12
    };
    EXPECT_EQ(CheckAll(program), (Errors{
                                     {25, 11},  // interrupt ends
                                     {13, 11},  // FOR/NEXT: an interrupt label in a loop,
                                     {13, 12},  // END in a loop,
                                     {13, 9},   // the loop left open
                                     {22, 5},   // branch stack
                                     {21, 8},   // labels
                                     {21, 10},
                                     {14, 4},   // step ladder
                                     {18, 2},   // FEND placement
                                     {10, 6},   // RET after FEND, once for both rules
                                     {20, 6},   // contact structure: the block MPP opened
                                     {20, 7},   // stays open over RET, the labels, FOR
                                     {20, 8},
                                     {20, 9},
                                 }));
}

// Texts that outlive the views a Program holds.
struct LargeProgram {
    std::vector<std::string> texts;
    Errors errors;  // what a check of it gives
    Program View() const { return Program(texts.begin(), texts.end()); }
};

// 16000 steps of rungs that each drive an output of their own, but every
// 97th rung drives the one of the rung before and every 401st rung ends in
// an ORB that closes no block.
LargeProgram OwnOutputProgram()
{
    LargeProgram program;
    Errors doubles;
    const auto line = [&program] { return static_cast<int32_t>(program.texts.size()); };
    for (int32_t n = 0, steps = 0; steps < 16000; ++n, steps += 8) {
        program.texts.push_back("LD X00" + std::to_string(n % 8));
        program.texts.push_back("AND M" + std::to_string(n % 7000));
        const bool twice = n % 97 == 96;
        if (twice)
            doubles.push_back({kIlDoubleOutput, line()});
        program.texts.push_back("OUT M" + std::to_string(twice ? n - 1 : n));
        program.texts.push_back("MOV K4X000 D" + std::to_string(n % 8000));
        if (n % 401 == 400) {
            program.errors.push_back({kIlContactStructure, line()});
            program.texts.push_back("ORB");
        }
    }
    program.texts.push_back("END");
    program.errors.insert(program.errors.end(), doubles.begin(), doubles.end());
    return program;
}

TEST(BooleanChecker, LargeOwnOutputProgramGivesItsKnownErrors)
{
    const LargeProgram program = OwnOutputProgram();
    ASSERT_EQ(program.errors.size(), 4u + 20u);
    EXPECT_EQ(CheckAll(program.View()), program.errors);
}

TEST(BooleanChecker, CheckAllFindsWhatEachRuleFindsAlone)
{
    // CheckAll cuts the words of every line once; a rule run alone cuts
    // the lines it reads.
    const std::initializer_list<Rule> rules = {
        &CBooleanChecker::CheckInterruptEnds,    &CBooleanChecker::CheckSubroutineEnds,
        &CBooleanChecker::CheckForNext,          &CBooleanChecker::CheckBranchStack,
        &CBooleanChecker::CheckMasterControl,    &CBooleanChecker::CheckLabels,
        &CBooleanChecker::CheckJumpSpans,        &CBooleanChecker::CheckStepLadder,
        &CBooleanChecker::CheckSubroutineBodies, &CBooleanChecker::CheckInterruptBodies,
        &CBooleanChecker::CheckFendPlacement,    &CBooleanChecker::CheckEndPlacement,
        &CBooleanChecker::CheckContactStructure, &CBooleanChecker::CheckDoubleOutputs,
        &CBooleanChecker::CheckHighSpeedResources, &CBooleanChecker::CheckUnallocatedIo};
    const LargeProgram large = OwnOutputProgram();
    const Program programs[] = {
        large.View(),
        {"LD X000", "OUT Y000", "STL S20", "OUT Y001", "FEND", "MPP", "RET", "P5", "P5", "FOR K2",
         "CJ P9", "I100", "END"},
        {"LD X000", "CJ P1", "MC N0 M0", "LD  X001", "OUT Y000", "; CJ P1", "P1", "MCR N0", "CALL P2",
         "FEND", "P2", "MC N0 Y001", "SRET", "I001", "CJ P1", "IRET", "OUT C235", "OUT C241", "END"},
    };
    for (const Program& program : programs) {
        const Errors all = CheckAll(program);
        EXPECT_EQ(all, RunRules(rules, program));
        EXPECT_FALSE(all.empty());
    }
}

TEST(BooleanChecker, AddErrorKeepsFirstPlaceOfEachPair)
{
    CBooleanChecker checker;
    for (const IlError error : {IlError{10, 1}, IlError{11, 1}, IlError{10, 1}, IlError{10, 2},
                                IlError{11, 1}})
        checker.AddError(error.code, error.line);
    EXPECT_EQ(checker.m_errors, (Errors{{10, 1}, {11, 1}, {10, 2}}));

    // Callers empty the list between checks; what was there no longer counts.
    checker.m_errors.clear();
    checker.AddError(11, 1);
    EXPECT_EQ(checker.m_errors, (Errors{{11, 1}}));
    checker.m_errors = {{20, 4}, {20, 5}};
    checker.AddError(20, 4);
    checker.AddError(11, 1);
    EXPECT_EQ(checker.m_errors, (Errors{{20, 4}, {20, 5}, {11, 1}}));
}

TEST(BooleanChecker, CheckAllAppendsToWhatTheListHolds)
{
    const IlLines lines = Unit({"FOR K1", "NEXT", "NEXT"});
    CBooleanChecker checker;
    checker.m_pLines = &lines;
    checker.m_errors = {{13, 2}, {21, 7}};
    checker.CheckAll();
    EXPECT_EQ(checker.m_errors, (Errors{{13, 2}, {21, 7}}));

    checker.m_errors = {{21, 7}, {22, 8}};  // same length, other pairs
    checker.CheckAll();
    EXPECT_EQ(checker.m_errors, (Errors{{21, 7}, {22, 8}, {13, 2}}));
}

TEST(BooleanChecker, ScansStayInsideTheUnit)
{
    const IlLines lines = Unit({"FOR K1", "; NEXT", "LD X000", "NEXT"});
    CBooleanChecker checker;
    checker.m_pLines = &lines;

    EXPECT_EQ(checker.FindFirstOf(0, "NEXT", "P1"), 0);
    EXPECT_EQ(checker.FindFirstOf(0, "P1", "LD"), 1);
    EXPECT_EQ(checker.FindFirstOf(0, "MCR", "P1"), -1);  // neither before the end
    EXPECT_EQ(checker.FindFirstOf(9, "NEXT", "P1"), -1);

    int32_t index = -7;
    EXPECT_FALSE(checker.FindMnemonic(0, 2, "NEXT", index));  // the comment is no NEXT
    EXPECT_EQ(index, -7);
    EXPECT_TRUE(checker.FindMnemonic(-5, 99, "NEXT", index));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(checker.ContainsMnemonic(3, 2, "NEXT"));  // to before from
    EXPECT_TRUE(checker.ContainsMnemonic(3, 3, "NEXT"));
    EXPECT_FALSE(checker.ContainsMnemonic(4, 10, "NEXT"));
}

TEST(BooleanChecker, TargetListsHoldDistinctLabelForms)
{
    const IlLines lines = Unit({"CALL P7Z", "CJ P3", "CALLP P7", "CJP P3", "CALL P12",
                                "; CALL P40", "CJ P63"});
    CBooleanChecker checker;
    checker.m_pLines = &lines;
    checker.m_callTargets = {"P99"};  // rebuilt, not added to

    EXPECT_TRUE(checker.CollectCallTargets());
    EXPECT_TRUE(checker.CollectJumpTargets());
    EXPECT_EQ(checker.m_callTargets, (std::vector<std::string>{"P7", "P12"}));
    EXPECT_EQ(checker.m_jumpTargets, (std::vector<std::string>{"P3", "P63"}));
    EXPECT_TRUE(checker.IsCallTarget("P12"));
    EXPECT_FALSE(checker.IsCallTarget("P7Z"));
    EXPECT_FALSE(checker.IsJumpTarget("P7"));

    const IlLines none = Unit({"LD X000"});
    checker.m_pLines = &none;
    EXPECT_FALSE(checker.CollectCallTargets());
    EXPECT_TRUE(checker.m_callTargets.empty());
}

TEST(BooleanChecker, ControlMnemonics)
{
    for (const char* mnemonic : {"SRET", "IRET", "EI", "DI", "FEND", "FOR", "NEXT", "STL", "RET",
                                 "MCR", "SMCR", "JCR", "END"})
        EXPECT_TRUE(CBooleanChecker::IsControlMnemonic(mnemonic)) << mnemonic;
    for (const char* mnemonic : {"MC", "JCS", "SMCS", "CJ", "end", "FOR ", ""})
        EXPECT_FALSE(CBooleanChecker::IsControlMnemonic(mnemonic)) << mnemonic;
}

TEST(IlErrorCodes, WarningsAndConversionBlockers)
{
    struct Case { int32_t code; bool warning; bool blocksConversion; };
    for (const Case c : {Case{10, false, false}, Case{19, false, false}, Case{20, false, true},
                         Case{22, false, false}, Case{23, false, true}, Case{25, false, false},
                         Case{26, true, false}, Case{27, true, false}, Case{28, false, true},
                         Case{29, true, false}}) {
        EXPECT_EQ(IsWarningCode(c.code), c.warning) << c.code;
        EXPECT_EQ(BlocksConversion(c.code), c.blocksConversion) << c.code;
    }

    EXPECT_FALSE(HoldsBlockingError({}));
    EXPECT_FALSE(HoldsBlockingError({{26, 3}, {27, -1}, {29, 4}}));
    EXPECT_TRUE(HoldsBlockingError({{26, 3}, {21, 4}}));
    EXPECT_FALSE(HoldsConversionBlocker({{10, 1}, {22, 2}, {26, 3}}));
    EXPECT_TRUE(HoldsConversionBlocker({{10, 1}, {20, 2}}));
    EXPECT_TRUE(HoldsConversionBlocker({{28, 0}}));
}

} // namespace
