#include "codec/OperandWords.h"

#include "codec/ElementAddress.h"
#include "codec/OperandText.h"
#include "program/rows/InstructionRows.h"

#include <charconv>
#include <cstring>
#include <system_error>

namespace korrib {

namespace {

// Index register of an operand: marker C without one, D for V, E for Z.
struct Index {
    char marker = 'C';
    int number = 0;
};

std::optional<Index> ParseIndex(char letter, std::string_view digits) {
    auto number = ParseDecimal(digits);
    if (!number || *number > 15) {
        return std::nullopt;
    }
    return Index{letter == 'V' ? 'D' : 'E', static_cast<int>(*number)};
}

// Word 1 of every layout but the ASC character: marker, class, low byte.
void AppendFirstWord(CodeText& out, Index index, OperandClass operandClass, uint32_t value) {
    const char prefix[2] = {index.marker, static_cast<char>('0' + operandClass)};
    out.AppendPrefixed(std::string_view(prefix, 2), value & 0xFF);
}

// Word 2 of a constant, register or label: the high byte tells the form, or
// the index with the form in its low two bits (registers and labels have
// form 0).
void AppendSecondWord(CodeText& out, Index index, int form, uint32_t value) {
    if (index.marker == 'C') {
        out.AppendPrefixed(form == 1 ? "C1" : "C0", (value >> 8) & 0xFF);
    } else {
        out.AppendHex(0xC0 + index.number * 4 + form, 2);
        out.AppendHex((value >> 8) & 0xFF, 2);
    }
}

void AppendHighWords(CodeText& out, uint32_t value) {
    out.AppendPrefixed("C0", (value >> 16) & 0xFF);
    out.AppendPrefixed("C0", (value >> 24) & 0xFF);
}

void AppendConstant(CodeText& out, uint32_t value, int form, Index index, bool wide) {
    AppendFirstWord(out, index, kClassConstant, value);
    AppendSecondWord(out, index, form, value);
    if (wide) {
        AppendHighWords(out, value);
    }
}

void AppendRegister(CodeText& out, uint32_t address, Index index, bool wide) {
    AppendFirstWord(out, index, kClassRegister, address);
    AppendSecondWord(out, index, 0, address);
    if (wide) {
        out.Append("C000C000");
    }
}

void AppendBit(CodeText& out, uint32_t address, int count, Index index, bool wide) {
    AppendFirstWord(out, index, kClassBit, address);
    out.AppendWord(0xC000 + index.number * 1024 + count * 64 + ((address >> 8) & 0x3F));
    if (wide) {
        out.Append("C000C000");
    }
}

void AppendLabel(CodeText& out, uint32_t number, Index index, bool wide) {
    AppendFirstWord(out, index, kClassLabel, number);
    AppendSecondWord(out, index, 0, number);
    if (wide) {
        AppendHighWords(out, number);
    }
}

void AppendReal(CodeText& out, RealConstant real) {
    uint32_t bits;
    static_assert(sizeof bits == sizeof real.value);
    std::memcpy(&bits, &real.value, sizeof bits);
    out.AppendPrefixed("C0", bits & 0xFF);
    out.AppendPrefixed(real.exponent ? "C3" : "C2", (bits >> 8) & 0xFF);
    out.AppendPrefixed("C0", (bits >> 16) & 0xFF);
    out.AppendPrefixed("C0", (bits >> 24) & 0xFF);
}

void AppendAscText(CodeText& out, std::string_view text) {
    for (int i = 0; i < kAscTextLength; ++i) {
        const unsigned char c = i < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[i]) : ' ';
        out.AppendWord(0xC500 + c);
    }
}

// An interrupt pointer In, n at most 1000, packed with its decimal digits as
// nibbles (I601 gives 0x601, I1000 0x000).
std::optional<uint32_t> PackInterrupt(std::string_view digits) {
    auto n = ParseDecimal(digits);
    if (!n || *n > 1000) {
        return std::nullopt;
    }
    const auto v = static_cast<uint32_t>(*n);
    return (v / 100 % 10) * 256 + (v / 10 % 10) * 16 + v % 10;
}

std::optional<uint32_t> LabelNumber(std::string_view digits) {
    auto n = ParseDecimal(digits);
    if (!n || *n > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(*n);
}

std::optional<uint32_t> ConstantValue(char letter, std::string_view digits) {
    if (letter == 'K') {
        auto value = ParseSignedDecimal(digits);
        return value ? std::optional<uint32_t>(static_cast<uint32_t>(*value)) : std::nullopt;
    }
    auto value = ParseHex(digits);
    return value ? std::optional<uint32_t>(static_cast<uint32_t>(*value)) : std::nullopt;
}

bool EncodeSingle(std::string_view text, bool wide, CodeText& out) {
    const char letter = text[0];
    std::string_view number = text.substr(1);
    switch (letter) {
    case 'C':
    case 'D':
    case 'T':
    case 'V':
    case 'Z': {
        auto address = RegisterAddress(text);
        if (!address) {
            return false;
        }
        AppendRegister(out, static_cast<uint32_t>(*address), {}, wide);
        return true;
    }
    case 'K':
    case 'H': {
        auto value = ConstantValue(letter, number);
        if (!value) {
            return false;
        }
        AppendConstant(out, *value, letter == 'H' ? 1 : 0, {}, wide);
        return true;
    }
    case 'E': {
        auto real = ParseRealConstant(number);
        if (!real || !wide) {
            return false;
        }
        AppendReal(out, *real);
        return true;
    }
    case 'M':
    case 'S':
    case 'X':
    case 'Y': {
        auto address = ElementToBitAddress(text);
        if (!address) {
            return false;
        }
        AppendBit(out, static_cast<uint32_t>(*address), 0, {}, wide);
        return true;
    }
    case 'P': {
        auto label = LabelNumber(number);
        if (!label) {
            return false;
        }
        AppendLabel(out, *label, {}, wide);
        return true;
    }
    case 'I': {
        auto packed = PackInterrupt(number);
        if (!packed) {
            return false;
        }
        AppendFirstWord(out, {}, kClassInterrupt, *packed);
        out.AppendPrefixed("C0", (*packed >> 8) & 0xFF);
        if (wide) {
            out.Append("C000C000");
        }
        return true;
    }
    default:
        return false;
    }
}

// An operand with an index register: D10Z1, K5V1, M10Z1, P3V0.
bool EncodeIndexed(std::string_view text, size_t indexAt, bool wide, CodeText& out) {
    auto index = ParseIndex(text[indexAt], text.substr(indexAt + 1));
    if (!index) {
        return false;
    }
    std::string_view base = text.substr(0, indexAt);
    const char letter = text[0];
    switch (letter) {
    case 'C':
    case 'D':
    case 'T': {
        auto address = RegisterAddress(base);
        if (!address) {
            return false;
        }
        AppendRegister(out, static_cast<uint32_t>(*address), *index, wide);
        return true;
    }
    case 'K':
    case 'H': {
        auto value = ConstantValue(letter, base.substr(1));
        if (!value) {
            return false;
        }
        AppendConstant(out, *value, letter == 'H' ? 1 : 0, *index, wide);
        return true;
    }
    case 'M':
    case 'S':
    case 'X':
    case 'Y': {
        auto address = ElementToBitAddress(base);
        if (!address) {
            return false;
        }
        AppendBit(out, static_cast<uint32_t>(*address), 0, *index, wide);
        return true;
    }
    case 'P': {
        auto label = LabelNumber(base.substr(1));
        if (!label) {
            return false;
        }
        AppendLabel(out, *label, *index, wide);
        return true;
    }
    default:
        return false;
    }
}

// A bit group K n L m, optionally indexed: K4M0, K4M0Z1.
bool EncodeBitGroup(std::string_view text, const OperandLetters& found, bool wide, CodeText& out) {
    const size_t elementAt = found.position[1];
    if (text[0] != 'K' || !IsOneOf(text[elementAt], "MSXY")) {
        return false;
    }
    auto count = ParseDecimal(text.substr(1, elementAt - 1));
    if (!count || *count < 1 || *count > 8) {
        return false;
    }
    Index index;
    size_t elementEnd = text.size();
    if (found.count == 3) {
        const size_t indexAt = found.position[2];
        if (text[indexAt] != 'V' && text[indexAt] != 'Z') {
            return false;
        }
        auto parsed = ParseIndex(text[indexAt], text.substr(indexAt + 1));
        if (!parsed) {
            return false;
        }
        index = *parsed;
        elementEnd = indexAt;
    }
    auto address = ElementToBitAddress(text.substr(elementAt, elementEnd - elementAt));
    if (!address) {
        return false;
    }
    AppendBit(out, static_cast<uint32_t>(*address), static_cast<int>(*count), index, wide);
    return true;
}

} // namespace

bool IsWideKind(int kind) {
    return kind == kOperandBit32 || kind == kOperandDword || kind == kOperandDwordCount;
}

std::optional<RealConstant> ParseRealConstant(std::string_view text) {
    if (text.empty() || !(IsDigit(text[0]) || text[0] == '-')) {
        return std::nullopt;
    }
    // Mantissa: an optional sign, digits with at most one point.
    size_t i = text[0] == '-' ? 1 : 0;
    int digits = 0;
    int points = 0;
    for (; i < text.size() && (IsDigit(text[i]) || text[i] == '.'); ++i) {
        text[i] == '.' ? ++points : ++digits;
    }
    if (digits == 0 || points > 1) {
        return std::nullopt;
    }
    std::string_view mantissa = text.substr(0, i);
    // Exponent: a sign and its digits; a sign alone is an exponent of 0.
    std::string_view exponent;
    const bool hasExponent = i < text.size();
    if (hasExponent) {
        if (text[i] != '+' && text[i] != '-') {
            return std::nullopt;
        }
        exponent = text.substr(i);
        for (char c : exponent.substr(1)) {
            if (!IsDigit(c)) {
                return std::nullopt;
            }
        }
        if (exponent.size() > 6) {
            return std::nullopt;
        }
    }
    char buffer[40];
    if (mantissa.size() + exponent.size() + 3 > sizeof buffer) {
        return std::nullopt;
    }
    size_t length = 0;
    for (char c : mantissa) {
        buffer[length++] = c;
    }
    if (hasExponent) {
        buffer[length++] = 'e';
        for (char c : exponent) {
            buffer[length++] = c;
        }
        if (exponent.size() == 1) {
            buffer[length++] = '0';
        }
    }
    float value = 0.0F;
    auto [end, error] = std::from_chars(buffer, buffer + length, value);
    if (end != buffer + length) {
        return std::nullopt;
    }
    if (error == std::errc::result_out_of_range) {
        // A mantissa of at most 13 characters leaves the exponent to decide:
        // too small for a single-precision value is zero, too large refused.
        if (exponent.empty() || exponent[0] != '-') {
            return std::nullopt;
        }
        value = mantissa[0] == '-' ? -0.0F : 0.0F;
    } else if (error != std::errc()) {
        return std::nullopt;
    }
    return RealConstant{value, hasExponent};
}

bool EncodeOperand(std::string_view text, int kind, CodeText& out) {
    return EncodeOperand(text, kind, OperandLetters(text), out);
}

bool EncodeOperand(std::string_view text, int kind, const OperandLetters& found, CodeText& out) {
    if (text.empty() || text.size() > kMaxTokenLength) {
        return false;
    }
    const bool wide = IsWideKind(kind);
    switch (kind) {
    case kOperandBit:
    case kOperandBitPlain:
        if (!IsOneOf(text[0], "MSXY")) {
            return false;
        }
        break;
    case kOperandBit32:
        if (!IsOneOf(text[0], "IMSXY")) {
            return false;
        }
        break;
    case kOperandLabel:
    case kOperandWord:
    case kOperandWordCount:
    case kOperandBitOrWord:
    case kOperandDword:
    case kOperandDwordCount:
        break;
    case kOperandText:
        AppendAscText(out, text);
        return true;
    default:
        return true;
    }
    if (!IsLetter(text[0])) {
        return false;
    }
    switch (found.count) {
    case 1:
        return EncodeSingle(text, wide, out);
    case 2: {
        const char second = found.Letter(text, 1);
        if (second == 'V' || second == 'Z') {
            return EncodeIndexed(text, found.position[1], wide, out);
        }
        return EncodeBitGroup(text, found, wide, out);
    }
    case 3:
        return EncodeBitGroup(text, found, wide, out);
    default:
        return false;
    }
}

} // namespace korrib
