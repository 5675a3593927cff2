/*
 * Turns an operand into loads and stores on the memory image. Read and Write check the width, add
 * the index register's offset and branch on the operand's form; groups then go bit by bit, and the
 * other elements go straight to ReadElement or WriteElement, which check the range before touching
 * an array. The writer is itself a reader of the same image, so an index register is taken from
 * the memory being written. Failures come back as false and are passed up unchanged.
 */
#include "simulator/ElementAccess.h"

#include "simulator/SimNumbers.h"

namespace {

bool IsBitLetter(char c) { return c == 'X' || c == 'Y' || c == 'M' || c == 'S' || c == 'T' || c == 'C'; }

bool IsKnownWidth(int32_t width) { return width == kAccessBit || width == kAccess16 || width == kAccess32; }

// Drops the sign, so a stored -1 reads as 65535. Code that needs signed numbers has to convert the
// word back.
int32_t Unsigned16(int16_t word) { return static_cast<uint16_t>(word); }

// Both halves pass through uint16_t first; otherwise the sign of a negative low word would spill
// into the high half. High 1 and low 2 give 65538, high 0 and low -1 give 65535.
int32_t JoinWords(int16_t low, int16_t high)
{
    return sim::Wrap32((static_cast<int64_t>(static_cast<uint16_t>(high)) << 16) | static_cast<uint16_t>(low));
}

// The inverse of JoinWords: 65538 splits into low 2 and high 1, and -1 into two words of -1.
void SplitWords(int32_t value, int16_t& low, int16_t& high)
{
    const auto bits = static_cast<uint32_t>(value);
    low = static_cast<int16_t>(bits & 0xFFFF);
    high = static_cast<int16_t>(bits >> 16);
}

// Every width but 0 and 16 comes out as a double word, so callers check IsKnownWidth first.
ElementAccess AccessOfWidth(int32_t width)
{
    return width == kAccessBit ? ElementAccess::kBit : width == kAccess16 ? ElementAccess::kWord : ElementAccess::kDword;
}

} // namespace

// The number is 64 bits wide because an index offset can carry it past 32. Its bounds are tested
// before the cast, so an oversized number cannot wrap round to a valid element.
bool CElementReader::InRange(char letter, int64_t number, ElementAccess access) const
{
    return number >= 0 && number <= INT32_MAX &&
           IsElementInRange(letter, static_cast<int32_t>(number), access, m_bJqx);
}

bool CElementReader::ReadElement(char letter, int64_t number, int32_t width, int32_t& value) const
{
    if (!IsKnownWidth(width)) {
        return false;
    }
    // A label has no memory cell: its value is its number, at 16 bits only. It is answered here,
    // ahead of the element range check.
    if (letter == 'P') {
        if (width != kAccess16 || number < 0 || number > kHighestLabel) {
            return false;
        }
        value = static_cast<int32_t>(number);
        return true;
    }
    if (!InRange(letter, number, AccessOfWidth(width))) {
        return false;
    }
    const auto n = static_cast<size_t>(number);
    if (width == kAccessBit) {
        value = m_image.m_bits[static_cast<size_t>(PlcMemoryImage::BitCellIndex(letter, static_cast<int32_t>(n)))];
        return true;
    }
    // The 32-bit cases for T, C and D may also touch n + 1, so they depend on InRange having been
    // asked about a double-word access.
    const bool dword = width == kAccess32;
    switch (letter) {
    case 'T':
        value = dword ? JoinWords(m_image.m_timerValues[n], m_image.m_timerValues[n + 1])
                      : Unsigned16(m_image.m_timerValues[n]);
        return true;
    case 'C':
        // A counter pair is joined by signed arithmetic, not by bit patterns: high -1 and low -2
        // give -65538. This matches the way WriteElement splits it. Other counters keep their
        // whole value in one slot, which is returned without being reduced to 16 bits.
        if (dword && IsCounterPair(static_cast<int32_t>(n))) {
            value = sim::Wrap32(int64_t{m_image.m_counterValues[n + 1]} * 65536 + m_image.m_counterValues[n]);
        } else {
            value = m_image.m_counterValues[n];
        }
        return true;
    case 'D':
        value = dword ? JoinWords(m_image.m_dataRegisters[n], m_image.m_dataRegisters[n + 1])
                      : Unsigned16(m_image.m_dataRegisters[n]);
        return true;
    case 'V':
        value = Unsigned16(m_image.m_indexV[n]);
        return true;
    case 'Z':
        // Z is the low word and the V of the same number the high word: V0 = 1 with Z0 = 2 reads
        // as 65538.
        value = dword ? JoinWords(m_image.m_indexZ[n], m_image.m_indexV[n]) : Unsigned16(m_image.m_indexZ[n]);
        return true;
    default:
        return false;
    }
}

