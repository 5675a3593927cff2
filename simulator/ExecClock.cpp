// The byte-swap, time-of-day and Gray-code executors: SWAP, TZCP, TADD,
// TSUB, TRD, TWR, GRY and GBIN. A time of day is three registers in a row:
// hours, minutes, seconds.

#include "app/MainFrameState.h"
#include "simulator/PlcSimulator.h"
#include "simulator/SimNumbers.h"

#include <array>

namespace {

using TimeOfDay = std::array<int32_t, 3>;

// Turns a time into one number that can be compared: 23:59:59 gives (23 * 60 + 59) * 60 + 59 =
// 86399. The parts should have passed AreTimesOfDay first.
int32_t Seconds(const TimeOfDay& time) { return (time[0] * 60 + time[1]) * 60 + time[2]; }

} // namespace

// Fills times[i] from the three registers starting at operand i; the length of the span sets how
// many operands are read. On failure the array may be partly filled, so the callers give up
// without using it.
bool CPlcSimulator::ReadTimesOfDay(const CAppliedStatement& op, std::span<TimeOfDay> times) const
{
    // The hours of every operand first, then the minutes, then the seconds.
    for (int32_t part = 0; part < 3; ++part) {
        for (size_t i = 0; i < times.size(); ++i) {
            if (!Read(op.Operand(i).Next(part), kAccess16, times[i][static_cast<size_t>(part)])) {
                return false;
            }
        }
    }
    return true;
}

// One part out of range refuses the whole set. Testing the upper limits is enough for values that
// are not sign-extended: a register holding -1 arrives as 65535 and exceeds each limit.
bool CPlcSimulator::AreTimesOfDay(std::span<const TimeOfDay> times)
{
    // Compared as read: a negative register is a large pattern.
    for (const TimeOfDay& time : times) {
        if (time[0] > 23 || time[1] > 59 || time[2] > 59) {
            return false;
        }
    }
    return true;
}

// Reads operand 0 and writes the result back to it, so each run works on what the last run left.
int32_t CPlcSimulator::ExecSWAP(ExecCall& call)
{
    return RunApplied(call, 1, [](CAppliedStatement& op) {
        int32_t value = 0;
        return op.Read(0, value) && op.Write(0, static_cast<int32_t>(sim::SwapBytesOfWords(static_cast<uint32_t>(value))));
    });
}

// Places a time against a range. Operands 0 and 1 are the limits, 2 is the time, and 3 is the
// first of three result bits.
int32_t CPlcSimulator::ExecTZCP(ExecCall& call)
{
    return RunApplied(call, 4, [this](CAppliedStatement& op) {
        std::array<TimeOfDay, 3> times{};
        // Reading and checking come before any write, so a bad time leaves the result bits as they
        // were.
        if (!ReadTimesOfDay(op, times) || !CheckValue(AreTimesOfDay(times))) {
            return false;
        }
        WriteBit('M', 8067, false);
        const int32_t lower = Seconds(times[0]);
        // An upper limit below the lower one is raised to it: with 10:00:00 and 8:00:00 only
        // 10:00:00 itself counts as inside.
        const int32_t upper = std::max(lower, Seconds(times[1]));
        const int32_t time = Seconds(times[2]);
        // Bit 0 means before the range, 1 inside and 2 after it. Both limits belong to the inside.
        return WriteBitRow(op.Operand(3), time < lower ? 0 : time > upper ? 2 : 1);
    });
}

// Adds two times part by part, carrying from seconds to minutes to hours. 10:30:45 plus 5:40:20
// has 65 seconds and 71 minutes, which gives 16:11:05.
int32_t CPlcSimulator::ExecTADD(ExecCall& call)
{
    return RunApplied(call, 3, [this](CAppliedStatement& op) {
        std::array<TimeOfDay, 2> times{};
        if (!ReadTimesOfDay(op, times) || !CheckValue(AreTimesOfDay(times))) {
            return false;
        }
        WriteBit('M', 8067, false);
        const int32_t secondSum = times[0][2] + times[1][2];
        const int32_t minuteSum = times[0][1] + times[1][1] + secondSum / 60;
        const int32_t hours = times[0][0] + times[1][0] + minuteSum / 60;
        const TimeOfDay sum{hours, minuteSum % 60, secondSum % 60};
        // M8020 marks a total of midnight, so it comes on for 24:00:00 as well as for 0:00:00.
        WriteBit('M', 8020, hours % 24 == 0 && sum[1] == 0 && sum[2] == 0);
        // A total of exactly 24 hours stays 24, without carry.
        const bool carry = hours >= 24 && hours % 24 != 0;
        // 20:00:00 plus 6:00:00 makes 26 hours: M8022 comes on and 2 is stored.
        WriteBit('M', 8022, carry);
        return WriteRow(op.Operand(2), {carry ? hours % 24 : hours, sum[1], sum[2]}, kAccess16);
    });
}

// Subtracts the second time from the first with borrows. For 1:00:00 minus 2:30:15 the seconds
// become 45, the minutes 29 and the hours -2, which is stored as 22:29:45 with M8021 on.
int32_t CPlcSimulator::ExecTSUB(ExecCall& call)
{
    return RunApplied(call, 3, [this](CAppliedStatement& op) {
        std::array<TimeOfDay, 2> times{};
        if (!ReadTimesOfDay(op, times) || !AreTimesOfDay(times)) {
            return false;
        }
        int32_t seconds = times[0][2] - times[1][2];
        const int32_t secondBorrow = seconds < 0 ? 1 : 0;
        seconds += 60 * secondBorrow;
        int32_t minutes = times[0][1] - times[1][1] - secondBorrow;
        const int32_t minuteBorrow = minutes < 0 ? 1 : 0;
        minutes += 60 * minuteBorrow;
        int32_t hours = times[0][0] - times[1][0] - minuteBorrow;
        // The flags are taken before the hours are wrapped, because afterwards the sign that M8021
        // reports is gone.
        WriteBit('M', 8020, hours == 0 && minutes == 0 && seconds == 0);
        WriteBit('M', 8021, hours < 0);
        if (hours < 0) {
            // The hours cannot fall below 0 - 23 - 1 = -24, so adding 24 once is enough.
            hours += 24;
        }
        return WriteRow(op.Operand(2), {hours, minutes, seconds}, kAccess16);
    });
}

