/*
 * Small text and number helpers behind the wizard pages: statements and operands are put together
 * from list indexes and typed fields, and typed fields are read back as bounded integers. No state
 * is kept between calls, so they may come in any order. Values past a limit are mostly pulled back
 * to it; text that can't be read is reported by ParseRadixText as -1 and by ParseIntegerField as
 * an empty optional.
 */
#include "wizards/WizardFunctions.h"

#include "ladder/LadderProgram.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// Held in 64 bits so that kIntMax + 1, the magnitude of the lowest int32_t, can be formed without
// overflow.
constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();

// Clamps before it narrows, so the cast loses nothing as long as both limits fit an int32_t.
int32_t Limited(int64_t value, int64_t low, int64_t high) { return static_cast<int32_t>(std::clamp(value, low, high)); }

} // namespace

std::string BuildConditionStatement(std::string_view mnemonic, std::string_view letter, int32_t number)
{
    std::string statement(mnemonic);
    // PlaceConditionContact splits the statement at its first blank, so the mnemonic must not hold
    // one.
    statement += ' ';
    statement += letter;
    statement += std::to_string(number);
    platform::MakeUpperAscii(statement);
    return statement;
}

int32_t StepElementNumber(int32_t number, int32_t letterIndex, int32_t step)
{
    // Wide enough that no field value and step overflows.
    const int64_t v = number;
    const int64_t n = v + step;
    switch (letterIndex) {
    case kLetterX:
    case kLetterY: {
        // Each decimal digit counts as an octal one: 17 with step 1 gives 7 + 8 + 1 = 16, which
        // prints as octal 20 and returns as decimal 20. Digits above the hundreds are ignored.
        const int64_t octal = v % 10 + 8 * ((v / 10) % 10) + 64 * ((v / 100) % 10) + step;
        if (octal > 255)
            return 377;
        if (octal < 0)
            return 0;
        char digits[8];
        std::snprintf(digits, sizeof digits, "%o", static_cast<unsigned>(octal));
        return static_cast<int32_t>(std::strtol(digits, nullptr, 10));
    }
    case kLetterM:
        if (n < 0)
            return 0;
        // The gap is crossed in the direction of the step: 7679 plus 1 gives 8000, and 8000 minus
        // 1 gives 7679.
        if (n > 7679 && n < 8000)
            return step <= 0 ? 7679 : 8000;
        return Limited(n, 0, 8511);
    case kLetterS:
        return Limited(n, 0, 4095);
    case kLetterT:
        return Limited(n, 0, 511);
    case kLetterC:
        return Limited(n, 0, 255);
    default:
        return number;
    }
}

// Eight data bits, parity choice 2, stop choice 1 and baud index 6 give 0x01 + 0x06 + 0x08 + 0x80
// = 0x8F.
uint16_t BuildCommFormatWord(int32_t dataBits, int32_t parity, int32_t stopBits, int32_t baudIndex, uint16_t extraBits)
{
    uint16_t word = extraBits;
    if (dataBits == 1)
        word |= 0x0001;
    if (parity == 1)
        word |= 0x0002;
    else if (parity == 2)
        word |= 0x0006;
    if (stopBits == 1)
        word |= 0x0008;
    // Bits 4 to 7 are replaced whole, so nothing extraBits carries there survives; the mask keeps
    // an index above 13 out of the high byte.
    word = static_cast<uint16_t>((word & ~0x00F0) | (((baudIndex + 2) & 0x0F) << 4));
    return word;
}

std::string FormatHexWord(uint16_t word)
{
    char text[8];
    std::snprintf(text, sizeof text, "H%X", static_cast<unsigned>(word));
    return text;
}

std::string FormatIndexedRegister(int32_t number, int32_t indexChoice)
{
    std::string text = "D" + std::to_string(number);
    if (indexChoice >= 1 && indexChoice <= 16)
        text += "V" + std::to_string(indexChoice - 1);
    else if (indexChoice >= 17 && indexChoice <= 32)
        text += "Z" + std::to_string(indexChoice - 17);
    return text;
}

std::string FormatCountOperand(int32_t radixChoice, const std::string& text)
{
    const int32_t radix = std::clamp(radixChoice, 0, static_cast<int32_t>(kCountRadixes.size()) - 1);
    // The radix letter goes in with the digits: alone, "0" is no operand.
    return CanonicalOperand(kCountRadixes[static_cast<std::size_t>(radix)] + text);
}

std::string FormatConstant(int32_t value) { return "K" + std::to_string(value); }

int32_t ParseRadixText(std::string_view text, int32_t base)
{
    int64_t value = 0;
    for (char c : text) {
        int32_t digit = -1;
        const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (upper >= '0' && upper <= '7')
            digit = upper - '0';
        else if ((upper == '8' || upper == '9') && (base == 10 || base == 16))
            digit = upper - '0';
        else if (upper >= 'A' && upper <= 'F' && base == 16)
            digit = upper - 'A' + 10;
        // A sign or a blank is no digit either, so "-5" gives -1 and not a negative value.
        if (digit < 0)
            return -1;
        // Once past the int range the value stays there; the other
        // characters are still checked.
        value = std::min<int64_t>(value * base + digit, kIntMax);
    }
    return static_cast<int32_t>(value);
}

std::string LimitCountText(const std::string& text, int32_t radixChoice)
{
    const int32_t value = ParseRadixText(text, radixChoice == kRadixH ? 16 : 10);
    // Catches the -1 of unreadable text, the 0 of an empty one and a typed zero alike.
    if (value < 1)
        return "0";
    // Text within its limit goes back as typed, leading zeros included: hex "0FF" stays, while
    // "1F4" is 500 and becomes "FF".
    switch (radixChoice) {
    case kRadixK:
        return value > 255 ? "255" : text;
    case kRadixH:
        return value > 255 ? "FF" : text;
    case kRadixD:
        return value > 8000 ? "8000" : text;
    default:
        return text;
    }
}

std::optional<int32_t> ParseIntegerField(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A lone sign ends here; a blank between sign and digits fails in the loop below.
    if (text.empty())
        return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // The cap lies one past kIntMax so that -2147483648 can still be reached; a positive value
        // is brought down to 2147483647 at the end.
        value = std::min<int64_t>(value * 10 + (c - '0'), kIntMax + 1);
    }
    if (negative)
        return static_cast<int32_t>(-value);
    return static_cast<int32_t>(std::min(value, kIntMax));
}

std::string CanonicalOperand(const std::string& text)
{
    return CLadderProgram::FormatStatement(platform::ToUpperAscii(text), 0);
}