// Bit and word accesses both read the register as 16 bits, so a register holding -1 adds 65535. At
// 32 bits the joined pair keeps its sign, and -1 moves one element back. A V register cannot index
// a 32-bit access.
bool CElementReader::ReadIndexOffset(const OperandRef& operand, int32_t width, int64_t& offset) const
{
    int32_t value = 0;
    if (width == kAccess32) {
        if (operand.indexLetter != 'Z' || !ReadElement('Z', operand.indexNumber, kAccess32, value)) {
            return false;
        }
    } else if (!ReadElement(operand.indexLetter, operand.indexNumber, kAccess16, value)) {
        return false;
    }
    offset = value;
    return true;
}

// The named element is bit 0 and each digit adds four more. A two-digit group at M0 covers M0 to
// M7, and with only M0 and M3 on it reads 9. No digits read as 0. The caller's value is set only
// after every bit has been read.
bool CElementReader::ReadGroup(const OperandRef& operand, int64_t offset, int32_t& value) const
{
    if (operand.groupDigits < 0 || operand.groupDigits > 8) {
        return false;
    }
    uint64_t sum = 0;
    const int32_t bits = 4 * operand.groupDigits;
    for (int32_t i = 0; i < bits; ++i) {
        int32_t cell = 0;
        if (!ReadElement(operand.letter, operand.number + offset + i, kAccessBit, cell)) {
            return false;
        }
        sum += static_cast<uint64_t>(static_cast<uint32_t>(cell)) << i;
    }
    value = sim::Wrap32(static_cast<int64_t>(sum & 0xFFFFFFFF));
    return true;
}

bool CElementReader::Read(const OperandRef& operand, int32_t width, int32_t& value, bool allowReal) const
{
    if (!IsKnownWidth(width)) {
        return false;
    }
    int64_t offset = 0;
    if (operand.IsIndexed()) {
        if (operand.form == OperandRef::Form::kReal || !ReadIndexOffset(operand, width, offset)) {
            return false;
        }
        // An indexed operand is a word, or a double word when 32 bits are asked.
        width = width == kAccess32 ? kAccess32 : kAccess16;
    }
    switch (operand.form) {
    case OperandRef::Form::kInvalid:
        return false;
    case OperandRef::Form::kReal:
        if (!allowReal) {
            return false;
        }
        value = static_cast<int32_t>(operand.realBits);
        return true;
    case OperandRef::Form::kConstant:
        if (width == kAccessBit) {
            return false;
        }
        // The sum wraps at 32 bits even when a word is asked for. A constant 100 indexed by a
        // register holding 5 reads as 105.
        value = sim::Wrap32(operand.number + offset);
        return true;
    case OperandRef::Form::kGroup:
        return ReadGroup(operand, offset, value);
    case OperandRef::Form::kLabel:
    case OperandRef::Form::kElement:
        // Labels share the element path, index included: P10 with an offset of 5 reads as 15, and
        // the result must still be within kHighestLabel.
        return ReadElement(operand.letter, operand.number + offset, width, value);
    }
    return false;
}

int32_t CElementReader::ReadPreviousBit(char letter, int64_t number) const
{
    // The letter test keeps word registers away from BitCellIndex.
    if (!IsBitLetter(letter) || !InRange(letter, number, ElementAccess::kBit)) {
        return 0;
    }
    return m_image.m_prevBits[static_cast<size_t>(PlcMemoryImage::BitCellIndex(letter, static_cast<int32_t>(number)))];
}

