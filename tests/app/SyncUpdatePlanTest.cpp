// The sync-update plan over hand-made compiled networks: the edited span,
// its address, the NOP filling of a shrunk program, the table size of a
// grown one, and the 120-step limit.

#include "app/SyncUpdatePlan.h"
#include "ladder/LadderProgram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds one text for each step, named after its number, so that a test can tell which steps were
// picked. The comment line in front takes no step: steps 5 to 9 give six texts, the last five
// being LD M5 to LD M9.
CompiledNetwork Network(int32_t firstRow, int32_t lastRow, int32_t firstStep, int32_t lastStep)
{
    CompiledNetwork network;
    network.first = firstRow;
    network.last = lastRow;
    network.firstStep = firstStep;
    network.lastStep = lastStep;
    network.texts.push_back("; a line comment");
    for (int32_t step = firstStep; step <= lastStep; ++step) {
        network.texts.push_back("LD M" + std::to_string(step));
    }
    return network;
}

// Three networks of five steps; the middle one (rows 3 to 5) was edited
// and its new compile runs from step 5 to `editedLast`.
void Fill(CLadderProgram& unit, int32_t editedLast)
{
    // The third network follows the new length. With editedLast 6 the shift is -3 and it runs from
    // step 7 to 11; with 11 the shift is 2 and it runs from 12 to 16.
    const int32_t shift = editedLast - 9;
    unit.m_compiledNetworks = {Network(0, 2, 0, 4), Network(3, 5, 5, editedLast),
                               Network(6, 8, 10 + shift, 14 + shift)};
}

// oldTableSize is the step count of the program before the edit; program selects the entry in
// kSizes.
SyncUpdatePlan Plan(int32_t oldTableSize, int32_t program = 1)
{
    SyncUpdatePlan plan;
    plan.nProgram = program;
    plan.nFirstRow = 3;
    plan.nLastRow = 5;
    plan.nOldTableSize = oldTableSize;
    return plan;
}

// Program 1 has 15 steps, matching three networks of five, and lies behind the 100 steps of
// program 0.
const std::vector<int32_t> kSizes = {100, 15, 0, 0, 0, 0, 0, 0};

TEST(SyncUpdatePlan, EditedRangesMustBeAdjacent)
{
    int32_t first = -1;
    int32_t last = -1;
    EXPECT_EQ(JoinCompileRanges({{3, 5}, {6, 8}}, first, last), kSyncPlanned);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 8);
    // Row 6 lies between the two ranges and belongs to neither, so they cannot be joined.
    EXPECT_EQ(JoinCompileRanges({{3, 5}, {7, 8}}, first, last), kSyncNotAdjacent);
    EXPECT_EQ(JoinCompileRanges({}, first, last), kSyncNotAdjacent);
}

TEST(SyncUpdatePlan, AnEqualLengthReplacesCountStepsByCount)
{
    CLadderProgram unit(0);
    Fill(unit, 9);
    SyncUpdatePlan plan = Plan(15);
    ASSERT_EQ(PlanSyncUpdate(unit, kSizes, plan), kSyncPlanned);
    // The 100 steps of program 0 come first, and the edited network starts at step 5 of program 1.
    EXPECT_EQ(plan.nAddress, 0x8000 + 100 + 5);
    EXPECT_EQ(plan.nSent, 5);
    EXPECT_EQ(plan.nReplaced, 5);
    EXPECT_FALSE(plan.Grows());
    EXPECT_EQ(plan.statements, (std::vector<std::string>{"LD M5", "LD M6", "LD M7", "LD M8", "LD M9"}));
}

TEST(SyncUpdatePlan, AShrunkNetworkIsFilledWithNopsAndLaterNetworksKeepTheirSteps)
{
    CLadderProgram unit(0);
    Fill(unit, 6);  // three steps fewer
    SyncUpdatePlan plan = Plan(15);
    ASSERT_EQ(PlanSyncUpdate(unit, kSizes, plan), kSyncPlanned);
    // The new compile has 12 steps against 15 before, so three NOPs follow the two real
    // statements.
    EXPECT_EQ(plan.nSent, 2 + 3);
    EXPECT_EQ(plan.nReplaced, 2 + 3);
    EXPECT_EQ(plan.statements, (std::vector<std::string>{"LD M5", "LD M6", "NOP", "NOP", "NOP"}));
    // Planning changes the unit itself: the NOPs extend the edited network from step 6 back to 9,
    // and the next one returns from 7 to 10.
    const CompiledNetwork& edited = unit.m_compiledNetworks[1];
    EXPECT_EQ(edited.lastStep, 9);
    ASSERT_GE(edited.texts.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(edited.texts.end() - 3, edited.texts.end()),
              (std::vector<std::string>{"NOP", "NOP", "NOP"}));
    EXPECT_EQ(unit.m_compiledNetworks[2].firstStep, 10);
    EXPECT_EQ(unit.m_compiledNetworks[2].lastStep, 14);
    EXPECT_EQ(plan.nNewTableSize, 15);
}

TEST(SyncUpdatePlan, AGrownProgramRaisesTheTableSizeLeftForTheSender)
{
    CLadderProgram unit(0);
    Fill(unit, 11);  // two steps more
    SyncUpdatePlan plan = Plan(15);
    ASSERT_EQ(PlanSyncUpdate(unit, kSizes, plan), kSyncPlanned);
    EXPECT_TRUE(plan.Grows());
    // The steps now run from 0 to 16, which makes 17.
    EXPECT_EQ(plan.nNewTableSize, 17);
    EXPECT_EQ(plan.nSent, 7);
    EXPECT_EQ(plan.nReplaced, plan.nSent - 2);
    EXPECT_EQ(kSizes[1], 15);  // committed by the sender after its write
}

TEST(SyncUpdatePlan, OneHundredTwentyStepsPassAndOneMoreIsRefused)
{
    for (const int32_t steps : {120, 121}) {
        CLadderProgram unit(0);
        // The old size equals the new length, so no filling takes part and the limit is tested on
        // the statements alone.
        unit.m_compiledNetworks = {Network(3, 5, 0, steps - 1)};
        SyncUpdatePlan plan = Plan(steps, 0);
        EXPECT_EQ(PlanSyncUpdate(unit, kSizes, plan), steps == 120 ? kSyncPlanned : kSyncTooManySteps) << steps;
        // A refused plan must hand out no statements at all.
        EXPECT_EQ(plan.statements.size(), steps == 120 ? 120u : 0u) << steps;
    }
    // The filling counts too: 118 steps after 3 were taken away.
    CLadderProgram unit(0);
    unit.m_compiledNetworks = {Network(3, 5, 0, 117)};
    // 121 - 118 = 3 NOPs would be added, which brings the total to 121, one over the limit.
    SyncUpdatePlan plan = Plan(121, 0);
    EXPECT_EQ(PlanSyncUpdate(unit, kSizes, plan), kSyncTooManySteps);
}

TEST(SyncUpdatePlan, AProgramPastTheTablesEightEntriesIsRefused)
{
    CLadderProgram unit(0);
    Fill(unit, 9);
    // Valid indexes are 0 to 7, so 8 is the first one past the table; the negative index below
    // must get the same answer.
    SyncUpdatePlan plan = Plan(15, 8);
    EXPECT_EQ(PlanSyncUpdate(unit, kSizes, plan), kSyncNoTableEntry);
    plan.nProgram = -1;
    EXPECT_EQ(PlanSyncUpdate(unit, kSizes, plan), kSyncNoTableEntry);
}

} // namespace
