#pragma once
// Lookups into Korrib's tables for the encoder, which looks up a mnemonic
// and each operand row of every statement it encodes. They answer exactly
// what the table scans answer (mnemonics and (code, operand) pairs are
// unique), from indexes built once.

#include "program/rows/InstructionRows.h"

#include <cstdint>
#include <string_view>

namespace korrib {

// Row of the instruction-set table whose mnemonic equals the token exactly, -1 when none.
int32_t FindMnemonic(std::string_view token);

// The operand row (code, operand number), nullptr when there is none.
const OperandInfo* FindOperandRow(int32_t code, int operandNumber);

} // namespace korrib
