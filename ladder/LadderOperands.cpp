// The written form of operands and statements, the elements a cell makes
// the monitor watch, and the element-name test of typed search texts.

#include <algorithm>

#include "app/MainFrameState.h"
#include "ladder/LadderProgram.h"
#include "platform/CodePage.h"
#include "program/BooleanProgram.h"
#include "program/TextHelpers.h"

namespace {

// The words of a typed statement; a tab separates them like a blank.
std::vector<std::string> SplitAtBlanksAndTabs(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t pos = 0;
    // Runs of separators give no empty words, and blank text gives an empty list. The last word
    // has no separator after it, so npos is cut back to the text's size.
    while ((pos = text.find_first_not_of(" \t", pos)) != std::string::npos) {
        const std::size_t end = std::min(text.find_first_of(" \t", pos), text.size());
        words.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return words;
}

bool StartsWithAny(const std::string& token, const char* letters)
{
    return !token.empty() && std::string_view(letters).find(token[0]) != std::string_view::npos;
}

bool ContainsAny(const std::string& text, const char* letters)
{
    return text.find_first_of(letters) != std::string::npos;
}

void AppendOnce(NameList& list, const std::string& name)
{
    if (std::find(list.begin(), list.end(), name) == list.end())
        list.push_back(name);
}

}  // namespace

// Mode 1 formats a whole statement and calls back with mode 0 for each word after the first. Modes
// 2 to 4 only put a mark in front, and an unlisted mode returns the text as it came.
std::string CLadderProgram::FormatStatement(const std::string& text, int32_t mode)
{
    switch (mode) {
    case 0:
        return CBooleanProgram::FormatStatement(text, kFormatOperand);
    case 1:
        break;
    case 2:
        return ";" + text;
    case 3:
        return "<" + text;
    case 4:
        return "*" + text;
    default:
        return text;
    }
    // The mnemonic stays as typed (upper-cased); every operand gets its form.
    const std::vector<std::string> words = SplitAtBlanksAndTabs(platform::ToUpperAscii(text));
    // Blank text leaves no mnemonic, so words[0] must not be read.
    if (words.empty())
        return {};
    std::string statement = words[0];
    for (std::size_t i = 1; i < words.size(); ++i)
        statement += " " + FormatStatement(words[i], 0);
    return std::string(TrimWhiteSpace(statement));
}

// Walks the tokens once, looking one ahead to see whether an index or a bit group follows. Results
// are appended to the two lists, which are not cleared here; the returned string is empty on each
// path. `elements` gets no name twice, `indexed` may.
std::string CLadderProgram::CollectOperandElements(const std::string& statement, NameList& elements,
                                                   NameList& indexed, int32_t mark)
{
    std::vector<std::string> tokens;
    CMainFrameState::TokenizeStatement(statement, tokens);
    const std::string markText = mark ? "#" : "";
    bool sawIndex = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& token = tokens[i];
        const std::string* next = i + 1 < tokens.size() ? &tokens[i + 1] : nullptr;
        if (StartsWithAny(token, "CDMSTXY")) {
            AppendOnce(elements, token);
            // The entry is pushed bare and completed when the loop reaches the index: tokens D10
            // and V2 first give D10, then D10V2.
            if (next != nullptr && StartsWithAny(*next, "VZ")) {
                indexed.push_back(token);
                sawIndex = true;
            }
        } else if (StartsWithAny(token, "K")) {
            if (next != nullptr && StartsWithAny(*next, "MSXY")) {
                // A bit group: K4 and M0 are one operand.
                indexed.push_back(token + *next);
                sawIndex = true;
                // Skips the token just joined, so M0 of K4 and M0 does not reach `elements` by
                // itself.
                ++i;
            } else if (next != nullptr && StartsWithAny(*next, "VZ")) {
                indexed.push_back(token);
                sawIndex = true;
            } else if (next != nullptr) {
                // Any other token after a constant ends the walk; what was gathered so far stays
                // in the lists.
                return {};
            }
        } else if (StartsWithAny(token, "H")) {
            if (next != nullptr && StartsWithAny(*next, "VZ")) {
                indexed.push_back(token);
                sawIndex = true;
            } else if (next != nullptr) {
                return {};
            }
        } else if (StartsWithAny(token, "VZ")) {
            if (sawIndex && !indexed.empty()) {
                // A reference, so the entry is completed in place. The element letters are tested
                // before K and H, so K4M0 takes the first branch. T5 with V1 becomes ";T5V1"
                // without a mark and "#T5V1" with one.
                std::string& entry = indexed.back();
                if (ContainsAny(entry, "XYSMTCD"))
                    entry = (mark ? "#" : ContainsAny(entry, "TC") ? ";" : "") + entry + token;
                else if (ContainsAny(entry, "KH"))
                    entry = markText + entry + token;
            }
            AppendOnce(elements, markText + token);
        }
    }
    return {};
}

// Wants one leading character followed by digits alone, then asks the tokenizer whether it sees an
// element there. Tokens beginning with K do not count.
int32_t IsElementName(const std::string& text)
{
    if (text.size() < 2)
        return 0;
    // X and Y are numbered in octal: X8 fails here, while D8 passes the digit test.
    const bool octal = text[0] == 'X' || text[0] == 'Y';
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9' || (octal && c >= '8'))
            return 0;
    }
    std::vector<std::string> tokens;
    CMainFrameState::TokenizeStatement(text, tokens);
    for (const std::string& token : tokens) {
        // The tokens come upper-cased: a lower-case text is not found in itself.
        if (!token.empty() && token[0] != 'K' && text.find(token) != std::string::npos)
            return 1;
    }
    return 0;
}
