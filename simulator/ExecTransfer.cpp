// The transfer and conversion executors: SMOV, CML, BMOV, FMOV, XCH, BCD
// and BIN.

#include "app/MainFrameState.h"
#include "simulator/PlcSimulator.h"
#include "simulator/SimNumbers.h"

#include <array>
#include <vector>

namespace {

constexpr int32_t kDigitsPerWord = 4;
// ExecBMOV refuses a larger count, which also bounds its buffer.
constexpr int32_t kBlockMoveLimit = 512;

// Index 0 receives the lowest digit: 1234 in base 10 gives 4, 3, 2, 1. Whatever lies above the
// fourth digit is dropped.
std::array<int32_t, kDigitsPerWord> SplitDigits(int32_t value, int32_t base)
{
    std::array<int32_t, kDigitsPerWord> digits{};
    for (int32_t& digit : digits) {
        digit = value % base;
        value /= base;
    }
    return digits;
}

// The inverse of SplitDigits: it starts with the highest digit and makes room for the next by
// multiplying.
int32_t JoinDigits(const std::array<int32_t, kDigitsPerWord>& digits, int32_t base)
{
    int32_t value = 0;
    for (int32_t i = kDigitsPerWord - 1; i >= 0; --i) {
        value = value * base + digits[static_cast<size_t>(i)];
    }
    return value;
}

} // namespace

// Copies a run of digits from operand 0 into operand 3 and keeps the other digits there. Operands
// 1 and 4 give the highest position in source and target, counted from 1 at the lowest digit, and
// operand 2 the number of digits. The runs go downward from those positions.
int32_t CPlcSimulator::ExecSMOV(ExecCall& call)
{
    return RunApplied(call, 5, [this](CAppliedStatement& op) {
        int32_t values[5] = {};
        for (size_t i = 0; i < 5; ++i) {
            if (!op.Read(i, kAccess16, values[i])) {
                return false;
            }
        }
        const int32_t source = values[0];
        const int32_t highestSource = sim::Signed16(values[1]);
        const int32_t count = sim::Signed16(values[2]);
        const int32_t highestTarget = sim::Signed16(values[4]);
        // M8168 chooses the digits: on, the four hexadecimal ones; off, decimal ones, where a
        // source above 9999 has too many.
        const bool hex = ReadBit('M', 8168);
        // A word has four digits: a position above the fourth names none.
        if (highestSource < count || highestTarget < count || highestSource > kDigitsPerWord ||
            highestTarget > kDigitsPerWord || (!hex && source > 9999)) {
            return false;
        }
        const int32_t base = hex ? 16 : 10;
        const std::array<int32_t, kDigitsPerWord> from = SplitDigits(source, base);
        std::array<int32_t, kDigitsPerWord> to = SplitDigits(values[3], base);
        for (int32_t k = 1; k <= count; ++k) {
            // The checks above keep both indexes within 0 to 3. Source 1234 from position 4, count
            // 2, into 5678 at position 3 copies 1 and 2 and gives 5128.
            to[static_cast<size_t>(highestTarget - k)] = from[static_cast<size_t>(highestSource - k)];
        }
        return op.Write(3, JoinDigits(to, base), kAccess16);
    });
}

int32_t CPlcSimulator::ExecCML(ExecCall& call)
{
    return RunApplied(call, 2, [](CAppliedStatement& op) {
        int32_t value = 0;
        // The 16-bit case inverts just the low half, since ~ would also set the 16 bits above the
        // word: H00FF becomes HFF00.
        return op.Read(0, value) && op.Write(1, op.Width() == kAccess32 ? ~value : (value ^ 0xFFFF));
    });
}

// Copies a block of words through a buffer, in the direction M8024 asks for.
int32_t CPlcSimulator::ExecBMOV(ExecCall& call)
{
    return RunApplied(call, 3, [this](CAppliedStatement& op) {
        int32_t check = 0;
        int32_t count = 0;
        // The two values read into check are not used. The reads make an unreadable source or
        // target fail here, even when the count is 0.
        if (!op.Read(0, kAccess16, check) || !op.Read(1, kAccess16, check) || !op.Read(2, kAccess16, count)) {
            return false;
        }
        count = sim::Signed16(count);
        if (count < 0 || count > kBlockMoveLimit) {
            return false;
        }
        // M8024 on moves the block back, from D to S.
        const bool back = ReadBit('M', 8024);
        const OperandRef& from = op.Operand(back ? 1 : 0);
        const OperandRef& to = op.Operand(back ? 0 : 1);
        std::vector<int32_t> words;
        // The whole block is read before the first write, so overlapping ranges work: D0 to D1
        // with count 3 writes the values D0 to D2 had before the move.
        return ReadRow(from, count, kAccess16, words) && WriteRow(to, words, kAccess16);
    });
}

