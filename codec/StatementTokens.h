#pragma once
// The comma form of a statement: mnemonic and operands separated by single
// commas, no blanks (LD,X0; MOV,K5,D0). ASC alone keeps blanks.

#include "codec/OperandText.h"

#include <bit>
#include <cstddef>
#include <cstdint>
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

    // The commas are marked as bits put together in a register, without a
    // store or a branch per character; then the first marks give the places.
    explicit StatementTokens(std::string_view statement) : m_text(statement) {
        for (size_t word = 0; word < kMarkWords; ++word) {
            uint64_t marks = 0;
            const size_t from = 64 * word;
            const size_t to = statement.size() < from + 64 ? statement.size() : from + 64;
            for (size_t i = from; i < to; ++i) {
                marks |= uint64_t{statement[i] == ','} << (i - from);
            }
            for (; marks != 0; marks &= marks - 1) {
                if (m_commas < kKeptTokens) {
                    m_comma[m_commas] = from + static_cast<size_t>(std::countr_zero(marks));
                }
                ++m_commas;
            }
        }
        for (size_t i = kMarkedLength; i < statement.size(); ++i) {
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

    std::string_view m_text;
    int m_commas = 0;
    size_t m_comma[kKeptTokens];  // only the first m_commas (at most kKeptTokens) are set and read
};

} // namespace korrib
