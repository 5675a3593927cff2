/*
 * Turns a change of the typed text into the list of candidates that begin with it. OnTextChanged
 * hands the text to CollectMatches, which restarts the walk with BeginCandidates and draws from
 * NextCandidate until that returns false; a derived class can replace the walk or the test, and
 * shows the result.
 */
#include "app/AutoComplete.h"

#include "platform/CodePage.h"
#include "program/InstructionTables.h"

void CAutoCompleteMatcher::AddInstructionMnemonics() {
    for (const InstrSetEntry& entry : InstrSetTable()) {
        m_candidates.emplace_back(entry.mnemonic);
    }
}

int32_t CAutoCompleteMatcher::CollectMatches(const std::string& prefix, std::vector<std::string>& matches,
                                             bool firstOnly) {
    matches.clear();
    if (prefix.empty()) {
        return 0;
    }
    BeginCandidates();
    std::string candidate;
    while (NextCandidate(candidate)) {
        if (!MatchesCandidate(prefix, candidate)) {
            continue;
        }
        matches.push_back(candidate);
        if (firstOnly) {
            break;
        }
    }
    return static_cast<int32_t>(matches.size());
}

bool CAutoCompleteMatcher::NextCandidate(std::string& text) {
    if (m_nNext >= m_candidates.size()) {
        text.clear();
        return false;
    }
    text = m_candidates[m_nNext++];
    return true;
}

bool CAutoCompleteMatcher::MatchesCandidate(const std::string& prefix, const std::string& candidate) const {
    // compare stops at the candidate's end, so a shorter candidate is unequal rather than an
    // error.
    return candidate.compare(0, prefix.size(), prefix) == 0 && candidate.size() >= prefix.size();
}

bool CAutoCompleteMatcher::ExtendsPrevious(const std::string& text) const {
    return m_strPrevious.compare(0, text.size(), text) == 0 && m_strPrevious.size() >= text.size();
}

void CAutoCompleteMatcher::OnTextChanged(const std::string& text) {
    if (!text.empty()) {
        std::vector<std::string> matches;
        CollectMatches(platform::ToUpperAscii(text), matches, m_nKind == kEdit);
        ShowMatches(text, matches);
    }
    // Set last, so that ExtendsPrevious still sees the earlier text while ShowMatches runs.
    m_strPrevious = text;
}
