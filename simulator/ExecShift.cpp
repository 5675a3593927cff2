// The rotation, shift and FIFO executors: ROR, ROL, RCR, RCL, SFTR, SFTL,
// WSFR, WSFL, SFWR and SFRD. All of them use the carry relay M8022.

#include "app/MainFrameState.h"
#include "simulator/PlcSimulator.h"
#include "simulator/SimNumbers.h"

#include <vector>

namespace {

// Each value travels in a dispatch row as its kind, so ExecRotate serves four instructions. The
// last two also pass the old carry through the word.
enum : int32_t { kRotateRight, kRotateLeft, kCarryRight, kCarryLeft };
// Kinds of the row shifts: the direction, and words in place of bits.
enum : int32_t { kShiftRight = 0, kShiftLeft = 1, kWordShiftRight = 2, kWordShiftLeft = 3 };

// ExecShiftRow refuses a row longer than this, which also bounds the vectors it fills.
constexpr int32_t kBitRowLimit = 1024;
constexpr int32_t kWordRowLimit = 512;
constexpr int32_t kFifoLimit = 512;

// The rotations store the last bit they move out here; SFWR and SFRD use it to report a full or an
// empty FIFO. The row shifts leave it alone.
constexpr int32_t kCarry = 8022;

} // namespace

// Rotates operand 0 in place by the count in operand 1, at the width of the instruction. The ends
// of a 16-bit or 32-bit word are joined by OR-ing two opposite shifts. A refused count returns
// false before the carry or the word is touched.
int32_t CPlcSimulator::ExecRotate(ExecCall& call)
{
    return RunApplied(call, 2, [&](CAppliedStatement& op) {
        int32_t value = 0;
        int32_t count = 0;
        if (!op.Read(0, value) || !op.Read(1, count)) {
            return false;
        }
        const int32_t bits = op.Width();
        if (bits == kAccess16) {
            count = sim::Signed16(count);
        }
        // The carry expression below shifts by n - 1 or w - n, so the count has to lie from 1 to
        // the width. A count equal to the width is a full turn and gives the same word again.
        if (count <= 0 || count > bits) {
            return false;
        }
        // Taken before the new carry is stored, since RCR and RCL still need the previous state.
        const bool oldCarry = ReadBit('M', kCarry);
        // The work is done in 64 bits because a 32-bit value shifted by 32 would be undefined. The
        // mask then cuts off what a left shift pushes above the word.
        const uint64_t mask = bits == kAccess32 ? 0xFFFFFFFFull : 0xFFFFull;
        const uint64_t word = static_cast<uint32_t>(value) & mask;
        const auto n = static_cast<uint32_t>(count);
        const auto w = static_cast<uint32_t>(bits);
        const bool right = call.kind == kRotateRight || call.kind == kCarryRight;
        // The last bit to leave is bit n - 1 going right and bit w - n going left. ROR of H0001 by
        // 1 in 16 bits takes bit 0, so the carry goes on and the word becomes H8000.
        const bool carry = ((word >> (right ? n - 1 : w - n)) & 1) != 0;
        uint64_t rotated = (right ? (word >> n) | (word << (w - n)) : (word << n) | (word >> (w - n))) & mask;
        if (call.kind == kCarryRight || call.kind == kCarryLeft) {
            // The old carry enters where the last bit crossed the end.
            const uint32_t entry = call.kind == kCarryRight ? w - n : n - 1;
            // Clears one bit of the rotated word and puts the old carry there. RCR of H0001 by 1
            // with the carry off replaces bit 15, giving 0 with the carry on.
            rotated = (rotated & ~(uint64_t{1} << entry)) | (uint64_t{oldCarry ? 1u : 0u} << entry);
        }
        WriteBit('M', kCarry, carry);
        return op.Write(0, static_cast<int32_t>(static_cast<uint32_t>(rotated)));
    });
}

