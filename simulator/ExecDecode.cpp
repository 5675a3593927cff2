// The decode, encode, annunciator, ramp and sort executors: DECO, ENCO,
// ANS, ANR, RAMP and SORT. ANS, RAMP and SORT spread their work over
// several executions.

#include "app/MainFrameState.h"
#include "simulator/PlcSimulator.h"
#include "simulator/SimNumbers.h"
#include "simulator/TimerUnits.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

// Runs the decode, encode, annunciator, ramp and sort statements against the simulated PLC memory.
// Each executor hands RunApplied a lambda that reads its operands, tests them and writes the
// result, returning false when it cannot go on. ANS, RAMP and SORT carry on from one execution to
// the next: ANS through a stamp for each timer, RAMP through a counter word next to its current
// value, SORT through one step number in the simulator state. These three treat a previous
// condition of 0 as a fresh start. The table at the end ties statement names to executors.
constexpr int32_t kFirstAnnunciator = 900;
constexpr int32_t kLastAnnunciator = 999;
constexpr int32_t kSortRows = 50;
constexpr int32_t kSortColumns = 10;
constexpr int32_t kDone = 8029;  // the instruction-done relay of RAMP and SORT

// X, Y, M and S operands are bits; every other operand counts as a word.
bool IsBitOperand(const std::string& text)
{
    // Only the first letter counts. DECO and ENCO ask this separately for source and target, so
    // bits and words can be mixed freely between the two.
    return !text.empty() && (text[0] == 'X' || text[0] == 'Y' || text[0] == 'M' || text[0] == 'S');
}

} // namespace

int32_t CPlcSimulator::ExecDECO(ExecCall& call)
{
    return RunApplied(call, 3, [this](CAppliedStatement& op) {
        int32_t count = 0;
        if (!op.Read(2, kAccess16, count)) {
            return false;
        }
        count = sim::Signed16(count);
        const bool bitTarget = IsBitOperand(op.OperandText(1));
        // A count of zero succeeds and leaves the target untouched, so it has to be caught before
        // the range test and the shift below.
        if (count == 0) {
            return true;
        }
        // The limit follows the target: 8 code bits select one of 256 target bits, while a word
        // has 16 bits and so takes at most 4.
        if (count < 0 || count > (bitTarget ? 8 : 4)) {
            return false;
        }
        int32_t code = 0;
        if (IsBitOperand(op.OperandText(0))) {
            std::vector<int32_t> bits;
            if (!ReadRow(op.Operand(0), count, kAccessBit, bits)) {
                return false;
            }
            for (int32_t i = 0; i < count; ++i) {
                // The first source bit is the least significant: with a count of 3, bits 1, 0, 1
                // give code 5.
                code |= (bits[static_cast<size_t>(i)] != 0 ? 1 : 0) << i;
            }
        } else {
            // A word source always yields its low four bits.
            if (!op.Read(0, kAccess16, code)) {
                return false;
            }
            code &= 15;
        }
        if (!bitTarget) {
            // The whole word is replaced, so code 5 writes 32 and clears whatever the word held
            // before.
            return op.Write(1, 1 << code, kAccess16);
        }
        // The row of 2^count bits is cleared before one is set, which leaves no bit on from an
        // earlier code. With a count of 3 and code 5, eight bits go off and then the one at offset
        // 5 comes on.
        return WriteRow(op.Operand(1), std::vector<int32_t>(size_t{1} << count, 0), kAccessBit) &&
               Write(op.Operand(1).Next(code), 1, kAccessBit);
    });
}

int32_t CPlcSimulator::ExecENCO(ExecCall& call)
{
    return RunApplied(call, 3, [this](CAppliedStatement& op) {
        int32_t count = 0;
        if (!op.Read(2, kAccess16, count)) {
            return false;
        }
        count = sim::Signed16(count);
        if (count == 0) {
            return true;
        }
        const bool bitSource = IsBitOperand(op.OperandText(0));
        // For a word source the limit of 4 keeps the scan within its 16 bits; a bit source may
        // span up to 256 bits.
        if (!CheckValue(count > 0 && count <= (bitSource ? 8 : 4))) {
            return false;
        }
        const int32_t width = int32_t{1} << count;
        // Stays at -1 when no source bit is on, which is how the code below tells that case from a
        // bit found at position 0.
        int32_t position = -1;
        if (bitSource) {
            std::vector<int32_t> bits;
            if (!ReadRow(op.Operand(0), width, kAccessBit, bits)) {
                return false;
            }
            for (int32_t i = 0; i < width; ++i) {
                // A later bit replaces an earlier one, so the highest wins: with bits 1 and 6 on,
                // the position is 6.
                position = bits[static_cast<size_t>(i)] != 0 ? i : position;
            }
        } else {
            int32_t word = 0;
            if (!op.Read(0, kAccess16, word)) {
                return false;
            }
            for (int32_t i = 0; i < width; ++i) {
                position = ((word >> i) & 1) != 0 ? i : position;
            }
        }
        if (!IsBitOperand(op.OperandText(1))) {
            // The word is zeroed before the position is tested. With no source bit on, it
            // therefore keeps 0 and the statement still reports failure.
            return op.Write(1, 0, kAccess16) && position >= 0 && op.Write(1, position, kAccess16);
        }
        // A bit target differs from a word target here: with no source bit on it keeps its old
        // state and the statement succeeds.
        if (position < 0) {
            return true;
        }
        // The position goes in most significant bit first.
        std::vector<int32_t> bits(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            bits[static_cast<size_t>(i)] = (position >> (count - 1 - i)) & 1;
        }
        return WriteRow(op.Operand(1), std::vector<int32_t>(bits.size(), 0), kAccessBit) &&
               WriteRow(op.Operand(1), bits, kAccessBit);
    });
}

