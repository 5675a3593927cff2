#pragma once
// Korrib's own copies of the instruction-set and operand tables: the same
// rows in the same order as Vantor's, with Korrib's internal codes, English
// descriptions and a few operand rules of its own. The codes never leave the
// library.

#include "program/rows/InstructionRows.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace korrib {

std::span<const InstrSetEntry> InstrSetTable();
std::span<const OperandInfo> OperandTable();

// Row whose mnemonic equals the text exactly, -1 when none. The rows stand
// in the same order as Vantor's, so the row index is the same in both.
int32_t FindInstruction(std::string_view mnemonic);

// Row of Korrib's operand table for (Korrib code, operand number), -1 when none.
int32_t FindOperandInfo(int32_t code, int32_t operandNumber);

} // namespace korrib