// Shifts a row of bits or words by count places and fills the gap from operand 0. Operand 1 is the
// row, operand 2 its length and operand 3 the count. The shift happens in memory and the row is
// written back once at the end.
int32_t CPlcSimulator::ExecShiftRow(ExecCall& call)
{
    return RunApplied(call, 4, [&](CAppliedStatement& op) {
        const bool words = call.kind == kWordShiftRight || call.kind == kWordShiftLeft;
        const int32_t width = words ? kAccess16 : kAccessBit;
        int32_t length = 0;
        int32_t count = 0;
        if (!op.Read(2, kAccess16, length) || !op.Read(3, kAccess16, count)) {
            return false;
        }
        length = sim::Signed16(length);
        count = sim::Signed16(count);
        // Together these tests also rule out a negative length. A count of 0 is accepted and
        // brings nothing in; a count equal to the length replaces the whole row.
        if (count < 0 || length < count || length > (words ? kWordRowLimit : kBitRowLimit)) {
            return false;
        }
        std::vector<int32_t> incoming;
        std::vector<int32_t> row;
        // Both rows are read in full before anything is written, so they may overlap, and a failed
        // read leaves the row as it was.
        if (!ReadRow(op.Operand(0), count, width, incoming) || !ReadRow(op.Operand(1), length, width, row)) {
            return false;
        }
        const auto kept = static_cast<std::ptrdiff_t>(length - count);
        // With length 8 and count 3, a right shift moves entries 3 to 7 down to 0 to 4 and puts
        // the incoming ones at 5 to 7. A left shift moves 0 to 4 up to 3 to 7 and fills 0 to 2.
        if (call.kind == kShiftRight || call.kind == kWordShiftRight) {
            std::copy(row.begin() + count, row.end(), row.begin());
            std::copy(incoming.begin(), incoming.end(), row.begin() + kept);
        } else {
            // The ranges overlap and the target lies higher, so the copy has to run from the end;
            // a forward copy would overwrite entries not yet moved.
            std::copy_backward(row.begin(), row.begin() + kept, row.end());
            std::copy(incoming.begin(), incoming.end(), row.begin());
        }
        return WriteRow(op.Operand(1), row, width);
    });
}

// Appends operand 0 to a FIFO whose head, operand 1, holds the number of stored entries; the
// entries follow it.
int32_t CPlcSimulator::ExecSFWR(ExecCall& call)
{
    return RunApplied(call, 3, [this](CAppliedStatement& op) {
        int32_t data = 0;
        int32_t pointer = 0;
        int32_t length = 0;
        if (!op.Read(0, kAccess16, data) || !op.Read(1, kAccess16, pointer) || !op.Read(2, kAccess16, length)) {
            return false;
        }
        length = sim::Signed16(length);
        // The length includes the head word, so 2 is the smallest FIFO that can hold an entry.
        if (length < 2 || length > kFifoLimit) {
            return false;
        }
        // The pointer is the 16-bit pattern: a negative one reads as full.
        if (pointer >= length - 1) {
            // A full FIFO is a normal outcome: the carry goes on, nothing is stored and the call
            // still succeeds. With length 5 that happens from pointer 4 on.
            WriteBit('M', kCarry, true);
            return true;
        }
        // The entry goes in before the pointer moves, so a failed write never counts an entry that
        // is not there. Pointer 2 stores at head + 3 and becomes 3.
        if (!Write(op.Operand(1).Next(pointer + 1), data, kAccess16) || !op.Write(1, pointer + 1, kAccess16)) {
            return false;
        }
        if (ReadBit('M', kCarry)) {
            WriteBit('M', kCarry, false);
        }
        return true;
    });
}

