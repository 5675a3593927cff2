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

// The value of a digit of either case (A to F are 10 to 15); 16 for any
// other character.
inline int DigitValue(char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return 16;
}

// Digits of `base` (8, 10 or 16) only, 1 to `most` of them.
inline std::optional<uint64_t> ParseDigits(std::string_view digits, int base, size_t most) {
    if (digits.empty() || digits.size() > most) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (char c : digits) {
        const int digit = DigitValue(c);
        if (digit >= base) {
            return std::nullopt;
        }
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    }
    return value;
}

// Decimal digits only, 1 to 18 of them.
inline std::optional<int64_t> ParseDecimal(std::string_view digits) {
    auto value = ParseDigits(digits, 10, 18);
    return value ? std::optional<int64_t>(static_cast<int64_t>(*value)) : std::nullopt;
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
inline std::optional<uint64_t> ParseHex(std::string_view digits) { return ParseDigits(digits, 16, 16); }

// Octal digits only, 1 to 18 of them.
inline std::optional<int64_t> ParseOctal(std::string_view digits) {
    auto value = ParseDigits(digits, 8, 18);
    return value ? std::optional<int64_t>(static_cast<int64_t>(*value)) : std::nullopt;
}

// The letters of a list such as an operand row's "X,Y,M,S,T,C", as one
// mask: a letter is looked up with one test instead of a walk of the list.
class LetterSet {
public:
    constexpr LetterSet() = default;
    explicit constexpr LetterSet(std::string_view list) {
        for (char c : list) {
            m_bits |= Bit(c);
        }
    }
    // Whether c is a letter of the list (never for a character that is no letter).
    constexpr bool Has(char c) const { return (m_bits & Bit(c)) != 0; }

private:
    static constexpr uint64_t Bit(char c) {
        if (c >= 'A' && c <= 'Z') {
            return uint64_t{1} << (c - 'A');
        }
        if (c >= 'a' && c <= 'z') {
            return uint64_t{1} << (26 + c - 'a');
        }
        return 0;
    }
    uint64_t m_bits = 0;
};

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
    size_t position[kMax + 1];  // the last place is written and never read

    // Nothing found yet: Read fills it. An operand no check read answers no
    // letters; the positions stay unset, as only counted ones are read.
    OperandLetters() = default;
    explicit OperandLetters(std::string_view text) { Read(text); }

    // Without a branch on the characters: each one's place is written at the
    // next free place, which only a letter takes.
    void Read(std::string_view text) {
        const bool hex = !text.empty() && text[0] == 'H';
        int found = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const unsigned folded = static_cast<unsigned char>(text[i] | 0x20) - unsigned{'a'};
            const bool letter = folded < 26 && !(hex && folded < 6);
            position[found < kMax ? found : kMax] = i;
            found += letter ? 1 : 0;
        }
        count = found;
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
