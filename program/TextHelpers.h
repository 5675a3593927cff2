#pragma once
// Text helpers shared by the statement services, the comment store, the
// instruction-list unit and the document. They keep no state; any thread
// may call them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// text without the bytes `trimmed` accepts at either end. Inline, with the
// trims below: the scans trim every word of every statement they meet.
template <class Trimmed>
constexpr std::string_view TrimWhere(std::string_view text, Trimmed trimmed) {
    while (!text.empty() && trimmed(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && trimmed(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A blank, tab, CR, LF, VT or FF.
constexpr bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// text without white space at either end.
constexpr std::string_view TrimWhiteSpace(std::string_view text) { return TrimWhere(text, IsWhiteSpace); }

// text without blanks at either end; tabs stay.
constexpr std::string_view TrimBlanks(std::string_view text) {
    return TrimWhere(text, [](char c) { return c == ' '; });
}

// The words of text between runs of blanks (a tab separates nothing).
std::vector<std::string> SplitAtBlanks(std::string_view text);
// The same into a list the caller keeps, emptied first; as views into text
// for callers that only look at the words.
void SplitAtBlanks(std::string_view text, std::vector<std::string>& words);
void SplitAtBlanks(std::string_view text, std::vector<std::string_view>& words);

// The comma form that Korrib takes: trimmed, every run of blanks and tabs
// one comma ("LD  X000" gives "LD,X000"). An ASC statement keeps its text
// as typed, blanks included.
std::string NormalizeStatement(std::string_view text);

// The comma form written into buffer (size bytes, terminator included; the
// statement services pass 100). A form that does not fit is not cut, which
// could make another statement of it: the buffer gets the empty text.
void NormalizeStatement(std::string_view text, char* buffer, std::size_t size = 100);

// A pasted or imported line trimmed, every run of tabs one blank; a line of
// nothing but white space comes back unchanged.
std::string ExpandTabs(std::string_view text);

// Whether text may hold the token among the pieces TokenizeStatement cuts
// it into (CMainFrameState): those are pieces of the text upper-cased, so
// a text that holds the token nowhere, an upper-case letter of it matched
// by either case, has no such piece.
bool MayHoldToken(std::string_view text, std::string_view token);

// The number of ASCII letters (A-Z, a-z) in text.
std::int32_t CountLetters(std::string_view text);

// 1 for the model codes of the JQX line (1, 65, 81, 129, 193), else 0.
std::int32_t IsJQXModelCode(std::uint32_t modelCode);

// GB2312 text converted to Traditional Chinese in Big5.
std::string ConvertToBig5(std::string_view text);
