// Preparing a simulation run, the 5 ms clock relays, and the simulation
// rules the scan evaluates after every pass.

#include "app/MainFrameState.h"
#include "document/QY700Doc.h"
#include "platform/Numbers.h"
#include "platform/TimedLock.h"
#include "simulator/PlcSimulator.h"

#include <algorithm>

namespace {

constexpr int32_t kTickPeriod = 6000;       // M8014 toggles once a period of 5 ms ticks
constexpr int32_t kFirstClockRelay = 8011;  // M8011 to M8014
// 24 hours, the same limit as kLongestDelayMs of the settings dialog; the two have to change
// together.
constexpr int32_t kLongestRuleDelayMs = 86400000;

// Clears the cells from `first` to `last` (area indexes) except [keepFirst, keepLast].
template <class Cell, size_t N>
void ClearOutside(std::array<Cell, N>& area, int32_t first, int32_t last, int32_t keepFirst, int32_t keepLast)
{
    // Both ends are included. An empty keep range, with keepLast below keepFirst, clears every
    // cell from first to last.
    for (int32_t i = first; i <= last; ++i) {
        if (i < keepFirst || i > keepLast) {
            area[static_cast<size_t>(i)] = 0;
        }
    }
}

} // namespace

// Clears the memory image except for the document's latch ranges, which come as pairs of first and
// last number: M, S, counters 0 to 199, counters 200 to 255, then D. Without a document, or with
// too few ranges, nothing is latched and the whole image is cleared.
void CMainFrameState::ClearUnlatchedMemory()
{
    PlcMemoryImage& image = m_plcImage;
    const std::vector<std::string>* ranges = m_pDoc != nullptr ? &m_pDoc->m_latchRanges : nullptr;
    if (ranges == nullptr || ranges->size() < CQY700Doc::kLatchRangeCount) {
        // The timer stamps are carried across Clear, so both ways through this method leave them
        // as they were.
        const auto stamps = image.m_timerStamps;
        image.Clear();
        image.m_timerStamps = stamps;
        return;
    }
    // A text that is not a number counts as 0.
    int32_t latch[CQY700Doc::kLatchRangeCount] = {};
    for (size_t i = 0; i < CQY700Doc::kLatchRangeCount; ++i) {
        latch[i] = platform::LeadingInt((*ranges)[i]);
    }
    // Everything outside each range is cleared, the range's end kept.
    auto bits = [&](int32_t cell, int32_t count, int32_t keepFirst, int32_t keepLast) {
        // Bit elements share one array, so the element numbers of a range are shifted by the
        // area's first cell. With latch texts "500" and "1023", M0 to M499 and M1024 to M8999 are
        // cleared.
        ClearOutside(image.m_bits, cell, cell + count - 1, cell + keepFirst, cell + keepLast);
    };
    // The range 0 to -1 is empty: these areas keep nothing.
    bits(PlcMemoryImage::kCellX, 256, 0, -1);
    bits(PlcMemoryImage::kCellY, 256, 0, -1);
    bits(PlcMemoryImage::kCellM, 9000, latch[0], latch[1]);
    bits(PlcMemoryImage::kCellS, 5000, latch[2], latch[3]);
    bits(PlcMemoryImage::kCellT, 512, 0, -1);
    bits(PlcMemoryImage::kCellC, 256, 0, -1);
    image.m_timerValues.fill(0);
    image.m_timerPresets.fill(0);
    image.m_counterPresets.fill(0);
    // Counter values have an array of their own, so the counter numbers serve as indexes without a
    // shift.
    ClearOutside(image.m_counterValues, 0, 199, latch[4], latch[5]);
    ClearOutside(image.m_counterValues, 200, 255, latch[6], latch[7]);
    ClearOutside(image.m_dataRegisters, 0, PlcMemoryImage::kDataRegisterCount - 1, latch[8], latch[9]);
    image.m_indexV.fill(0);
    image.m_indexZ.fill(0);
}

// Brings memory and interpreter state to the start of a run, then hands over the program lines.
// While M8033 is set, the memory and the previous bits stay as the last run left them; the resets
// after that test are made either way.
void CMainFrameState::PrepareSimulation()
{
    PlcMemoryImage& image = m_plcImage;
    if (image.m_bits[static_cast<size_t>(PlcMemoryImage::kCellM + 8033)] == 0) {
        ClearUnlatchedMemory();
        image.m_prevBits.fill(0);
    }
    SimulatorState& state = m_sim;
    state.m_mpsStack.clear();
    state.m_mcStack.clear();
    state.m_callStack.clear();  // a stale return line would lead anywhere
    state.m_accumulator = 0;
    state.m_bMc = 1;
    state.m_bSmcs = 1;
    state.m_nMcLevel = -1;
    state.m_nCurrentStep = -1;
    state.m_bStepActive = 0;
    state.m_bStepState = 0;
    state.m_nTicks = 0;
    state.m_nForDepth = 0;
    // Cleared by name because the memory clearing above may have been skipped, or a latch range
    // may have kept them.
    for (int32_t relay : {8004, 8005}) {
        image.m_bits[static_cast<size_t>(PlcMemoryImage::kCellM + relay)] = 0;
        image.m_dataRegisters[static_cast<size_t>(relay)] = 0;
    }
    for (int32_t relay = 8060; relay <= 8069; ++relay) {
        image.m_bits[static_cast<size_t>(PlcMemoryImage::kCellM + relay)] = 0;
        // Relay M8068 is cleared with the others, but register D8068 is left alone here.
        if (relay != 8068) {
            image.m_dataRegisters[static_cast<size_t>(relay)] = 0;
        }
    }
    // The state is reset by now even when there is no program to prepare.
    if (m_pDoc == nullptr) {
        return;
    }
    std::vector<IlLine> lines;
    // The units are joined into one list in the order of m_programs; entries without a unit add
    // nothing.
    for (const ProgramEntry& entry : m_pDoc->m_programs) {
        if (entry.pUnit) {
            lines.insert(lines.end(), entry.pUnit->m_lines.begin(), entry.pUnit->m_lines.end());
        }
    }
    PrepareSimulationLines(lines);
}

