#pragma once
// Lookups into Korrib's tables for the encoder, which looks up a mnemonic
// and each operand row of every statement it encodes. They answer exactly
// what the table scans answer (mnemonics and (code, operand) pairs are
// unique), from indexes built once.

#include "codec/OperandText.h"
#include "program/rows/InstructionRows.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace korrib {

// No instruction of the tables takes more operands.
inline constexpr int kMostOperands = 5;

// An operand row with its element letters as a set.
struct OperandRule {
    const OperandInfo* info = nullptr;
    LetterSet allowed;
};

// What the encoder reads of one instruction row for every statement, put
// together once: its operand rows 1 to its count (info null where a row is
// missing) and whether the restricted set lacks it.
struct StatementRow {
    const InstrSetEntry* entry = nullptr;
    bool restricted = false;
    OperandRule operands[kMostOperands];
};

// The letters of each operand of a statement, found as the operand was
// checked against its row and read again by its encoding.
struct CheckedOperands {
    OperandLetters letters[kMostOperands];
};

// Row of the instruction-set table whose mnemonic equals the token exactly, -1 when none.
int32_t FindMnemonic(std::string_view token);
// FindMnemonic of the statement's first `length` characters (its first token).
int32_t FindLeadingMnemonic(std::string_view statement, size_t length);

// The rows above, in the order of the instruction-set table.
std::span<const StatementRow> StatementRows();

// The operand row (code, operand number), nullptr when there is none.
const OperandInfo* FindOperandRow(int32_t code, int operandNumber);

} // namespace korrib
