// The executors that move characters and bytes between registers: ASC,
// ASCI, HEX, CCD, CRC and the octal digit-group transfer PRUN. M8161 on
// puts one character or byte in a register (its low byte); off, two.

#include "app/MainFrameState.h"
#include "link/ModbusCrc.h"
#include "simulator/PlcSimulator.h"
#include "simulator/SimNumbers.h"

#include <vector>

namespace {

constexpr int32_t kOneBytePerRegister = 8161;
// What the working stores of ASCI, HEX and CCD hold.
constexpr int32_t kAsciDigitLimit = 280;
constexpr int32_t kHexCharacterLimit = 597;
constexpr int32_t kCheckCodeByteLimit = 500;

// Masks to four bits, so callers can pass a word that is merely shifted: 0x1234 >> 4 gives '3'.
char HexDigit(uint32_t value) { return "0123456789ABCDEF"[value & 0xF]; }

// Accepts 0 to 9 and capital A to F; anything else, small letters included, gives -1, which
// ExecHEX tests before it uses the digits.
int32_t HexValue(int32_t character)
{
    if (character >= '0' && character <= '9') {
        return character - '0';
    }
    return character >= 'A' && character <= 'F' ? character - 'A' + 10 : -1;
}

} // namespace

// Packed registers give their low byte first: 0x4241 yields 0x41 and then 0x42. Three packed bytes
// therefore read two registers, at steps 0, 0 and 1. A count of zero or less succeeds with an
// empty list. After a failed read the list holds the bytes gathered so far.
bool CPlcSimulator::ReadBytes(const OperandRef& first, int32_t count, bool onePerRegister, std::vector<uint8_t>& bytes) const
{
    bytes.clear();
    for (int32_t j = 0; j < count; ++j) {
        int32_t word = 0;
        if (!Read(first.Next(onePerRegister ? j : j / 2), kAccess16, word)) {
            return false;
        }
        const bool high = !onePerRegister && j % 2 == 1;
        bytes.push_back(static_cast<uint8_t>(high ? (word >> 8) & 0xFF : word & 0xFF));
    }
    return true;
}

int32_t CPlcSimulator::ExecASC(ExecCall& call)
{
    return RunApplied(call, 2, [this](CAppliedStatement& op) {
        // The text runs from after "ASC " to the last blank, blanks and all.
        const std::string& statement = op.Statement().text;
        const size_t lastBlank = statement.find_last_of(' ');
        // In "ASC " the blank stands at index 3, so a last blank before index 4 means that no
        // separate destination follows the text.
        if (lastBlank == std::string::npos || lastBlank < 4) {
            return false;
        }
        const std::string text = statement.substr(4, lastBlank - 4);
        const OperandRef target = ParseOperand(statement.substr(lastBlank + 1));
        const bool onePerRegister = ReadBit('M', kOneBytePerRegister);
        std::vector<int32_t> words;
        // The earlier character goes into the low byte. "ABC" packed gives 65 + 256 * 66 = 16961
        // and then 67 with an empty high byte; with one character a register it gives 65, 66 and
        // 67.
        for (size_t i = 0; i < text.size(); i += onePerRegister ? 1 : 2) {
            const auto first = static_cast<uint8_t>(text[i]);
            const auto second = !onePerRegister && i + 1 < text.size() ? static_cast<uint8_t>(text[i + 1]) : 0;
            words.push_back(first + 256 * second);
        }
        return WriteRow(target, words, kAccess16);
    });
}

int32_t CPlcSimulator::ExecASCI(ExecCall& call)
{
    return RunApplied(call, 3, [this](CAppliedStatement& op) {
        const bool onePerRegister = ReadBit('M', kOneBytePerRegister);
        int32_t check = 0;
        int32_t count = 0;
        // The destination must be readable as a word before anything else happens; the value read
        // from it is not used.
        if (!op.Read(1, kAccess16, check) || !op.ReadCount(2, kAsciDigitLimit, count)) {
            return false;
        }
        // Nothing to convert counts as success, and the destination is left as it was.
        if (count <= 0) {
            return true;
        }
        std::vector<int32_t> sources;
        // Four digits fit in a register and the division rounds up, so five digits read two
        // registers. All sources are collected before the first write, so the destination may
        // overlap them.
        if (!ReadRow(op.Operand(0), (count + 3) / 4, kAccess16, sources)) {
            return false;
        }
        // Digit 0 is the lowest of the first source register.
        auto digit = [&](int32_t index) -> int32_t {
            const auto word = static_cast<uint32_t>(sources[static_cast<size_t>(index / 4)]);
            return HexDigit(word >> (4 * (index % 4)));
        };
        std::vector<int32_t> words;
        // Digits leave from the highest down. A source of 0x0ABC with a count of 3 gives 'A' + 256
        // * 'B' = 16961 and then 'C' = 67. The test on index keeps an odd count from asking for a
        // digit below 0.
        for (int32_t index = count - 1; index >= 0; index -= onePerRegister ? 1 : 2) {
            const int32_t second = !onePerRegister && index >= 1 ? digit(index - 1) : 0;
            words.push_back(digit(index) + 256 * second);
        }
        return WriteRow(op.Operand(1), words, kAccess16);
    });
}

