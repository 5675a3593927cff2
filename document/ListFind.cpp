#include "document/ListFind.h"

#include "app/MainFrameState.h"
#include "document/QY700Doc.h"
#include "ladder/LadderCell.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderRung.h"
#include "platform/CodePage.h"
#include "program/BooleanProgram.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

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

std::string HitText(const std::string& text) { return platform::CutToByteLimit(text, kListFindTextBytes); }

// One pass: the step of each line is counted on the way, as
// CBooleanProgram::GetStepAddress counts it.
void FindInIl(const CBooleanProgram& unit, int32_t program, const std::string& name, std::vector<ListFindHit>& hits) {
    const std::string element = CBooleanProgram::FormatStatement(name, kFormatOperand);
    int32_t step = 0;
    for (std::size_t line = 0; line < unit.m_lines.size(); ++line) {
        const IlLine& text = unit.m_lines[line];
        if (CMainFrameState::StatementHasToken(text.text, element)) {
            hits.push_back({0, program, step, static_cast<int32_t>(line), 0, HitText(text.text)});
        }
        if (text.IsInstruction()) {
            step = AddSteps(step, text.steps);
        }
    }
}

// The cells a search steps over after a hit: the rest of a comparison
// contact or of an application-instruction box.
bool ContinuesElement(const CLadderRung& rung, int32_t column) {
    const CLadderCell* cell = rung.GetCell(column);
    if (cell == nullptr) {
        return false;
    }
    const int32_t kind = cell->m_nKind;
    return kind == kCellCompareHead || kind == kCellCompareFirst || kind == kCellBoxHead || kind == kCellBoxOperand;
}

void FindInLadder(CLadderProgram& unit, int32_t program, const std::string& name, std::vector<ListFindHit>& hits) {
    const std::string element = CLadderProgram::FormatStatement(name, 0);
    // The search moves the unit's cursor; the editor's stays where it was.
    const int32_t cursorRow = unit.m_nCursorRow;
    const int32_t cursorColumn = unit.m_nCursorColumn;
    const int32_t cursorKind = unit.m_nCursorRowKind;
    // Read only: a network list changed through its other accessors checks
    // its order again at the next search.
    const RangeList<CompiledNetwork>& compiled = unit.m_compiledNetworks;
    int32_t row = 0;
    int32_t column = -1;
    while (row < unit.RungCount() && unit.FindCellText(element, 1, &column, &row) != 0) {
        const int32_t network = unit.FindCompiledNetworkIndex(row);
        const int32_t step = network >= 0 ? compiled[static_cast<std::size_t>(network)].firstStep : -1;
        hits.push_back({1, program, step, row, column, HitText(unit.GetCellText(row, column))});
        const CLadderRung* rung = unit.GetRung(row);
        const int32_t lastColumn = rung != nullptr ? rung->CellCount() - 2 : column;
        while (rung != nullptr && column < lastColumn && ContinuesElement(*rung, column)) {
            ++column;
        }
        if (column >= lastColumn) {
            ++row;
            column = -1;
        } else {
            ++column;
        }
    }
    unit.m_nCursorRow = cursorRow;
    unit.m_nCursorColumn = cursorColumn;
    unit.m_nCursorRowKind = cursorKind;
}

} // namespace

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
        if (entry.pUnit == nullptr || frame.IsProgramLocked(entry.pUnit.get())) {
            continue;
        }
        // SFC programs are passed over; FBD programs have no search yet.
        const auto program = static_cast<int32_t>(i);
        if (entry.nType == kProgramIl) {
            if (const auto* il = dynamic_cast<const CBooleanProgram*>(entry.pUnit.get())) {
                FindInIl(*il, program, name, hits);
            }
        } else if (entry.nType == kProgramLadder) {
            if (auto* ladder = dynamic_cast<CLadderProgram*>(entry.pUnit.get())) {
                FindInLadder(*ladder, program, name, hits);
            }
        }
    }
    return hits;
}

CListFindDlgModel::CListFindDlgModel() { m_list.SetColumnCount(kColumnCount); }

void CListFindDlgModel::OnSearch(const CMainFrameState& frame) {
    m_hits.clear();
    m_list.DeleteAllRows();
    platform::MakeUpperAscii(m_strFind);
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

const ListFindHit* CListFindDlgModel::HitOfRow(int32_t row) const {
    return row >= 0 && static_cast<std::size_t>(row) < m_hits.size() ? &m_hits[static_cast<std::size_t>(row)] : nullptr;
}
