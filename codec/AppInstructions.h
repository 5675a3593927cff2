#pragma once
// Applied instructions: every instruction with a function number. A first
// word 0xA000 + P * 0x1000 + F * 4 + D * 2 names the function with its
// pulse (P) and 32-bit (D) variants, then the operands follow in their
// operand words. The contact comparisons and the MOV family also have
// compact forms for plain registers and constants.

#include "codec/CodeText.h"
#include "codec/StatementTokens.h"
#include "codec/TableIndex.h"
#include "program/rows/InstructionRows.h"

#include <optional>
#include <string_view>

namespace korrib {

// The PLC function number of an applied row ("f12" gives 12; MBUS 87).
std::optional<int> FunctionNumber(const InstrSetEntry& entry);

// Whether the D of a mnemonic marks its 32-bit form (not in DIV, DECO, ...).
bool IsDoubleWordForm(std::string_view mnemonic);
// Whether the P of a mnemonic marks its pulse form (not in CMP, RAMP, ...).
bool IsPulseForm(std::string_view mnemonic);

void BuildAppFirstWord(int function, bool doubleWord, bool pulse, CodeText& out);

// An applied instruction whose statement has passed the row checks: the
// constant range checks, the first word and the operands. The word count or 0.
int EncodeApplied(const StatementRow& row, const StatementTokens& statement, const CheckedOperands& checked,
                  CodeText& out);

// The operands of an applied instruction after its first word.
int EncodeAppInstruction(const StatementRow& row, const StatementTokens& statement,
                         const CheckedOperands& checked, CodeText& out);

int EncodeNoOperandApp(const InstrSetEntry& entry, CodeText& out);

// The 36 contact comparisons (LD=, DAND<>, OR>= ...).
int EncodeCompareContact(const StatementRow& row, const StatementTokens& statement,
                         const CheckedOperands& checked, CodeText& out);

// MOV, DMOV, MOVP, DMOVP.
int EncodeMove(const StatementRow& row, const StatementTokens& statement, const CheckedOperands& checked,
               CodeText& out);

// ASC: the statement keeps its blanks (ASC AB CD D0: the text AB CD, D0).
int EncodeAsc(const InstrSetEntry& entry, std::string_view statement, CodeText& out);

} // namespace korrib
