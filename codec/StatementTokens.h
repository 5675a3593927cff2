#pragma once
// The comma form of a statement: mnemonic and operands separated by single
// commas, no blanks (LD,X0; MOV,K5,D0). ASC alone keeps blanks.

#include "codec/OperandText.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace korrib {

// A statement holds at most this many characters (the caller's 100-byte
// buffer with its terminating NUL).
inline constexpr size_t kMaxStatementLength = 99;

// The n-th comma-separated token (n from 1); nullopt when the statement is
// empty, n is below 1, the statement has fewer than n - 1 commas or the
// token is longer than 14 characters. An empty token is a token.
inline std::optional<std::string_view> GetStatementToken(int n, std::string_view statement) {
    if (statement.empty() || n < 1) {
        return std::nullopt;
    }
    size_t start = 0;
    for (int i = 1; i < n; ++i) {
        while (start < statement.size() && statement[start] != ',') {
            ++start;
        }
        if (start == statement.size()) {
            return std::nullopt;
        }
        ++start;
    }
    size_t end = start;
    while (end < statement.size() && statement[end] != ',') {
        ++end;
    }
    std::string_view token = statement.substr(start, end - start);
    if (token.size() > kMaxTokenLength) {
        return std::nullopt;
    }
    return token;
}

inline int CountCommas(std::string_view statement) {
    int commas = 0;
    for (char c : statement) {
        commas += c == ',' ? 1 : 0;
    }
    return commas;
}

// The tokens of one statement, found in one pass: the places of the commas
// that end its first kKeptTokens tokens and the number of all its commas,
// so that each check and encoding takes a token without walking the text
// again. Token(n) answers exactly as GetStatementToken(n, statement).
class StatementTokens {
public:
    // Tokens up to this number are found by their kept places, those of a
    // text longer than kMarkedLength (no statement the exports take) by
    // walking it.
    static constexpr int kKeptTokens = 8;
    static constexpr size_t kMarkedLength = 128;

    // The commas are marked eight characters at a time, then the first
    // marks give the places.
    explicit StatementTokens(std::string_view statement) : m_text(statement) {
        const size_t marked = statement.size() < kMarkedLength ? statement.size() : kMarkedLength;
        uint64_t marks[kMarkWords] = {};
        size_t i = 0;
        for (; i + 8 <= marked; i += 8) {
            marks[i / 64] |= CommaBits(statement.data() + i) << (i % 64);
        }
        if (i < marked && marked >= 8) {
            // The last eight characters once more, instead of a loop over the rest.
            const size_t at = marked - 8;
            const uint64_t bits = CommaBits(statement.data() + at);
            marks[at / 64] |= bits << (at % 64);
            if (at % 64 > 56) {
                marks[at / 64 + 1] |= bits >> (64 - at % 64);
            }
        } else {
            for (; i < marked; ++i) {
                marks[i / 64] |= uint64_t{statement[i] == ','} << (i % 64);
            }
        }
        for (size_t word = 0; word < kMarkWords; ++word) {
            for (uint64_t left = marks[word]; left != 0; left &= left - 1) {
                if (m_commas < kKeptTokens) {
                    m_comma[m_commas] = 64 * word + static_cast<size_t>(std::countr_zero(left));
                }
                ++m_commas;
            }
        }
        for (i = marked; i < statement.size(); ++i) {
            m_commas += statement[i] == ',' ? 1 : 0;
        }
    }

    std::string_view Text() const { return m_text; }
    int Commas() const { return m_commas; }

    std::optional<std::string_view> Token(int n) const {
        if (n > kKeptTokens || m_text.size() > kMarkedLength) {
            return GetStatementToken(n, m_text);
        }
        if (m_text.empty() || n < 1 || n - 1 > m_commas) {
            return std::nullopt;
        }
        const size_t start = n == 1 ? 0 : m_comma[n - 2] + 1;
        const size_t end = n - 1 < m_commas ? m_comma[n - 1] : m_text.size();
        if (end - start > kMaxTokenLength) {
            return std::nullopt;
        }
        return m_text.substr(start, end - start);
    }

private:
    static constexpr size_t kMarkWords = kMarkedLength / 64;

    // Bit k set where character k of the eight at `text` is a comma: each
    // comma's byte is made zero, the zero bytes' high bits found exactly
    // (no carry crosses a byte), and the eight bits gathered by one multiply.
    static uint64_t CommaBits(const char* text) {
        constexpr uint64_t kEachByte = 0x0101010101010101ull;
        constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
        uint64_t bytes;
        static_assert(std::endian::native == std::endian::little, "character k is byte k");
        std::memcpy(&bytes, text, sizeof bytes);
        const uint64_t commasZero = bytes ^ (kEachByte * ',');
        const uint64_t zeroHigh = ~(((commasZero & kLow7) + kLow7) | commasZero) & ~kLow7;
        return ((zeroHigh >> 7) * 0x0102040810204080ull) >> 56;
    }

    std::string_view m_text;
    int m_commas = 0;
    size_t m_comma[kKeptTokens];  // only the first m_commas (at most kKeptTokens) are set and read
};

} // namespace korrib
