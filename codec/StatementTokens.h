#pragma once
// The comma form of a statement: mnemonic and operands separated by single
// commas, no blanks (LD,X0; MOV,K5,D0). ASC alone keeps blanks.

#include "codec/OperandText.h"

#include <cstddef>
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

} // namespace korrib