// Writes one value to count elements from operand 1 up. A count of 0 or less writes none and
// succeeds; when a write fails, the elements already filled keep the value.
int32_t CPlcSimulator::ExecFMOV(ExecCall& call)
{
    return RunApplied(call, 3, [this](CAppliedStatement& op) {
        int32_t value = 0;
        int32_t check = 0;
        int32_t count = 0;
        if (!op.Read(0, value) || !op.Read(1, check) || !op.Read(2, count)) {
            return false;
        }
        // Without the sign, a 16-bit count of HFFFF would ask for 65535 elements instead of none.
        if (op.Width() == kAccess16) {
            count = sim::Signed16(count);
        }
        // Every area ends, so a fill past its end stops at the first element beyond it.
        for (int32_t i = 0; i < count; ++i) {
            if (!Write(op.Element(1, i), value, op.Width())) {
                return false;
            }
        }
        return true;
    });
}

// Exchanges two operands, or, with M8160 on, swaps bytes within a single one.
int32_t CPlcSimulator::ExecXCH(ExecCall& call)
{
    return RunApplied(call, 2, [this](CAppliedStatement& op) {
        int32_t first = 0;
        int32_t second = 0;
        if (ReadBit('M', 8160)) {
            // The byte swap works on one operand, so both texts must be the same; differing texts
            // fail before anything is read or written.
            return op.OperandText(0) == op.OperandText(1) && op.Read(0, first) &&
                   op.Write(0, static_cast<int32_t>(sim::SwapBytesOfWords(static_cast<uint32_t>(first))));
        }
        // Both values are in hand before the first write, which would otherwise destroy one of
        // them.
        return op.Read(0, first) && op.Read(1, second) && op.Write(0, second) && op.Write(1, first);
    });
}

int32_t CPlcSimulator::ExecBCD(ExecCall& call)
{
    return RunApplied(call, 2, [this](CAppliedStatement& op) {
        int32_t value = 0;
        if (!op.Read(0, value)) {
            return false;
        }
        // The largest numbers that fit one decimal digit in every four bits: four digits in a
        // word, eight in a double word. 1234 becomes H1234. Outside the range the && skips the
        // write.
        const int32_t highest = op.Width() == kAccess32 ? 99999999 : 9999;
        return CheckValue(value >= 0 && value <= highest) && op.Write(1, ToBcd(value));
    });
}

int32_t CPlcSimulator::ExecBIN(ExecCall& call)
{
    return RunApplied(call, 2, [this](CAppliedStatement& op) {
        int32_t value = 0;
        if (!op.Read(0, value)) {
            return false;
        }
        // A negative result marks a value that cannot be converted; the target is then left alone.
        // H1234 becomes 1234.
        const int32_t number = FromBcd(value);
        return CheckValue(number >= 0) && op.Write(1, number);
    });
}

std::span<const DispatchRow> TransferDispatchRows()
{
    using F = ArgForm;
    using S = CPlcSimulator;
    // The span returned refers to these rows, so they have to be static. SMOV and BMOV have no
    // 32-bit rows and their executors access words only. The others take their width from the
    // statement, which is how one method serves both forms.
    static constexpr DispatchRow kRows[] = {
        {"SMOV", "SMOV", F::W, 0, 0, 0, &S::ExecSMOV},   {"SMOVP", "SMOV", F::W, 0, 1, 0, &S::ExecSMOV},
        {"CML", "CML", F::W, 0, 0, 0, &S::ExecCML},      {"CMLP", "CML", F::W, 0, 1, 0, &S::ExecCML},
        {"DCML", "CML", F::W, 1, 0, 0, &S::ExecCML},     {"DCMLP", "CML", F::W, 1, 1, 0, &S::ExecCML},
        {"BMOV", "BMOV", F::W, 0, 0, 0, &S::ExecBMOV},   {"BMOVP", "BMOV", F::W, 0, 1, 0, &S::ExecBMOV},
        {"FMOV", "FMOV", F::W, 0, 0, 0, &S::ExecFMOV},   {"DFMOV", "FMOV", F::W, 1, 0, 0, &S::ExecFMOV},
        {"FMOVP", "FMOV", F::W, 0, 1, 0, &S::ExecFMOV},  {"DFMOVP", "FMOV", F::W, 1, 1, 0, &S::ExecFMOV},
        {"XCH", "XCH", F::W, 0, 0, 0, &S::ExecXCH},      {"DXCH", "XCH", F::W, 1, 0, 0, &S::ExecXCH},
        {"XCHP", "XCH", F::W, 0, 1, 0, &S::ExecXCH},     {"DXCHP", "XCH", F::W, 1, 1, 0, &S::ExecXCH},
        {"BCD", "BCD", F::W, 0, 0, 0, &S::ExecBCD},      {"BCDP", "BCD", F::W, 0, 1, 0, &S::ExecBCD},
        {"DBCD", "BCD", F::W, 1, 0, 0, &S::ExecBCD},     {"DBCDP", "BCD", F::W, 1, 1, 0, &S::ExecBCD},
        {"BIN", "BIN", F::W, 0, 0, 0, &S::ExecBIN},      {"BINP", "BIN", F::W, 0, 1, 0, &S::ExecBIN},
        {"DBIN", "BIN", F::W, 1, 0, 0, &S::ExecBIN},     {"DBINP", "BIN", F::W, 1, 1, 0, &S::ExecBIN},
    };
    return kRows;
}