int32_t CPlcSimulator::ExecHEX(ExecCall& call)
{
    return RunApplied(call, 3, [this](CAppliedStatement& op) {
        const bool onePerRegister = ReadBit('M', kOneBytePerRegister);
        int32_t count = 0;
        if (!op.ReadCount(2, kHexCharacterLimit, count)) {
            return false;
        }
        std::vector<uint8_t> characters;
        if (count > 0) {
            // Two a register: one register beyond an even count is read as well.
            int32_t extra = 0;
            if (!ReadBytes(op.Operand(0), count, onePerRegister, characters) ||
                (!onePerRegister && count % 2 == 0 && !Read(op.Operand(0).Next(count / 2), kAccess16, extra))) {
                return false;
            }
        }
        // Every character is checked before M8067 is cleared and before the destination is
        // written, so one bad character leaves the destination unchanged.
        for (uint8_t character : characters) {
            if (!CheckValue(HexValue(character) >= 0)) {
                return false;
            }
        }
        WriteBit('M', 8067, false);
        // A negative count reads no characters. The remainder is 0 for -4, which succeeds without
        // a write, and nonzero for -3, which writes a single 0.
        if (count < 0) {
            return count % 4 == 0 || op.Write(1, 0, kAccess16);
        }
        std::vector<int32_t> words;
        size_t next = 0;
        // A count that is not a multiple of four puts its short group first. Six characters
        // "12ABCD" form 0x12 and then 0xABCD, in that order from the first destination register.
        // The group sizes add up to the count, so the inner loop does not run past the last
        // character.
        for (size_t group = count % 4 != 0 ? static_cast<size_t>(count % 4) : 4; next < characters.size(); group = 4) {
            int32_t value = 0;
            for (size_t i = 0; i < group; ++i) {
                value = value * 16 + HexValue(characters[next++]);
            }
            words.push_back(value);
        }
        return WriteRow(op.Operand(1), words, kAccess16);
    });
}

int32_t CPlcSimulator::ExecCCD(ExecCall& call)
{
    return RunApplied(call, 3, [this](CAppliedStatement& op) {
        const bool onePerRegister = ReadBit('M', kOneBytePerRegister);
        int32_t count = 0;
        std::vector<uint8_t> bytes;
        if (!op.ReadCount(2, kCheckCodeByteLimit, count) || !ReadBytes(op.Operand(0), count, onePerRegister, bytes)) {
            return false;
        }
        // Bytes 1, 2 and 3 give a sum of 6 and a parity of 0. The sum is written first and the
        // parity goes after it. With no bytes both are 0.
        int32_t sum = 0;
        int32_t parity = 0;
        for (uint8_t byte : bytes) {
            sum += byte;
            parity ^= byte;
        }
        return WriteRow(op.Operand(1), {sum, parity}, kAccess16);
    });
}

int32_t CPlcSimulator::ExecCRC(ExecCall& call)
{
    return RunApplied(call, 3, [this](CAppliedStatement& op) {
        const bool eightBit = ReadBit('M', kOneBytePerRegister);
        int32_t count = 0;
        if (!op.Read(2, kAccess16, count)) {
            return false;
        }
        std::vector<uint8_t> bytes;
        // The mask takes the count as unsigned, so a register holding -1 asks for 65535 bytes.
        if (!ReadBytes(op.Operand(0), count & 0xFFFF, eightBit, bytes)) {
            return false;
        }
        const uint16_t crc = ComputeModbusCrc16(bytes.data(), bytes.size());
        // With one byte a register the result takes two registers, low byte first: 0x4B37 is
        // written as 0x37 and 0x4B. Otherwise it goes whole into one.
        if (eightBit) {
            return WriteRow(op.Operand(1), {crc & 0xFF, crc >> 8}, kAccess16);
        }
        return op.Write(1, crc, kAccess16);
    });
}