int32_t CPlcSimulator::ExecANS(ExecCall& call)
{
    const CStatement& statement = call.statement;
    if (call.condition == 0) {
        // Off, the timer is cleared and the annunciator left alone.
        if (statement.refs.empty()) {
            return kExecOperandError;
        }
        // The same operand is written twice, as a word for the timer's value and as a bit for its
        // contact.
        return Write(statement.refs[0], 0, kAccess16) && Write(statement.refs[0], 0, kAccessBit) ? kExecDone
                                                                                                : kExecOperandError;
    }
    return RunApplied(call, 3, [&](CAppliedStatement& op) {
        int32_t time = 0;
        if (!op.Read(1, kAccess16, time)) {
            return false;
        }
        const OperandRef& timer = op.Operand(0);
        if (op.OperandText(0).front() != 'T') {
            return true;
        }
        // Every timer has its own stamp; a number beyond them names none.
        if (timer.form != OperandRef::Form::kElement || timer.number >= PlcMemoryImage::kTimerCount) {
            return false;
        }
        const auto n = static_cast<size_t>(timer.number);
        const TimerUnit& unit = UnitOfTimer(static_cast<int32_t>(timer.number));
        // Time is counted in whole timer units: at 1234 ms a timer with a 100 ms unit reads 12.
        // The stamp is stored in the same unit, so the two can be subtracted directly.
        const auto now = static_cast<int64_t>(m_pFrame->SimClock().NowMilliseconds() / static_cast<uint64_t>(unit.unitMs));
        PlcMemoryImage& image = Image();
        int32_t& contact = image.m_bits[static_cast<size_t>(PlcMemoryImage::kCellT) + n];
        // The first execution after an off condition only takes the stamp; the time is compared
        // from the next one on. A retentive timer keeps its value and contact through this step.
        if (PreviousCondition(call) == 0) {
            image.m_timerStamps[n] = now;
            if (!unit.retentive) {
                image.m_timerValues[n] = 0;
                contact = 0;
            }
            return true;
        }
        const int64_t elapsed = (now - image.m_timerStamps[n]) & 0xFFFF;
        if (elapsed < time) {
            image.m_timerValues[n] = static_cast<int16_t>(elapsed);
            contact = 0;
            return true;
        }
        // The value stops at the set time. With a time of 30 and a stamp of 100, a clock of 125
        // stores 25 with the contact off; at 130 it stores 30, and contact and annunciator come
        // on.
        image.m_timerValues[n] = static_cast<int16_t>(time);
        contact = 1;
        return op.Write(2, 1, kAccessBit);
    });
}

int32_t CPlcSimulator::ExecANR(ExecCall& call)
{
    // ANRP resets one annunciator a rise, ANR all of them.
    return RunApplied(call, 0, [&](CAppliedStatement&) {
        // Scans upwards, so the pulse form resets the lowest-numbered annunciator that is on.
        for (int32_t step = kFirstAnnunciator; step <= kLastAnnunciator; ++step) {
            if (ReadBit('S', step)) {
                WriteBit('S', step, false);
                if (call.pulse != 0) {
                    break;
                }
            }
        }
        return true;
    });
}

