#pragma once
// The rows of the PLC's instruction set and operand rules, in the layout both
// Vantor and Korrib read. This is the one source of the rows: Vantor's tables
// are these rows, Korrib's are these rows with Korrib's own codes and
// differences applied (codec/KorribTables.h).
//
// Compiled into Vantor and into libkorrib.so alike, so it depends on nothing
// and keeps its symbols out of the library's exports.

#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>

// One row of the instruction-set table.
struct InstrSetEntry {
    std::string_view mnemonic;   // upper case, unique ("LD", "DMOVP", "LD>=")
    int32_t code;                // internal code, unique; key of the operand rows
    int32_t ladderSymbol;        // how the ladder editor draws it (kLadder...)
    uint16_t operandCount;
    int16_t widthClass;          // kWidth...
    int32_t group;               // help category 0..18
    std::string_view label;      // "f12", "stl", ... or empty
};

// One row of the operand table.
struct OperandInfo {
    int32_t code;                // InstrSetEntry::code of the instruction
    uint16_t operandNumber;      // from 1
    std::string_view letters;    // "X,Y,M,S,T,C"; the order is shown as it stands
    int16_t kind;                // kOperand...
    std::string_view description;  // Big5 in Vantor's table, English in Korrib's
};

// One of the stand-alone control instructions; index equals the row position.
struct ControlMnemonic {
    std::string_view mnemonic;
    int32_t index;
};

// Ladder symbols (InstrSetEntry::ladderSymbol).
enum : int32_t {
    kLadderNone = -1,         // stack operation without a cell
    kLadderEmpty = 0,
    kLadderContact = 3,
    kLadderContactNot = 4,
    kLadderContactRise = 5,
    kLadderContactFall = 6,
    kLadderInvert = 7,
    kLadderCompare = 8,
    kLadderCoil = 11,
    kLadderCoilNot = 12,
    kLadderBox = 13,
    kLadderStatement = 16,    // a line of its own, no contact or coil
    kLadderEnd = 17,
};

// Operand widths of an instruction (InstrSetEntry::widthClass).
enum : int16_t {
    kWidthNone = -1,
    kWidth16 = 0,
    kWidth32 = 1,
    kWidthReal = 2,
};

// Operand data kinds (OperandInfo::kind).
enum : int16_t {
    kOperandLabel = 0,        // P label or N nesting level
    kOperandBit = 1,
    kOperandBit32 = 2,        // bit element of a 32-bit instruction
    kOperandBitPlain = 3,     // bit element without index, OUT's preset
    kOperandWord = 16,
    kOperandWordCount = 17,   // 16-bit constant or count without index
    kOperandBitOrWord = 18,   // ZRST, DECO, ENCO
    kOperandText = 19,        // ASC
    kOperandDword = 32,
    kOperandDwordCount = 33,  // 32-bit constant or count without index
};

inline constexpr int32_t kInstrSetRowCount = 362;
inline constexpr int32_t kOperandRowCount = 820;
inline constexpr int32_t kControlMnemonicCount = 13;

#pragma GCC visibility push(hidden)
namespace instrrows {

// The operand rows as both tables derive them: the description is a number
// into OperandDescriptions().
struct OperandRow {
    int32_t code;
    uint16_t operandNumber;
    std::string_view letters;
    int16_t kind;
    uint8_t description;
};

// The two texts of one operand description.
struct OperandDescription {
    std::string_view big5;       // Traditional Chinese, Big5 bytes
    std::string_view english;
};

// Instruction rows with Vantor's codes.
std::span<const InstrSetEntry> InstrSetRows();
std::span<const OperandRow> OperandRows();
std::span<const OperandDescription> OperandDescriptions();
std::span<const ControlMnemonic> ControlMnemonicRows();

// The lookups both tables answer, scanning the rows in order: the row whose
// mnemonic equals the text exactly (byte for byte, case-sensitive), and the
// operand row of (code, operand number); -1 when none.
int32_t RowOfMnemonic(std::span<const InstrSetEntry> rows, std::string_view mnemonic);
int32_t RowOfOperand(std::span<const OperandInfo> rows, int32_t code, int32_t operandNumber);

// The same lookups through an index built once over a table, which must
// outlive it: the answers of the scans above, without scanning.
class RowIndex {
public:
    RowIndex(std::span<const InstrSetEntry> instructions, std::span<const OperandInfo> operands);
    int32_t Mnemonic(std::string_view mnemonic) const;
    int32_t Operand(int32_t code, int32_t operandNumber) const;

private:
    std::unordered_map<std::string_view, int32_t> m_mnemonics;
    std::unordered_map<int64_t, int32_t> m_operands;
};

} // namespace instrrows
#pragma GCC visibility pop
