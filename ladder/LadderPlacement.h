#pragma once
// What the element placements of CLadderRung share with their callers: the
// codes of their refusals and the width rule of an element's cells.

#include <cstdint>
#include <string>

#include "ladder/LadderMessages.h"

// Refusals of the placements, by ladder message number (31 is
// kLadderMessageRefused).
inline constexpr int32_t kLadderMessageBoxAbove = 34;
inline constexpr int32_t kLadderMessageCompareAbove = 35;
inline constexpr int32_t kLadderMessageAcrossLink = 36;
inline constexpr int32_t kLadderMessageTooFewOperands = 44;
inline constexpr int32_t kLadderMessageCellTaken = 45;

// Characters an element's cell holds.
inline constexpr int32_t kCharsPerCell = 8;

// Cells an operand or mnemonic takes: one for every eight characters, at
// least one.
int32_t CellsForText(const std::string& text);

// The MATH family, whose box gives every token one cell.
bool IsMathBoxMnemonic(const std::string& mnemonic);
