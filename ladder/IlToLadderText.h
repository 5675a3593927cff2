#pragma once
// Text rules the instruction-list-to-ladder passes share: statement
// prefixes, operands and where a joined output comment begins.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace iltoladder {

inline bool StartsWith(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

inline bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Statements are a few characters long: a plain loop finds a character in
// them sooner than a call of the library's search.
inline std::size_t FindChar(std::string_view text, char c, std::size_t from = 0)
{
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == c)
            return i;
    }
    return std::string_view::npos;
}

// The statement text after its first blank; empty when it has none.
inline std::string_view OperandOf(std::string_view statement)
{
    const std::size_t blank = FindChar(statement, ' ');
    return blank == std::string_view::npos ? std::string_view() : statement.substr(blank + 1);
}

// The ASC text operand holds eight characters that may include "<", so a
// joined comment starts behind them.
inline constexpr std::size_t kAscCommentSearchStart = 13;

// Where the output comment joined to a statement begins, npos when it has
// none. The "<" of a comparison contact (LD<, AND<=) is not one.
inline std::size_t OutputCommentStart(std::string_view statement)
{
    if (StartsWith(statement, "ASC "))
        return FindChar(statement, '<', kAscCommentSearchStart);
    const std::size_t at = FindChar(statement, '<');
    if (at == std::string_view::npos)
        return at;
    const std::string_view before = statement.substr(0, at);
    for (const std::string_view prefix : {"LD", "DLD", "AND", "OR", "DAND", "DOR"}) {
        if (before == prefix)
            return FindChar(statement, '<', at + 1);
    }
    return at;
}

inline std::string_view WithoutOutputComment(std::string_view statement)
{
    return statement.substr(0, OutputCommentStart(statement));
}

// One word of a box or comparison token with the cells it takes: eight
// characters to a cell, the token's leading mark not counted. The text is
// a view into the token.
struct TokenWord {
    std::string_view text;
    int32_t cells = 0;
};

inline int32_t CellsFor(std::size_t characters)
{
    constexpr std::size_t kCellCharacters = 8;
    return static_cast<int32_t>((characters + kCellCharacters - 1) / kCellCharacters);
}

// Calls visit(index, word) for the words of a token (its output comment
// already cut off): the mnemonic without the first `mark` characters, then
// the operands. The text operand of ASC is exactly eight characters, blanks
// included.
template <typename Visit>
void ForEachTokenWord(std::string_view token, std::size_t mark, Visit&& visit)
{
    constexpr std::size_t kAscTextCharacters = 8;
    const bool asc = StartsWith(token, "?ASC ");
    std::size_t start = 0;
    for (std::size_t index = 0;; ++index) {
        const std::size_t end = asc && index == 1 ? std::min(start + kAscTextCharacters, token.size())
                                                  : std::min(FindChar(token, ' ', start), token.size());
        const std::string_view word = token.substr(start, end - start);
        if (index == 0)
            visit(index, TokenWord{word.substr(std::min(mark, word.size())), CellsFor(word.empty() ? 0 : word.size() - 1)});
        else
            visit(index, TokenWord{word, CellsFor(word.size())});
        if (end >= token.size())
            return;
        start = token[end] == ' ' ? end + 1 : end;
    }
}

// The cells all words of a token take.
inline int32_t TokenCells(std::string_view token, std::size_t mark)
{
    int32_t cells = 0;
    ForEachTokenWord(token, mark, [&cells](std::size_t, const TokenWord& word) { cells += word.cells; });
    return cells;
}

// The cells and the words of a token in one pass.
struct TokenSize {
    int32_t cells = 0;
    std::size_t words = 0;
};

inline TokenSize MeasureToken(std::string_view token, std::size_t mark)
{
    TokenSize size;
    ForEachTokenWord(token, mark, [&size](std::size_t, const TokenWord& word) {
        size.cells += word.cells;
        ++size.words;
    });
    return size;
}

}  // namespace iltoladder
