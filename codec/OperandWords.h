#pragma once
// The operand words of applied instructions, of OUT's set value and of RST
// of a register: two words for a 16-bit operand, four for a 32-bit one,
// eight for the text of ASC.
//
// Word 1's high byte holds the index marker (C none, D indexed by V, E by Z)
// and the operand class (0 constant, 1 register, 2 bit element or group,
// 3 P label, 4 interrupt pointer, 5 ASC character).

#include "codec/CodeText.h"
#include "codec/OperandText.h"

#include <optional>
#include <string_view>

namespace korrib {

enum OperandClass : int {
    kClassConstant = 0,
    kClassRegister = 1,
    kClassBit = 2,
    kClassLabel = 3,
    kClassInterrupt = 4,
    kClassCharacter = 5,
};

// Characters of an ASC text: always eight words, the text padded with blanks.
inline constexpr int kAscTextLength = 8;

// Whether a data kind takes the 32-bit layouts.
bool IsWideKind(int kind);

// Appends the words of one operand in the layout its kind calls for; false,
// with the text possibly holding part of the words, when the operand does
// not fit any layout. Callers have checked the operand against its row.
bool EncodeOperand(std::string_view text, int kind, CodeText& out);
// The same with the text's letters already found.
bool EncodeOperand(std::string_view text, int kind, const OperandLetters& found, CodeText& out);

// The value of a real constant's text after E (1.5, -2.5, 1.5+2 for 150,
// 1.5- for 1.5), with whether it was written with an exponent; nullopt when
// malformed or when it does not fit a single-precision value.
struct RealConstant {
    float value;
    bool exponent;
};
std::optional<RealConstant> ParseRealConstant(std::string_view text);

} // namespace korrib
