/*
 * Turns operand texts into OperandRef values and back. ParseOperand picks a parser by the first
 * letter, and the parsers share ReadDigits for numbers and ReadIndexSuffix for a trailing index
 * register. They work by position and demand that the whole text is used up, so leftover
 * characters make an operand invalid. Failure is reported by returning an OperandRef whose form is
 * still kInvalid. FormatOperand applies the same octal rules as the parsers, and Next steps an
 * operand that is already parsed.
 */
#include "simulator/Operand.h"

#include "platform/Numbers.h"
#include "simulator/SimNumbers.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace {

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kUint32Max = std::numeric_limits<uint32_t>::max();
// Any number beyond every element area and index: long digit runs stop here.
constexpr int64_t kNumberCeiling = int64_t{1} << 40;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Gives -1 for a character that is no digit of the base, such as 8 in base 8 or a lower-case
// letter, which ends a run of digits.
int DigitValue(char c, int base)
{
    int value = -1;
    if (IsDigit(c)) {
        value = c - '0';
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < base ? value : -1;
}

// A run of digits of the base from `pos`, at least one; the position after
// it, or npos when there is no digit. The value stops at `ceiling`.
size_t ReadDigits(std::string_view text, size_t pos, int base, int64_t ceiling, int64_t& value)
{
    value = 0;
    size_t i = pos;
    while (i < text.size() && DigitValue(text[i], base) >= 0) {
        // Limiting after each digit keeps the product far inside 64 bits however long the run is.
        // The digits are still consumed, so the end position stays right.
        value = std::min(value * base + DigitValue(text[i], base), ceiling);
        ++i;
    }
    return i > pos ? i : std::string_view::npos;
}

bool IsElementLetter(char c)
{
    switch (c) {
    case 'X': case 'Y': case 'M': case 'S': case 'T': case 'C': case 'D': case 'V': case 'Z':
        return true;
    default:
        return false;
    }
}

// The letters that may follow Kn. D, V and Z are missing, so K5Z2 is read as an indexed constant
// and not as a group.
bool IsBitLetter(char c) { return c == 'X' || c == 'Y' || c == 'M' || c == 'S' || c == 'T' || c == 'C'; }

bool IsOctalLetter(char c) { return c == 'X' || c == 'Y'; }

// An index suffix (Z or V and a register number) making up the rest of the
// text from `pos`; true, setting the index, also when the text ends there.
bool ReadIndexSuffix(std::string_view text, size_t pos, OperandRef& operand)
{
    if (pos == text.size()) {
        return true;
    }
    if (text[pos] != 'Z' && text[pos] != 'V') {
        return false;
    }
    int64_t number = 0;
    // One comparison covers both failures: npos, when no digit follows the letter, and an earlier
    // end, when something follows the number.
    if (ReadDigits(text, pos + 1, 10, kNumberCeiling, number) != text.size()) {
        return false;
    }
    operand.indexLetter = text[pos];
    operand.indexNumber = static_cast<int32_t>(std::min<int64_t>(number, kInt32Max));
    return true;
}

// Takes the text after the E. The number is kept as single-precision bits; a text that does not
// parse leaves the form invalid.
OperandRef ParseReal(std::string_view digits)
{
    OperandRef operand;
    const auto value = platform::ParseDouble(digits);
    if (!value) {
        return operand;
    }
    operand.form = OperandRef::Form::kReal;
    operand.letter = 'E';
    operand.realBits = static_cast<uint32_t>(sim::BitsFromFloat(sim::NarrowToFloat(*value)));
    return operand;
}

// K: a signed decimal constant, or Kn and a bit element.
OperandRef ParseK(std::string_view text)
{
    OperandRef operand;
    size_t pos = 1;
    const bool negative = pos < text.size() && text[pos] == '-';
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        ++pos;
    }
    int64_t value = 0;
    // The ceiling is one above the largest positive value, so that K-2147483648 survives. The
    // clamp below brings a positive 2147483648 down to 2147483647.
    const size_t end = ReadDigits(text, pos, 10, kInt32Max + 1, value);
    if (end == std::string_view::npos) {
        return operand;
    }
    // The position is still 1 only without a sign, so K-4M0 is not taken as a group.
    if (end < text.size() && pos == 1 && IsBitLetter(text[end])) {
        OperandRef group;
        group.form = OperandRef::Form::kGroup;
        group.letter = text[end];
        group.groupDigits = static_cast<int32_t>(std::min<int64_t>(value, kInt32Max));
        const int base = IsOctalLetter(group.letter) ? 8 : 10;
        const size_t after = ReadDigits(text, end + 1, base, kNumberCeiling, group.number);
        if (after == std::string_view::npos || !ReadIndexSuffix(text, after, group)) {
            // At this point operand has not been given a form, so returning it means invalid.
            return operand;
        }
        return group;
    }
    operand.form = OperandRef::Form::kConstant;
    operand.letter = 'K';
    operand.number = std::clamp(negative ? -value : value, kInt32Min, kInt32Max);
    if (!ReadIndexSuffix(text, end, operand)) {
        // The form is already set to constant here, so a fresh object is needed to report failure.
        return OperandRef{};
    }
    return operand;
}