int32_t CPlcSimulator::ExecRAMP(ExecCall& call)
{
    return RunApplied(call, 4, [&](CAppliedStatement& op) {
        const bool rises = PreviousCondition(call) == 0;
        int32_t values[4] = {};
        int32_t step = 0;
        for (size_t i = 0; i < 4; ++i) {
            if (!op.Read(i, kAccess16, values[i])) {
                return false;
            }
            values[i] = sim::Signed16(values[i]);
        }
        // The step counter lives in the element after the current value, so the third operand
        // takes up two words of PLC memory.
        const OperandRef counter = op.Operand(2).Next(1);
        if (!Read(counter, kAccess16, step)) {
            return false;
        }
        step = sim::Signed16(step);
        const auto [from, to, current, steps] = values;
        // A ramp needs at least one step: it divides by their number.
        if (steps <= 0) {
            return false;
        }
        // Catches a current value from which one more whole step would pass the target, for
        // instance after the program wrote to it. The two branches serve rising and falling ramps.
        const bool overshoot = from <= to ? current + (to - from) / steps > to : current - (from - to) / steps < to;
        // Restarts from the first value. The done relay stays off on a fresh start but is on when
        // a finished ramp wraps round.
        if (rises || overshoot || step >= steps) {
            WriteBit('M', kDone, !rises);
            return Write(counter, 0, kAccess16) && op.Write(2, from, kAccess16);
        }
        WriteBit('M', kDone, false);
        const int32_t next = step + 1;
        if (next < steps) {
            const double slope = static_cast<double>(to - from) / steps;
            // Each value is computed from the start, not from the previous value, so truncation
            // does not add up: 0 to 10 in 3 steps gives 3, 6 and then 10.
            const auto value = static_cast<int32_t>(from + std::trunc(slope * next));
            return op.Write(2, value, kAccess16) && Write(counter, next, kAccess16);
        }
        // The last step writes the target itself and stores the full count, which makes the next
        // execution restart the ramp.
        WriteBit('M', kDone, true);
        return op.Write(2, to, kAccess16) && Write(counter, steps, kAccess16);
    });
}

int32_t CPlcSimulator::ExecSORT(ExecCall& call)
{
    return RunApplied(call, 5, [&](CAppliedStatement& op) {
        SimulatorState& state = m_pFrame->m_sim;
        if (PreviousCondition(call) == 0) {
            // The step number is shared by the whole simulator, not kept for each statement, so a
            // SORT that starts resets the progress of another still under way.
            state.m_nSortStep = 1;
            WriteBit('M', kDone, false);
        }
        int32_t values[5] = {};
        for (size_t i = 0; i < 5; ++i) {
            if (!op.Read(i, kAccess16, values[i])) {
                return false;
            }
        }
        const int32_t rows = sim::Signed16(values[1]);
        const int32_t columns = sim::Signed16(values[2]);
        const int32_t key = sim::Signed16(values[4]);
        // With 5 rows, executions one to five write the table and the sixth sets the relay. A row
        // count of zero or less also ends here, so below this point there is at least one row.
        if (state.m_nSortStep > rows) {
            WriteBit('M', kDone, true);
            return true;
        }
        // The working table holds 50 rows of 10 columns.
        if (rows > kSortRows || columns > kSortColumns || !CheckValue(key >= 1 && key <= columns)) {
            return false;
        }
        std::vector<int32_t> cells;
        if (!ReadRow(op.Operand(0), rows * columns, kAccess16, cells)) {
            return false;
        }
        // Column by column: cell (r, c) is element c * rows + r.
        auto cell = [&](int32_t row, int32_t column) -> int32_t& {
            return cells[static_cast<size_t>(column * rows + row)];
        };
        // Each execution reads the source afresh and repeats the bubble sort with one more pass
        // than the last. The first merely copies the table; with 5 rows the fifth makes the 4
        // passes that finish the order.
        for (int32_t pass = 0; pass < state.m_nSortStep - 1; ++pass) {
            for (int32_t row = 0; row + 1 < rows - pass; ++row) {
                // The strict comparison leaves rows with equal keys in their order, and a swap
                // moves whole rows so their cells stay together.
                if (cell(row, key - 1) > cell(row + 1, key - 1)) {
                    for (int32_t column = 0; column < columns; ++column) {
                        std::swap(cell(row, column), cell(row + 1, column));
                    }
                }
            }
        }
        if (!WriteRow(op.Operand(3), cells, kAccess16)) {
            return false;
        }
        ++state.m_nSortStep;
        return true;
    });
}

std::span<const DispatchRow> DecodeDispatchRows()
{
    using F = ArgForm;
    using S = CPlcSimulator;
    // Static because the returned span only points at the array, which must outlive the call.
    // Names ending in P differ from their base row only in the second number.
    static constexpr DispatchRow kRows[] = {
        {"DECO", "DECO", F::W, 0, 0, 0, &S::ExecDECO}, {"DECOP", "DECO", F::W, 0, 1, 0, &S::ExecDECO},
        {"ENCO", "ENCO", F::W, 0, 0, 0, &S::ExecENCO}, {"ENCOP", "ENCO", F::W, 0, 1, 0, &S::ExecENCO},
        {"ANS", "ANS", F::W, 0, 0, 0, &S::ExecANS},    {"ANR", "ANR", F::W, 0, 0, 0, &S::ExecANR},
        {"ANRP", "ANR", F::W, 0, 1, 0, &S::ExecANR},   {"RAMP", "RAMP", F::W, 0, 0, 0, &S::ExecRAMP},
        {"SORT", "SORT", F::W, 0, 0, 0, &S::ExecSORT},
    };
    return kRows;
}
