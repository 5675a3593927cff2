// The timer and counter coils: OUT with a T or C operand. Timers measure
// the simulator's millisecond clock in the unit of their number; counters
// count the rises of their line, C200 to C234 in 32 bits and in the
// direction of their relay M8200 to M8234.

#include "app/MainFrameState.h"
#include "simulator/PlcSimulator.h"
#include "simulator/TimerUnits.h"

namespace {

// ExecCounterCoil does not count the lines of counters above this number.
constexpr int32_t kLastUpDownCounter = 234;

} // namespace

// Adds the clock units passed since the previous call to the timer's value, and moves the stamp on
// each time. The contact therefore changes only when the coil is executed.
int32_t CPlcSimulator::ExecTimerCoil(ExecCall& call)
{
    const CStatement& statement = call.statement;
    if (statement.refs.size() < 2) {
        return kExecMissingOperand;
    }
    const auto number = statement.refs[0].number;
    if (number < 0 || number >= PlcMemoryImage::kTimerCount) {
        return kExecOperandError;
    }
    int32_t preset = 0;
    if (!Read(statement.refs[1], kAccess16, preset)) {
        return kExecOperandError;
    }
    PlcMemoryImage& image = Image();
    const auto n = static_cast<size_t>(number);
    int32_t& contact = image.m_bits[static_cast<size_t>(PlcMemoryImage::kCellT) + n];
    // Stored on every call, whatever the line does, so a preset held in a register can change
    // while the timer runs.
    image.m_timerPresets[n] = static_cast<int16_t>(preset & 0xFFFF);
    if (call.condition == 0) {
        image.m_timerValues[n] = 0;
        contact = 0;
        return kExecDone;
    }
    const TimerUnit& kind = UnitOfTimer(static_cast<int32_t>(number));
    // The clock is cut to whole units before differences are taken, so rounding does not add up
    // over the scans. With a 100 ms unit, 250 ms is 2 and 390 ms is 3: one unit has passed.
    const auto now = static_cast<int64_t>(m_pFrame->SimClock().NowMilliseconds() / static_cast<uint64_t>(kind.unitMs));
    // The rise of the line only sets the starting stamp; time is added from the next call on.
    if (PreviousCondition(call) == 0) {
        image.m_timerStamps[n] = now;
        if (!kind.retentive) {
            image.m_timerValues[n] = 0;
            contact = 0;
        }
        return kExecDone;
    }
    const int64_t elapsed = now - image.m_timerStamps[n];
    const auto value = static_cast<uint16_t>((static_cast<uint16_t>(image.m_timerValues[n]) + elapsed) & 0xFFFF);
    image.m_timerStamps[n] = now;
    // Compared without a sign: a preset word of HFFFF means 65535 units, not -1.
    const auto limit = static_cast<uint16_t>(image.m_timerPresets[n]);
    // The value is held at the preset once reached. A preset of 0 is reached on the first call
    // after the rise.
    if (value >= limit) {
        image.m_timerValues[n] = static_cast<int16_t>(limit);
        contact = 1;
    } else {
        image.m_timerValues[n] = static_cast<int16_t>(value);
        contact = 0;
    }
    return kExecDone;
}

// Counts one step per rise of the line and updates the contact only then. The value stops at the
// preset.
int32_t CPlcSimulator::ExecCounterCoil(ExecCall& call)
{
    const CStatement& statement = call.statement;
    if (statement.refs.size() < 2) {
        return kExecMissingOperand;
    }
    const auto number = statement.refs[0].number;
    if (number < 0 || number >= PlcMemoryImage::kCounterCount) {
        return kExecOperandError;
    }
    const auto n = static_cast<size_t>(number);
    const int32_t width = number < 200 ? kAccess16 : kAccess32;
    PlcMemoryImage& image = Image();
    // Returns false when the preset operand cannot be read, leaving the stored preset as it was.
    auto storePreset = [&]() {
        int32_t preset = 0;
        if (!Read(statement.refs[1], width, preset)) {
            return false;
        }
        image.m_counterPresets[n] = preset;
        return true;
    };
    // With the line off only the preset is refreshed; the value and the contact stay, so this coil
    // never resets a counter.
    if (call.condition == 0) {
        return storePreset() ? kExecDone : kExecOperandError;
    }
    if (number > kLastUpDownCounter) {
        return kExecDone;
    }
    // C205 takes its direction from M8205, while counters below 200 count up without looking at a
    // relay.
    const bool down = number >= 200 && ReadBit('M', 8000 + static_cast<int32_t>(number));
    // A line that stays on is not a new rise and must not count again.
    if (PreviousCondition(call) != 0) {
        return kExecDone;
    }
    if (!storePreset()) {
        return kExecOperandError;
    }
    auto value = static_cast<uint32_t>(image.m_counterValues[n]);
    const auto preset = static_cast<uint32_t>(image.m_counterPresets[n]);
    bool reached = false;
    if (down) {
        if (value > preset) {
            --value;
        }
        reached = value <= preset;
    } else {
        // With preset 3, the rises take the value to 1, 2 and 3, and the third turns the contact
        // on. A value already above a lowered preset is brought back to it below.
        if (value < preset) {
            ++value;
        }
        reached = value >= preset;
    }
    image.m_counterValues[n] = static_cast<int32_t>(reached ? preset : value);
    image.m_bits[static_cast<size_t>(PlcMemoryImage::kCellC) + n] = reached ? 1 : 0;
    return kExecDone;
}