// Copies the clock into seven registers starting at operand 0. The values are gathered first, so a
// failed read leaves the target row unwritten.
int32_t CPlcSimulator::ExecTRD(ExecCall& call)
{
    return RunApplied(call, 1, [this](CAppliedStatement& op) {
        // Year, month, day, hour, minute, second, weekday from the clock registers.
        std::vector<int32_t> clock;
        // The order of this list is the order of the target row. The first six numbers run
        // downwards and 8019 comes last, so sorting the list would mix up the parts.
        for (int32_t number : {8018, 8017, 8016, 8015, 8014, 8013, 8019}) {
            int32_t value = 0;
            if (!CElementReader(Image(), IsJqx()).ReadElement('D', number, kAccess16, value)) {
                return false;
            }
            clock.push_back(value);
        }
        return WriteRow(op.Operand(0), clock, kAccess16);
    });
}

// The simulated PLC's clock is the computer's: TWR changes nothing.
int32_t CPlcSimulator::ExecTWR(ExecCall&) { return kExecDone; }

// Converts in both directions: kind 0 goes to Gray code, any other kind comes back from it. A
// negative number is refused in either direction.
int32_t CPlcSimulator::ExecGRY(ExecCall& call)
{
    return RunApplied(call, 2, [&](CAppliedStatement& op) {
        int32_t value = 0;
        if (!op.Read(0, value)) {
            return false;
        }
        // A 16-bit value needs its sign restored before the test; otherwise 0xFFFF would pass as
        // 65535 instead of being refused as -1.
        const int32_t number = op.Width() == kAccess32 ? value : sim::Signed16(value);
        if (number < 0) {
            return false;
        }
        auto bits = static_cast<uint32_t>(number);
        if (call.kind == 0) {
            // Neighbouring bits are combined: 5 is 101, and 101 xor 010 gives 111, which is 7.
            return op.Write(1, static_cast<int32_t>(bits ^ (bits >> 1)));
        }
        // Each result bit is the exclusive-or of the source bits from it upward.
        for (uint32_t shift = 1; shift < 32; shift <<= 1) {
            // Doubling the shift covers 32 bits in five rounds. For 7 the first round turns 111
            // into 100 and the second gives 101, so 5 comes back.
            bits ^= bits >> shift;
        }
        return op.Write(1, static_cast<int32_t>(bits));
    });
}

// Table of the clock and Gray-code mnemonics. The P forms have 1 in the fifth column and the D
// forms 1 in the fourth; the time instructions have no D form.
std::span<const DispatchRow> ClockDispatchRows()
{
    using F = ArgForm;
    using S = CPlcSimulator;
    // ExecGRY tests for the literal 0, so this constant has to keep that value.
    constexpr int32_t kToGray = 0;
    constexpr int32_t kFromGray = 1;
    static constexpr DispatchRow kRows[] = {
        {"SWAP", "SWAP", F::W, 0, 0, 0, &S::ExecSWAP},   {"SWAPP", "SWAP", F::W, 0, 1, 0, &S::ExecSWAP},
        {"DSWAP", "SWAP", F::W, 1, 0, 0, &S::ExecSWAP},  {"DSWAPP", "SWAP", F::W, 1, 1, 0, &S::ExecSWAP},
        {"TZCP", "TZCP", F::W, 0, 0, 0, &S::ExecTZCP},   {"TZCPP", "TZCP", F::W, 0, 1, 0, &S::ExecTZCP},
        {"TADD", "TADD", F::W, 0, 0, 0, &S::ExecTADD},   {"TADDP", "TADD", F::W, 0, 1, 0, &S::ExecTADD},
        {"TSUB", "TSUB", F::W, 0, 0, 0, &S::ExecTSUB},   {"TSUBP", "TSUB", F::W, 0, 1, 0, &S::ExecTSUB},
        {"TRD", "TRD", F::W, 0, 0, 0, &S::ExecTRD},      {"TRDP", "TRD", F::W, 0, 1, 0, &S::ExecTRD},
        {"TWR", "TWR", F::W, 0, 0, 0, &S::ExecTWR},      {"TWRP", "TWR", F::W, 0, 1, 0, &S::ExecTWR},
        {"GRY", "GRY", F::W, 0, 0, kToGray, &S::ExecGRY},     {"GRYP", "GRY", F::W, 0, 1, kToGray, &S::ExecGRY},
        {"DGRY", "GRY", F::W, 1, 0, kToGray, &S::ExecGRY},    {"DGRYP", "GRY", F::W, 1, 1, kToGray, &S::ExecGRY},
        {"GBIN", "GBIN", F::W, 0, 0, kFromGray, &S::ExecGRY}, {"GBINP", "GBIN", F::W, 0, 1, kFromGray, &S::ExecGRY},
        {"DGBIN", "GBIN", F::W, 1, 0, kFromGray, &S::ExecGRY}, {"DGBINP", "GBIN", F::W, 1, 1, kFromGray, &S::ExecGRY},
    };
    return kRows;
}
