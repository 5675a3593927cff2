#pragma once
// An operand text of the simulator taken apart once: an element (D100,
// X17), a constant (K-5, H1F, E1.5), a label (P10), a bit group (K4M0),
// each optionally indexed by an index register (D10Z2, K4M0Z1). Parsing
// checks the form only; whether the element exists for an access and a
// model is the reader's and writer's business (PlcMemoryImage.h).

#include <cstdint>
#include <string>
#include <string_view>

struct OperandRef {
    enum class Form : uint8_t {
        kInvalid,
        kElement,   // letter + number: X, Y, M, S, T, C, D, V, Z
        kConstant,  // K (decimal) or H (hexadecimal)
        kReal,      // E: the bits of a single-precision number
        kLabel,     // P: its number
        kGroup,     // Kn + bit element: 4n bits from the element up
    };

    Form form = Form::kInvalid;
    char letter = 0;          // the element's letter (of a group: its bit element's); 'K', 'H', 'E', 'P'
    int64_t number = 0;       // element or label number, or the constant's value
    int32_t groupDigits = 0;  // n of Kn
    char indexLetter = 0;     // 'Z' or 'V'; 0 when not indexed
    int32_t indexNumber = 0;
    uint32_t realBits = 0;    // of an E constant

    bool IsValid() const { return form != Form::kInvalid; }
    bool IsIndexed() const { return indexLetter != 0; }
    // The element `steps` positions further: the number up by one per step
    // (a group by its 4n bits), the index kept.
    OperandRef Next(int32_t steps = 1) const;
};

// Takes a text apart; Form::kInvalid when it has no operand form. Letters
// are upper case; nothing is trimmed. X and Y numbers are octal in a plain
// element and in a bit group, decimal when indexed. K and H values beyond
// 32 bits are held at the nearest 32-bit value (H as an unsigned pattern).
OperandRef ParseOperand(std::string_view text);

// The text of an operand (X and Y octal, constants decimal or
// hexadecimal); empty for an invalid one.
std::string FormatOperand(const OperandRef& operand);