// Follows the same order of checks as ReadElement, so a false result means that nothing was
// stored.
bool CElementWriter::WriteElement(char letter, int64_t number, int32_t value, int32_t width)
{
    if (!IsKnownWidth(width)) {
        return false;
    }
    if (letter == 'P') {
        return width == kAccess16 && number >= 0 && number <= kHighestLabel;
    }
    if (!InRange(letter, number, AccessOfWidth(width))) {
        return false;
    }
    const auto n = static_cast<size_t>(number);
    if (width == kAccessBit) {
        // The cell takes the value as given, without reducing it to one bit; WriteGroup masks each
        // bit before it calls.
        m_target.m_bits[static_cast<size_t>(PlcMemoryImage::BitCellIndex(letter, static_cast<int32_t>(n)))] = value;
        return true;
    }
    const bool dword = width == kAccess32;
    switch (letter) {
    case 'T':
        if (dword) {
            SplitWords(value, m_target.m_timerValues[n], m_target.m_timerValues[n + 1]);
        } else {
            // Only the low 16 bits are kept: 70000 is stored as 4464.
            m_target.m_timerValues[n] = static_cast<int16_t>(value & 0xFFFF);
        }
        return true;
    case 'C':
        if (dword && IsCounterPair(static_cast<int32_t>(n))) {
            // Remainder and quotient both carry the sign of the value: 65538 gives 2 and 1, -65538
            // gives -2 and -1. The signed join in ReadElement restores either one.
            m_target.m_counterValues[n] = value % 65536;
            m_target.m_counterValues[n + 1] = value / 65536;
        } else {
            m_target.m_counterValues[n] = value;
        }
        return true;
    case 'D':
        if (dword) {
            SplitWords(value, m_target.m_dataRegisters[n], m_target.m_dataRegisters[n + 1]);
        } else {
            m_target.m_dataRegisters[n] = static_cast<int16_t>(value & 0xFFFF);
        }
        return true;
    case 'V':
        m_target.m_indexV[n] = static_cast<int16_t>(value & 0xFFFF);
        return true;
    case 'Z':
        if (dword) {
            SplitWords(value, m_target.m_indexZ[n], m_target.m_indexV[n]);
        } else {
            m_target.m_indexZ[n] = static_cast<int16_t>(value & 0xFFFF);
        }
        return true;
    default:
        return false;
    }
}

// Bits of the value above the group are dropped: 31 written to a one-digit group turns on its four
// elements and loses the fifth bit. Each bit is range-checked on its own as it is written.
bool CElementWriter::WriteGroup(const OperandRef& operand, int64_t offset, int32_t value)
{
    if (operand.groupDigits < 0 || operand.groupDigits > 8) {
        return false;
    }
    const auto bits = static_cast<uint32_t>(value);
    for (int32_t i = 0; i < 4 * operand.groupDigits; ++i) {
        if (!WriteElement(operand.letter, operand.number + offset + i, static_cast<int32_t>((bits >> i) & 1),
                          kAccessBit)) {
            return false;
        }
    }
    return true;
}

bool CElementWriter::Write(const OperandRef& operand, int32_t value, int32_t width)
{
    if (!IsKnownWidth(width)) {
        return false;
    }
    // The offset is fixed before the first store, so the write cannot shift its own target.
    int64_t offset = 0;
    if (operand.IsIndexed()) {
        if (!ReadIndexOffset(operand, width, offset)) {
            return false;
        }
        width = width == kAccess32 ? kAccess32 : kAccess16;
    }
    switch (operand.form) {
    case OperandRef::Form::kInvalid:
    case OperandRef::Form::kReal:
    case OperandRef::Form::kConstant:
        return false;
    case OperandRef::Form::kGroup:
        return WriteGroup(operand, offset, value);
    case OperandRef::Form::kLabel:
    case OperandRef::Form::kElement:
        return WriteElement(operand.letter, operand.number + offset, value, width);
    }
    return false;
}
