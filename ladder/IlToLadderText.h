#pragma once
// Text rules the instruction-list-to-ladder passes share: statement
// prefixes, operands and where a joined output comment begins.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace iltoladder {

inline bool StartsWith(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

inline bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The statement text after its first blank; empty when it has none.
inline std::string OperandOf(const std::string& statement)
{
    const std::size_t blank = statement.find(' ');
    return blank == std::string::npos ? std::string() : statement.substr(blank + 1);
}

// The ASC text operand holds eight characters that may include "<", so a
// joined comment starts behind them.
inline constexpr std::size_t kAscCommentSearchStart = 13;

// Where the output comment joined to a statement begins, npos when it has
// none. The "<" of a comparison contact (LD<, AND<=) is not one.
inline std::size_t OutputCommentStart(const std::string& statement)
{
    if (StartsWith(statement, "ASC "))
        return statement.find('<', kAscCommentSearchStart);
    const std::size_t at = statement.find('<');
    if (at == std::string::npos)
        return at;
    const std::string_view before(statement.data(), at);
    for (const std::string_view prefix : {"LD", "DLD", "AND", "OR", "DAND", "DOR"}) {
        if (before == prefix)
            return statement.find('<', at + 1);
    }
    return at;
}

inline std::string WithoutOutputComment(const std::string& statement)
{
    return statement.substr(0, OutputCommentStart(statement));
}

// One word of a box or comparison token with the cells it takes: eight
// characters to a cell, the token's leading mark not counted.
struct TokenWord {
    std::string text;
    int32_t cells = 0;
};

inline int32_t CellsFor(std::size_t characters)
{
    constexpr std::size_t kCellCharacters = 8;
    return static_cast<int32_t>((characters + kCellCharacters - 1) / kCellCharacters);
}

// The words of a token (its output comment already cut off): the mnemonic
// without the first `mark` characters, then the operands. The text operand
// of ASC is exactly eight characters, blanks included.
inline std::vector<TokenWord> TokenWords(const std::string& token, std::size_t mark)
{
    constexpr std::size_t kAscTextCharacters = 8;
    const bool asc = StartsWith(token, "?ASC ");
    std::vector<TokenWord> words;
    std::size_t start = 0;
    while (true) {
        std::size_t end = asc && words.size() == 1 ? std::min(start + kAscTextCharacters, token.size())
                                                   : std::min(token.find(' ', start), token.size());
        const std::string word = token.substr(start, end - start);
        if (words.empty())
            words.push_back({word.substr(std::min(mark, word.size())), CellsFor(word.empty() ? 0 : word.size() - 1)});
        else
            words.push_back({word, CellsFor(word.size())});
        if (end >= token.size())
            return words;
        start = token[end] == ' ' ? end + 1 : end;
    }
}

}  // namespace iltoladder