// Advances the clock by one 5 ms tick. Bits 0 to 3 of m_clockRelays stand for M8011 to M8014,
// toggled every 1, 10, 100 and 6000 ticks, which makes full cycles of 10 ms, 100 ms, 1 s and 1
// min. While no run is on, the count stays at 0 and the relays keep their state.
void CMainFrameState::SimulatorTickProc()
{
    SimulatorState& state = m_sim;
    if (state.m_bRun.load() == 0) {
        state.m_nTicks = 0;
        return;
    }
    // 1 to 6000 and round again: one period is 6000 ticks, 30 s.
    const int32_t ticks = state.m_nTicks.load() >= kTickPeriod ? 1 : state.m_nTicks.load() + 1;
    state.m_nTicks = ticks;
    uint32_t toggled = 1;  // M8011, every tick
    toggled |= ticks % 10 == 0 ? 2u : 0u;
    toggled |= ticks % 100 == 0 ? 4u : 0u;
    toggled |= ticks == kTickPeriod ? 8u : 0u;
    // Tick 100 flips with mask 1 + 2 + 4 = 7. All the flips land in one atomic step, so a reader
    // never sees half a tick.
    state.m_clockRelays.fetch_xor(toggled);
}

void CMainFrameState::CopyClockRelays()
{
    // Loaded once, so that the four relays copied belong to the same tick.
    const uint32_t relays = m_sim.m_clockRelays.load();
    for (int32_t i = 0; i < 4; ++i) {
        m_plcImage.m_bits[static_cast<size_t>(PlcMemoryImage::kCellM + kFirstClockRelay + i)] =
            static_cast<int32_t>((relays >> i) & 1);
    }
}

// A rule is due when its conditions hold now and at least one of them did not hold before, so a
// lasting state does not fire it again. With B used, A may have held for long: B's change to its
// value is then enough.
bool CMainFrameState::IsRuleDue(const SimRule& rule) const
{
    CPlcSimulator simulator;
    simulator.m_pFrame = const_cast<CMainFrameState*>(this);
    // A rule read from a damaged file (an unknown width, a delay out of
    // range, an element that names nothing) is never due.
    auto holds = [&](const std::string& element, int32_t widthCode, int32_t value) {
        int32_t current = 0;
        // Width codes 0, 1 and 2 become operand widths 0, 16 and 32. A failed read counts as not
        // holding, whatever current contains.
        return widthCode >= 0 && widthCode <= 2 && simulator.ReadOperand(element, &current, widthCode * 16) != 0 &&
               current == value;
    };
    if (rule.delayMs < 0 || rule.delayMs > kLongestRuleDelayMs || !holds(rule.elementA, rule.widthA, rule.valueA)) {
        return false;
    }
    const bool changedA = simulator.ReadPreviousBit(rule.elementA) != rule.valueA;
    if (rule.useB == 0) {
        return changedA;
    }
    return holds(rule.elementB, rule.widthB, rule.valueB) &&
           (changedA || simulator.ReadPreviousBit(rule.elementB) != rule.valueB);
}

void CMainFrameState::EvaluateRules()
{
    for (size_t i = 0; i < m_sim.m_rules.size(); ++i) {
        // The action is not carried out here: the callback gets the rule's index and delay, and
        // RunRuleAction takes such an index. With no callback set, nothing starts.
        if (IsRuleDue(m_sim.m_rules[i]) && m_startRuleTimer) {
            m_startRuleTimer(static_cast<int32_t>(i), m_sim.m_rules[i].delayMs);
        }
    }
}

// Writes the rule's action value to its action element. False means an index outside the list, an
// unknown width, a memory lock not obtained within wait, or a write that failed.
bool CMainFrameState::RunRuleAction(int32_t rule, std::chrono::milliseconds wait)
{
    if (rule < 0 || static_cast<size_t>(rule) >= m_sim.m_rules.size()) {
        return false;
    }
    // A copy, so the wait for the lock below does not depend on a reference into the rule list.
    const SimRule action = m_sim.m_rules[static_cast<size_t>(rule)];
    if (action.widthAction < 0 || action.widthAction > 2) {
        return false;
    }
    // A writer that could not take the memory in time does not write it.
    platform::TimedLockGuard hold(platform::MemoryHold(), wait);
    if (!hold.OwnsLock()) {
        return false;
    }
    CPlcSimulator simulator;
    simulator.m_pFrame = this;
    return simulator.WriteOperand(action.actionElement, action.actionValue, action.widthAction * 16) != 0;
}
