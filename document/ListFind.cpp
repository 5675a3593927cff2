/*
 * Turns a typed element name into a checked, normalized one and gathers its uses across the
 * document's programs. A search first empties the old results, then validates a copy of the typed
 * text against the number ranges of the model line. The accepted name goes to the operations of
 * each unlocked program's unit, which append to one shared hit vector. The list rows are filled
 * from that vector in the same order, so a row index doubles as a hit index.
 */
#include "document/ListFind.h"

#include "app/MainFrameState.h"
#include "document/QY700Doc.h"
#include "document/UnitOperations.h"
#include "platform/CodePage.h"
#include "program/BooleanProgram.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

// Both ends are inclusive. A letter may have several entries, which leaves gaps: C150 passes in
// kRanges but falls between the two C entries of kRangesJqx.
struct NumberRange {
    char letter;
    int64_t first;
    int64_t last;
};

// Element numbers of the list find, by model line; I and P take any number.
// X and Y numbers are their octal digits read as a decimal number.
constexpr NumberRange kRanges[] = {
    {'C', 0, 255}, {'D', 0, 8511}, {'M', 0, 7679}, {'M', 8000, 8511}, {'S', 0, 4095}, {'T', 0, 511},
    {'N', 0, 7},   {'V', 0, 15},   {'Z', 0, 15},   {'X', 0, 377},     {'Y', 0, 377},
};
constexpr NumberRange kRangesJqx[] = {
    {'C', 0, 99}, {'C', 220, 255}, {'D', 0, 511}, {'D', 8000, 8511}, {'M', 0, 1535}, {'M', 8000, 8511},
    {'S', 0, 1023}, {'T', 0, 39},  {'T', 196, 255}, {'N', 0, 7},     {'V', 0, 15},    {'Z', 0, 15},
    {'X', 0, 377}, {'Y', 0, 377},
};

constexpr std::string_view kElementLetters = "CDIMNPSTVXYZ";
// Digits past this many name no element; reading stops before an overflow.
constexpr std::size_t kMaxDigits = 9;
constexpr int64_t kBeyondEveryRange = 1'000'000'000;

bool InRange(std::span<const NumberRange> ranges, char letter, int64_t number) {
    if (letter == 'I' || letter == 'P') {
        return true;
    }
    return std::any_of(ranges.begin(), ranges.end(), [&](const NumberRange& range) {
        return range.letter == letter && number >= range.first && number <= range.last;
    });
}

} // namespace

// The upper-casing stays in `name` even when the result is false. Only X and Y are rewritten
// further; D010 keeps its leading zero.
bool IsListFindElementName(std::string& name, bool jqxModel) {
    platform::MakeUpperAscii(name);
    if (name.size() < 2 || kElementLetters.find(name[0]) == std::string_view::npos) {
        return false;
    }
    const char letter = name[0];
    const bool octal = letter == 'X' || letter == 'Y';
    const std::string_view digits = std::string_view(name).substr(1);
    const bool digitsOnly = std::all_of(digits.begin(), digits.end(), [octal](char c) {
        return c >= '0' && c <= (octal ? '7' : '9');
    });
    if (!digitsOnly) {
        return false;
    }
    // Leading zeros count for nothing; a longer number lies past every
    // range (I and P take any).
    const std::string_view significant = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
    // For all zeros, `significant` is empty and the loop leaves 0, so D000 counts as element 0.
    int64_t number = kBeyondEveryRange;
    if (significant.size() <= kMaxDigits) {
        number = 0;
        for (char c : significant) {
            number = number * 10 + (c - '0');
        }
    }
    if (!InRange(jqxModel ? std::span<const NumberRange>(kRangesJqx) : std::span<const NumberRange>(kRanges), letter,
                 number)) {
        return false;
    }
    // Converts digits read as decimal to their octal value: 377 gives 3 * 64 + 7 * 8 + 7 = 255.
    // The range check has already capped the number at three digits. `digits` and `significant`
    // view the old text and must not be used after this assignment.
    if (octal) {
        name = FormatElementName(letter, static_cast<uint64_t>(number / 100 * 64 + number / 10 % 10 * 8 + number % 10));
    }
    // The name must come out of the statement tokenizer whole.
    std::vector<std::string> tokens;
    CMainFrameState::TokenizeStatement(name, tokens);
    return std::find(tokens.begin(), tokens.end(), name) != tokens.end();
}

std::vector<ListFindHit> FindElementUses(const CMainFrameState& frame, const std::string& name) {
    std::vector<ListFindHit> hits;
    if (frame.m_pDoc == nullptr) {
        return hits;
    }
    const CQY700Doc& doc = *frame.m_pDoc;
    for (std::size_t i = 0; i < doc.m_programs.size(); ++i) {
        const ProgramEntry& entry = doc.m_programs[i];
        const UnitOperations* operations = FindUnitOperations(entry.nType);
        if (operations != nullptr && entry.pUnit != nullptr && !frame.IsProgramLocked(entry.pUnit.get())) {
            // The loop index is handed on so a hit can name its program; skipped programs still
            // count in it.
            operations->listUses(*entry.pUnit, static_cast<int32_t>(i), name, hits);
        }
    }
    return hits;
}

CListFindDlgModel::CListFindDlgModel() { m_list.SetColumnCount(kColumnCount); }

void CListFindDlgModel::OnSearch(const CMainFrameState& frame) {
    m_hits.clear();
    m_list.DeleteAllRows();
    platform::MakeUpperAscii(m_strFind);
    // The normalized form goes into this copy, so m_strFind keeps X7 while the search uses X007.
    std::string name = m_strFind;
    const CQY700Doc* doc = frame.m_pDoc;
    if (doc == nullptr || !IsListFindElementName(name, frame.m_bJQXModel != 0)) {
        return;
    }
    m_hits = FindElementUses(frame, name);
    m_list.SetRedraw(false);
    m_list.Reserve(m_hits.size());
    for (std::size_t r = 0; r < m_hits.size(); ++r) {
        const ListFindHit& hit = m_hits[r];
        const auto row = m_list.InsertRow(static_cast<int32_t>(r));
        m_list.SetText(row, kColumnProgram, doc->m_programs[static_cast<std::size_t>(hit.nProgram)].strName);
        m_list.SetText(row, kColumnStep, std::to_string(hit.nStep));
        m_list.SetText(row, kColumnText, hit.strText);
    }
    m_list.SetRedraw(true);
}

// The pointer refers into m_hits and is invalid after the next OnSearch. Negative rows are ruled
// out before the cast to an unsigned index.
const ListFindHit* CListFindDlgModel::HitOfRow(int32_t row) const {
    return row >= 0 && static_cast<std::size_t>(row) < m_hits.size() ? &m_hits[static_cast<std::size_t>(row)] : nullptr;
}
