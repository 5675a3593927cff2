#pragma once
// Vantor's instruction-set, operand and control-mnemonic tables and their
// lookups. Constant data, read by row index after FindInstruction; any
// thread may read them. Lookups are linear scans in row order.

#include "program/rows/InstructionRows.h"

#include <cstdint>
#include <span>
#include <string_view>

// The 362 instruction rows, the 820 operand rows (descriptions in Big5) and
// the 13 control mnemonics.
std::span<const InstrSetEntry> InstrSetTable();
std::span<const OperandInfo> OperandTable();
std::span<const ControlMnemonic> ControlMnemonicTable();

// Row of the instruction whose mnemonic equals the text exactly (byte for
// byte, case-sensitive, whole text); -1 when none. Callers that accept typed
// input upper-case it first.
int32_t FindInstruction(std::string_view mnemonic);

// ladderSymbol of the instruction's row, -1 when there is none. The stack
// operations hold -1 too, so -1 alone does not tell them from a non-instruction.
int32_t GetLadderSymbol(std::string_view mnemonic);

// Row of the operand table for (code, operand number), -1 when none.
int32_t FindOperandInfo(int32_t code, int32_t operandNumber);

// Whether the text is one of the 13 control mnemonics (exact, case-sensitive),
// and its index, -1 when none.
bool IsControlMnemonic(std::string_view text);
int32_t FindControlMnemonic(std::string_view text);
