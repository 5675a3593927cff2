#pragma once
// Reading operand texts: letters, numbers and the letter positions that the
// checks and the operand words work from. Every read is bounded by the
// text's own length; a number that is malformed or too long is refused.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace korrib {

// A token of a statement holds at most this many characters.
inline constexpr size_t kMaxTokenLength = 14;

inline bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }
inline bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
inline bool IsOneOf(char c, std::string_view set) {
    for (char member : set) {
        if (member == c) {
            return true;
        }
    }
    return false;
}

// Decimal digits only, 1 to 18 of them.
inline std::optional<int64_t> ParseDecimal(std::string_view digits) {
    if (digits.empty() || digits.size() > 18) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (char c : digits) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// An optional leading minus sign and decimal digits.
inline std::optional<int64_t> ParseSignedDecimal(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    auto magnitude = ParseDecimal(negative ? text.substr(1) : text);
    if (!magnitude) {
        return std::nullopt;
    }
    return negative ? -*magnitude : *magnitude;
}

// Hexadecimal digits of either case, 1 to 16 of them.
inline std::optional<uint64_t> ParseHex(std::string_view digits) {
    if (digits.empty() || digits.size() > 16) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (char c : digits) {
        int digit;
        if (IsDigit(c)) {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            return std::nullopt;
        }
        value = value * 16 + static_cast<uint64_t>(digit);
    }
    return value;
}

// Octal digits only, 1 to 18 of them.
inline std::optional<int64_t> ParseOctal(std::string_view digits) {
    if (digits.empty() || digits.size() > 18) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (char c : digits) {
        if (!IsOctalDigit(c)) {
            return std::nullopt;
        }
        value = value * 8 + (c - '0');
    }
    return value;
}

// Whether c counts as a letter of the text: in a text that begins with H the
// hexadecimal digits A to F are digits, not letters.
inline bool CountsAsLetter(std::string_view text, char c) {
    if (!IsLetter(c)) {
        return false;
    }
    return text.empty() || text[0] != 'H' || !IsHexDigit(c);
}

// The positions of the letters of an operand text, as `CountOperandLetters`
// counts them; only the first kMax positions are kept.
struct OperandLetters {
    static constexpr int kMax = 4;
    int count = 0;
    size_t position[kMax] = {};

    explicit OperandLetters(std::string_view text) {
        for (size_t i = 0; i < text.size(); ++i) {
            if (CountsAsLetter(text, text[i])) {
                if (count < kMax) {
                    position[count] = i;
                }
                ++count;
            }
        }
    }

    // The n-th letter (from 0) of text, 0 when there is none.
    char Letter(std::string_view text, int n) const {
        return n < count && n < kMax ? text[position[n]] : '\0';
    }
};

// The number of letters of a text (H1F has one, H1FZ2 two).
inline int CountOperandLetters(std::string_view text) { return OperandLetters(text).count; }

// The characters after position `from` up to the next letter of the text.
inline std::string_view NumberAfter(std::string_view text, size_t from) {
    size_t end = from + 1;
    while (end < text.size() && !CountsAsLetter(text, text[end])) {
        ++end;
    }
    return from + 1 <= text.size() ? text.substr(from + 1, end - from - 1) : std::string_view{};
}

} // namespace korrib