// One side of PRUN as its low and high byte: an M group of three or more
// digits holds them in M e to M e+7 and from M e+10 up, octal fashion.
bool CPlcSimulator::IsWideMGroup(const OperandRef& operand)
{
    // Two digits already fit in one byte and need no split. An indexed group is not wide either,
    // so ExecPRUN reads or writes it as a plain operand.
    return operand.form == OperandRef::Form::kGroup && operand.letter == 'M' && !operand.IsIndexed() &&
           operand.groupDigits >= 3;
}

// Brings the source into a low and a high part, then stores them in the layout of the target. Only
// a wide M group on either side has the gap between its bytes; other operands are split or joined
// by plain arithmetic.
int32_t CPlcSimulator::ExecPRUN(ExecCall& call)
{
    return RunApplied(call, 2, [this](CAppliedStatement& op) -> int32_t {
        const OperandRef& source = op.Operand(0);
        const OperandRef& target = op.Operand(1);
        auto byteGroups = [](const OperandRef& group) {
            OperandRef low = group;
            low.groupDigits = 2;
            OperandRef high = group;
            high.number += 10;
            // Three digits at M0 become M0 to M7 and M10 to M13; four digits become M0 to M7 and
            // M10 to M17. M8 and M9 are skipped.
            high.groupDigits = group.groupDigits % 2 != 0 ? 1 : 2;
            return std::pair{low, high};
        };
        int32_t low = 0;
        int32_t high = 0;
        if (IsWideMGroup(source)) {
            const auto [lowGroup, highGroup] = byteGroups(source);
            // A low byte that cannot be read returns the same code with which ExecMUL stops the
            // PLC. The other failures here return kExecOperandError, so the two reads cannot be
            // merged without changing the result.
            if (!Read(lowGroup, kAccess16, low)) {
                return kExecMissingOperand;
            }
            if (!Read(highGroup, kAccess16, high)) {
                return kExecOperandError;
            }
        } else {
            int32_t value = 0;
            if (!op.Read(0, kAccess16, value)) {
                return kExecOperandError;
            }
            // An M group that gets here is short or indexed, and its value stays whole in the low
            // part. Any other source is split by byte: 0x1234 gives low 0x34 and high 0x12.
            const bool narrowM = source.form == OperandRef::Form::kGroup && source.letter == 'M';
            low = narrowM ? value : (value & 0xFFFF) % 256;
            high = narrowM ? 0 : (value & 0xFFFF) / 256;
        }
        if (IsWideMGroup(target)) {
            const auto [lowGroup, highGroup] = byteGroups(target);
            // The low byte is stored first and remains written if the high group fails.
            return Write(lowGroup, low, kAccess16) && Write(highGroup, high, kAccess16) ? kExecDone
                                                                                        : kExecOperandError;
        }
        // Any other destination, a one- or two-digit M group too, takes the plain value.
        return op.Write(1, low + 256 * high, kAccess16) ? kExecDone : kExecOperandError;
    });
}

std::span<const DispatchRow> AsciiDispatchRows()
{
    using F = ArgForm;
    using S = CPlcSimulator;
    // No row here has the 32-bit flag, and the kind is 0 throughout because none of these
    // executors reads it. ASC has no pulse form.
    static constexpr DispatchRow kRows[] = {
        {"ASC", "ASC", F::W, 0, 0, 0, &S::ExecASC},      {"ASCI", "ASCI", F::W, 0, 0, 0, &S::ExecASCI},
        {"ASCIP", "ASCI", F::W, 0, 1, 0, &S::ExecASCI},  {"HEX", "HEX", F::W, 0, 0, 0, &S::ExecHEX},
        {"HEXP", "HEX", F::W, 0, 1, 0, &S::ExecHEX},     {"CCD", "CCD", F::W, 0, 0, 0, &S::ExecCCD},
        {"CCDP", "CCD", F::W, 0, 1, 0, &S::ExecCCD},     {"PRUN", "PRUN", F::W, 0, 0, 0, &S::ExecPRUN},
        {"PRUNP", "PRUN", F::W, 0, 1, 0, &S::ExecPRUN},  {"CRC", "CRC", F::W, 0, 0, 0, &S::ExecCRC},
        {"CRCP", "CRC", F::W, 0, 1, 0, &S::ExecCRC},
    };
    return kRows;
}