OperandRef ParseLettered(std::string_view text)
{
    OperandRef operand;
    const char letter = text[0];
    const bool hex = letter == 'H';
    if (!hex && letter != 'P' && !IsElementLetter(letter)) {
        return operand;
    }
    // X and Y count in octal unless an index follows; look for one first.
    int64_t number = 0;
    // The decimal reading finds where the number ends and whether an index follows.
    size_t end = ReadDigits(text, 1, hex ? 16 : 10, hex ? kUint32Max : kNumberCeiling, number);
    if (end == std::string_view::npos || !ReadIndexSuffix(text, end, operand)) {
        return OperandRef{};
    }
    // Without an index the number is read again in octal: X17 becomes 15, and X18 is refused
    // because the run stops at the 8. X18Z0 keeps the decimal 18.
    if (IsOctalLetter(letter) && !operand.IsIndexed() &&
        ReadDigits(text, 1, 8, kNumberCeiling, number) != text.size()) {
        return OperandRef{};
    }
    operand.form = hex ? OperandRef::Form::kConstant
                 : letter == 'P' ? OperandRef::Form::kLabel
                                 : OperandRef::Form::kElement;
    operand.letter = letter;
    operand.number = number;
    return operand;
}

std::string FormatNumber(int64_t number, bool octal)
{
    return octal ? platform::Format("%llo", static_cast<unsigned long long>(number))
                 : std::to_string(number);
}

} // namespace

// A group moves by its own size, so K4M0 is followed by K4M16. A real or invalid operand comes
// back unchanged. No range is checked here.
OperandRef OperandRef::Next(int32_t steps) const
{
    OperandRef next = *this;
    if (form == Form::kGroup) {
        next.number += int64_t{4} * groupDigits * steps;
    } else if (form != Form::kReal && form != Form::kInvalid) {
        next.number += steps;
    }
    return next;
}

OperandRef ParseOperand(std::string_view text)
{
    // Each form needs a letter and at least one more character; this also protects the access to
    // text[0] below.
    if (text.size() < 2) {
        return OperandRef{};
    }
    switch (text[0]) {
    case 'E':
        return ParseReal(text.substr(1));
    case 'K':
        return ParseK(text);
    default:
        return ParseLettered(text);
    }
}

std::string FormatOperand(const OperandRef& operand)
{
    std::string text;
    switch (operand.form) {
    case OperandRef::Form::kInvalid:
        return text;
    case OperandRef::Form::kReal:
        // Nine significant digits are enough to give the same single-precision number when the
        // text is parsed again.
        return platform::Format("E%.9g", static_cast<double>(std::bit_cast<float>(operand.realBits)));
    case OperandRef::Form::kGroup:
        text += 'K';
        text += std::to_string(operand.groupDigits);
        text += operand.letter;
        text += FormatNumber(operand.number, IsOctalLetter(operand.letter));
        break;
    case OperandRef::Form::kConstant:
        text += operand.letter;
        text += operand.letter == 'H' ? platform::Format("%llX", static_cast<unsigned long long>(operand.number))
                                      : std::to_string(operand.number);
        break;
    case OperandRef::Form::kLabel:
    case OperandRef::Form::kElement:
        text += operand.letter;
        // A plain X with number 15 is written X17, but an indexed one stays decimal, as
        // ParseLettered reads it. Groups above are octal even with an index, matching ParseK.
        text += FormatNumber(operand.number, IsOctalLetter(operand.letter) && !operand.IsIndexed());
        break;
    }
    if (operand.IsIndexed()) {
        text += operand.indexLetter;
        text += std::to_string(operand.indexNumber);
    }
    return text;
}
