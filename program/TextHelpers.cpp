/*
 * Puts statement text into the forms the rest of the program compares and splits. Normalising
 * trims the text and turns each run of blanks and tabs into one comma, except in ASC statements,
 * whose inner text is kept. Both NormalizeStatement overloads share the same ASC test and
 * collapsing loop, so they give the same form when the buffer is large enough. The other helpers
 * split words, search for tokens, count letters and test model codes without keeping any state.
 */
#include "program/TextHelpers.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Matches in either letter case, but needs a blank after the mnemonic and at least one character
// beyond it. Blanks in the operand are data, so collapsing them would change the statement.
bool IsAscStatement(std::string_view trimmed) {
    constexpr std::string_view kAsc = "ASC ";
    return trimmed.size() > kAsc.size() &&
           std::equal(kAsc.begin(), kAsc.end(), trimmed.begin(),
                      [](char upper, char c) { return c == upper || (c >= 'a' && c <= 'z' && c - 'a' + 'A' == upper); });
}

// Hands `put` the text with every run of the given separator bytes
// replaced by one byte.
template <class Put>
void CollapseRunsInto(std::string_view text, std::string_view separators, char replacement, Put put) {
    // Only the first separator of a run is written: a blank, a tab and another blank between "LD"
    // and "X0" give "LD,X0".
    bool inRun = false;
    for (const char c : text) {
        const bool separator = std::find(separators.begin(), separators.end(), c) != separators.end();
        if (!separator) {
            put(c);
        } else if (!inRun) {
            put(replacement);
        }
        inRun = separator;
    }
}

std::string CollapseRuns(std::string_view text, std::string_view separators, char replacement) {
    std::string out;
    // Collapsing never lengthens the text, so one reservation is enough.
    out.reserve(text.size());
    CollapseRunsInto(text, separators, replacement, [&](char c) { out += c; });
    return out;
}

// One pass of plain loops: the scans split every statement they meet, and
// its words are a few bytes long.
template <class Word>
void SplitInto(std::string_view text, std::vector<Word>& words) {
    // Words from an earlier call are dropped, so a caller can reuse one vector. Only blanks
    // separate; a tab stays inside its word.
    words.clear();
    std::size_t pos = 0;
    for (;;) {
        while (pos < text.size() && text[pos] == ' ') {
            ++pos;
        }
        if (pos == text.size()) {
            return;
        }
        std::size_t end = pos + 1;
        while (end < text.size() && text[end] != ' ') {
            ++end;
        }
        words.emplace_back(text.substr(pos, end - pos));
        pos = end;
    }
}

} // namespace

std::vector<std::string> SplitAtBlanks(std::string_view text) {
    std::vector<std::string> words;
    SplitAtBlanks(text, words);
    return words;
}

void SplitAtBlanks(std::string_view text, std::vector<std::string>& words) { SplitInto(text, words); }

// The words are views into the text, so they are valid only while its characters stay alive and
// unchanged.
void SplitAtBlanks(std::string_view text, std::vector<std::string_view>& words) { SplitInto(text, words); }

std::string NormalizeStatement(std::string_view text) {
    const std::string_view trimmed = TrimWhiteSpace(text);
    if (IsAscStatement(trimmed)) {
        return std::string(trimmed);
    }
    return CollapseRuns(trimmed, " \t", ',');
}

// Written straight into the buffer: the statement services normalise every
// statement they are asked about.
void NormalizeStatement(std::string_view text, char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) {
        return;
    }
    const std::string_view trimmed = TrimWhiteSpace(text);
    std::size_t length = 0;
    const auto put = [&](char c) {
        if (length < size) {
            buffer[length] = c;
        }
        // Counts on past the end of the buffer, so the full length is known when the fit is
        // tested. With size 4, "LD X" becomes the four bytes "LD,X", leaving no room for the
        // terminator, and the result is empty.
        ++length;
    };
    if (IsAscStatement(trimmed)) {
        std::for_each(trimmed.begin(), trimmed.end(), put);
    } else {
        CollapseRunsInto(trimmed, " \t", ',', put);
    }
    // A form that does not fit leaves the buffer empty.
    buffer[length < size ? length : 0] = '\0';
}

std::string ExpandTabs(std::string_view text) {
    const std::string_view trimmed = TrimWhiteSpace(text);
    if (trimmed.empty()) {
        // Text that trims to nothing comes back unchanged, with its blanks and tabs.
        return std::string(text);
    }
    return CollapseRuns(trimmed, "\t", ' ');
}

// Capitals in the token match either case, while its small letters match only themselves, so pass
// it in capitals. It is a plain substring test: "D10" is found in "mov d100", so a hit still needs
// a closer check, but a miss is final.
bool MayHoldToken(std::string_view text, std::string_view token) {
    const auto same = [](char c, char t) { return c == t || (t >= 'A' && t <= 'Z' && c == t + ('a' - 'A')); };
    return std::search(text.begin(), text.end(), token.begin(), token.end(), same) != text.end();
}

std::int32_t CountLetters(std::string_view text) {
    return static_cast<std::int32_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }));
}

std::int32_t IsJQXModelCode(std::uint32_t modelCode) {
    constexpr std::array<std::uint32_t, 5> kJqxCodes{1, 65, 81, 129, 193};
    return std::find(kJqxCodes.begin(), kJqxCodes.end(), modelCode) != kJqxCodes.end() ? 1 : 0;
}

std::string ConvertToBig5(std::string_view text) { return platform::Gb2312ToBig5(text); }