// Takes the oldest entry, the one right after the head in operand 0, into operand 1 and closes the
// gap by moving the others down one place.
int32_t CPlcSimulator::ExecSFRD(ExecCall& call)
{
    return RunApplied(call, 3, [this](CAppliedStatement& op) {
        int32_t pointer = 0;
        int32_t length = 0;
        if (!op.Read(0, kAccess16, pointer) || !op.Read(2, kAccess16, length)) {
            return false;
        }
        length = sim::Signed16(length);
        if (length < 2 || length > kFifoLimit) {
            return false;
        }
        // An empty FIFO sets the carry and leaves the target as it is, without an error.
        if (pointer == 0) {
            WriteBit('M', kCarry, true);
            return true;
        }
        const OperandRef& fifo = op.Operand(0);
        int32_t oldest = 0;
        if (!Read(fifo.Next(1), kAccess16, oldest) || !op.Write(1, oldest, kAccess16) ||
            !op.Write(0, pointer - 1, kAccess16)) {
            return false;
        }
        // The order must be ascending, so that each entry is read before it is overwritten. With
        // length 5, entries 2 to 4 move to 1 to 3; entry 4 keeps its value, and the lowered
        // pointer decides what still counts.
        for (int32_t i = 1; i <= length - 2; ++i) {
            int32_t entry = 0;
            if (!Read(fifo.Next(i + 1), kAccess16, entry) || !Write(fifo.Next(i), entry, kAccess16)) {
                return false;
            }
        }
        return true;
    });
}

std::span<const DispatchRow> ShiftDispatchRows()
{
    using F = ArgForm;
    using S = CPlcSimulator;
    // Static, because the returned span only refers to the rows. The fourth column is 1 for the
    // 32-bit D forms and the fifth for the P forms. Only the rotations have D rows; the other
    // executors read and write at fixed widths.
    static constexpr DispatchRow kRows[] = {
        {"ROR", "ROR", F::W, 0, 0, kRotateRight, &S::ExecRotate},   {"RORP", "ROR", F::W, 0, 1, kRotateRight, &S::ExecRotate},
        {"DROR", "ROR", F::W, 1, 0, kRotateRight, &S::ExecRotate},  {"DRORP", "ROR", F::W, 1, 1, kRotateRight, &S::ExecRotate},
        {"ROL", "ROL", F::W, 0, 0, kRotateLeft, &S::ExecRotate},    {"ROLP", "ROL", F::W, 0, 1, kRotateLeft, &S::ExecRotate},
        {"DROL", "ROL", F::W, 1, 0, kRotateLeft, &S::ExecRotate},   {"DROLP", "ROL", F::W, 1, 1, kRotateLeft, &S::ExecRotate},
        {"RCR", "RCR", F::W, 0, 0, kCarryRight, &S::ExecRotate},    {"RCRP", "RCR", F::W, 0, 1, kCarryRight, &S::ExecRotate},
        {"DRCR", "RCR", F::W, 1, 0, kCarryRight, &S::ExecRotate},   {"DRCRP", "RCR", F::W, 1, 1, kCarryRight, &S::ExecRotate},
        {"RCL", "RCL", F::W, 0, 0, kCarryLeft, &S::ExecRotate},     {"RCLP", "RCL", F::W, 0, 1, kCarryLeft, &S::ExecRotate},
        {"DRCL", "RCL", F::W, 1, 0, kCarryLeft, &S::ExecRotate},    {"DRCLP", "RCL", F::W, 1, 1, kCarryLeft, &S::ExecRotate},
        {"SFTR", "SFTR", F::W, 0, 0, kShiftRight, &S::ExecShiftRow}, {"SFTRP", "SFTR", F::W, 0, 1, kShiftRight, &S::ExecShiftRow},
        {"SFTL", "SFTL", F::W, 0, 0, kShiftLeft, &S::ExecShiftRow}, {"SFTLP", "SFTL", F::W, 0, 1, kShiftLeft, &S::ExecShiftRow},
        {"WSFR", "WSFR", F::W, 0, 0, kWordShiftRight, &S::ExecShiftRow}, {"WSFRP", "WSFR", F::W, 0, 1, kWordShiftRight, &S::ExecShiftRow},
        {"WSFL", "WSFL", F::W, 0, 0, kWordShiftLeft, &S::ExecShiftRow}, {"WSFLP", "WSFL", F::W, 0, 1, kWordShiftLeft, &S::ExecShiftRow},
        {"SFWR", "SFWR", F::W, 0, 0, 0, &S::ExecSFWR},             {"SFWRP", "SFWR", F::W, 0, 1, 0, &S::ExecSFWR},
        {"SFRD", "SFRD", F::W, 0, 0, 0, &S::ExecSFRD},             {"SFRDP", "SFRD", F::W, 0, 1, 0, &S::ExecSFRD},
    };
    return kRows;
}
