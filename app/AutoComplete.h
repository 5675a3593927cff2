#pragma once
// The completion of a statement field, without the window: the candidates
// (the owner fills them, the instruction dialogs with every mnemonic of
// the instruction-set table in table order), the prefix match, and what a
// change of the typed text shows. The window side (app/ui/AutoComplete.h)
// hooks a combo box or an edit and does what this decides.

#include <cstdint>
#include <string>
#include <vector>

class CAutoCompleteMatcher {
public:
    // The field watched: 1 edit, 2 combo box, 0 neither (no completion).
    enum Kind : int32_t { kNone = 0, kEdit = 1, kComboBox = 2 };

    virtual ~CAutoCompleteMatcher() = default;

    // The candidate texts, compared as stored.
    std::vector<std::string> m_candidates;
    std::string m_strPrevious;  // the text seen at the previous change
    int32_t m_nKind = kNone;

    // Appends every mnemonic of the instruction-set table, in table order.
    void AddInstructionMnemonics();

    // The candidates that begin with the prefix, in candidate order, into
    // matches (emptied first); the count. An empty prefix collects nothing.
    // With firstOnly the walk stops at the first match.
    virtual int32_t CollectMatches(const std::string& prefix, std::vector<std::string>& matches, bool firstOnly);
    // The walk over the candidates.
    virtual void BeginCandidates() { m_nNext = 0; }
    // The next candidate into text; false, with an empty text, after the last.
    virtual bool NextCandidate(std::string& text);
    // The first bytes of the candidate equal the (upper-case) prefix.
    virtual bool MatchesCandidate(const std::string& prefix, const std::string& candidate) const;
    // The previously seen text begins with the new one: the user deletes.
    virtual bool ExtendsPrevious(const std::string& text) const;

    // A change of the typed text: unless it is empty, the candidates that
    // begin with it (upper-cased, a double-byte character kept whole) are
    // collected and shown; then the text is remembered. An empty text
    // collects and shows nothing.
    void OnTextChanged(const std::string& text);
    // Offers the matches of the typed text; the window's part.
    virtual void ShowMatches(const std::string& typed, const std::vector<std::string>& matches) = 0;

private:
    std::size_t m_nNext = 0;
};
