/*
 * Works out which steps of a newly compiled ladder program go to the PLC for a span of edited
 * rows. JoinCompileRanges merges the edited ranges into the one span that PlanSyncUpdate expects
 * in the plan. PlanSyncUpdate finds the span's steps, collects their instructions and compares the
 * new program length with the old table size. A longer program gets a larger table size; otherwise
 * NOPs make up the difference in both the plan and the compiled networks.
 */
#include "app/SyncUpdatePlan.h"

#include "ladder/LadderProgram.h"

#include <algorithm>

namespace {

constexpr const char* kNop = "NOP";

bool IsInstructionText(const std::string& text)
{
    return !text.empty() && text[0] != ';' && text[0] != '*' && text[0] != '<';
}

// The program shrank by `n` steps or kept its size: the edited network, the
// networks after the span and the last network take up the room, so every
// later step stays where the PLC holds it.
void FillShrunkProgram(CLadderProgram& unit, CompiledNetwork* edited, int32_t lastStep, int32_t n,
                       int32_t oldLastStep)
{
    // There is no edited network when the span holds no compiled one; the room is then made up
    // further down.
    if (edited != nullptr) {
        edited->lastStep += n;
        edited->texts.insert(edited->texts.end(), static_cast<std::size_t>(n), kNop);
    }
    for (CompiledNetwork& network : unit.m_compiledNetworks) {
        if (&network != edited && network.firstStep > lastStep) {
            network.firstStep += n;
            network.lastStep += n;
        }
    }
    if (unit.m_compiledNetworks.empty()) {
        return;
    }
    CompiledNetwork& last = unit.m_compiledNetworks.back();
    // With no edited network and none after the span, nothing has moved yet: an old last step of
    // 19 and a last network ending at 16 give 3 NOPs.
    if (last.lastStep < oldLastStep) {
        last.texts.insert(last.texts.end(), static_cast<std::size_t>(oldLastStep - last.lastStep), kNop);
        last.lastStep = oldLastStep;
    }
}

} // namespace

int32_t JoinCompileRanges(const std::vector<RowRange>& ranges, int32_t& firstRow, int32_t& lastRow)
{
    if (ranges.empty()) {
        return kSyncNotAdjacent;
    }
    for (std::size_t i = 1; i < ranges.size(); ++i) {
        // Rows 2-4 and 5-7 join to 2-7; 2-4 and 6-7 are refused, as are overlapping or unordered
        // ranges.
        if (ranges[i].first != ranges[i - 1].last + 1) {
            return kSyncNotAdjacent;
        }
    }
    firstRow = ranges.front().first;
    lastRow = ranges.back().last;
    return kSyncPlanned;
}

int32_t PlanSyncUpdate(CLadderProgram& unit, const std::vector<int32_t>& programSizes, SyncUpdatePlan& plan)
{
    if (plan.nProgram < 0 || plan.nProgram >= SyncUpdatePlan::kProgramTableSize ||
        static_cast<std::size_t>(plan.nProgram) >= programSizes.size()) {
        return kSyncNoTableEntry;
    }
    int32_t firstStep = 0;
    int32_t lastStep = -1;
    CompiledNetwork* edited = nullptr;
    plan.statements.clear();
    for (CompiledNetwork& network : unit.m_compiledNetworks) {
        if (network.first == plan.nFirstRow) {
            firstStep = network.firstStep;
        }
        // Serves a span with no network starting on its first row: if the networks above end at
        // step 9, the span starts at step 10.
        if (network.last < plan.nFirstRow && network.lastStep > firstStep) {
            firstStep = network.lastStep + 1;
        }
        if (network.last <= plan.nLastRow && network.lastStep > lastStep) {
            lastStep = network.lastStep;
        }
        if (network.first >= plan.nFirstRow && network.last <= plan.nLastRow) {
            edited = &network;
            for (const std::string& text : network.texts) {
                if (IsInstructionText(text)) {
                    plan.statements.push_back(text);
                }
            }
        }
    }
    // Keeps the count from going negative; an empty span with firstStep 10 and lastStep 9 counts 0
    // steps.
    lastStep = std::max(lastStep, firstStep - 1);
    int32_t count = lastStep - firstStep + 1;
    if (count > SyncUpdatePlan::kMostSteps) {
        plan.statements.clear();
        return kSyncTooManySteps;
    }
    const int32_t oldLastStep = plan.nOldTableSize - 1;
    const int32_t newLastStep = unit.m_compiledNetworks.empty() ? -1 : unit.m_compiledNetworks.back().lastStep;
    // Positive when the program shrank: an old size of 50 and a new last step of 46 give 49 - 46 =
    // 3 freed steps; a new last step of 52 gives -3.
    const int32_t n = oldLastStep - newLastStep;

    int64_t before = 0;
    for (int32_t p = 0; p < plan.nProgram; ++p) {
        before += programSizes[static_cast<std::size_t>(p)];
    }
    // Programs lie one after another: with sizes 100 and 50 before it, step 10 of program 2 is at
    // 0x8000 + 160.
    plan.nAddress = static_cast<int32_t>(SyncUpdatePlan::kProgramBase + before + firstStep);
    if (n < 0) {
        // For n = -3, a table size of 50 becomes 53, and 10 steps sent replace 7 old ones.
        plan.nNewTableSize = plan.nOldTableSize - n;
        plan.nSent = count;
        plan.nReplaced = count + n;
        return kSyncPlanned;
    }
    FillShrunkProgram(unit, edited, lastStep, n, oldLastStep);
    plan.statements.insert(plan.statements.end(), static_cast<std::size_t>(n), kNop);
    count += n;
    // The NOPs count towards the limit too, so 118 edited steps with 5 NOPs are refused here.
    if (count > SyncUpdatePlan::kMostSteps) {
        plan.statements.clear();
        return kSyncTooManySteps;
    }
    plan.nNewTableSize = plan.nOldTableSize;
    plan.nSent = plan.nReplaced = count;
    return kSyncPlanned;
}
