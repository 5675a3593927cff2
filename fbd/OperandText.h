#pragma once
// The canonical texts of FBD operands and statements, which the blocks store
// and find and replace compare: D0100 is D100, X17 is X017, E2-3 is E2.0-3.

#include <cstdint>
#include <string>
#include <string_view>

// Forms of NormalizeOperandText.
enum : int32_t {
    kNormalizeOperand = 0,        // one operand
    kNormalizeStatement = 1,      // mnemonic and operands
    kNormalizeElementComment = 2, // ";" in front
    kNormalizeOutputComment = 3,  // "<" in front
    kNormalizeLineComment = 4,    // "*" in front
};

// The text in the canonical form of `mode`; the empty text for any other
// mode.
std::string NormalizeOperandText(std::string_view text, int32_t mode);

// 1 when the text names an element (M100, X017), so that a find looks
// through operands; 0 for constants, X and Y names with an 8 or 9 digit and
// texts that are not upper case.
int32_t IsElementText(std::string_view text);
