// The program compare with the PLC: the command, the lines compared and the
// result rows.

#include "document/ProgramCompare.h"

#include "app/MainFrameCore.h"
#include "document/DocumentTexts.h"
#include "document/QY700Doc.h"
#include "link/LinkTexts.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <string_view>

namespace {

// Returns a view into the caller's text, so the result must not outlive that text. A text of
// blanks alone gives an empty view.
std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

} // namespace

// Fills the three lists in one pass over the programs; allLines and allPositions grow together and
// stay parallel, which GlobalLineOfRow relies on. Without a document all three are empty.
ProjectCompareLines CollectProjectLines(const CMainFrameState& frame) {
    ProjectCompareLines collected;
    if (frame.m_pDoc == nullptr) {
        return collected;
    }
    int32_t position = 0;
    for (const ProgramEntry& entry : frame.m_pDoc->m_programs) {
        if (!entry.pUnit) {
            continue;
        }
        const IlLines& lines = entry.pUnit->m_lines;
        if (!frame.IsProgramLocked(entry.pUnit.get())) {
            for (std::size_t i = 0; i < lines.size(); ++i) {
                collected.allLines.push_back(lines[i]);
                collected.allPositions.push_back(position + static_cast<int32_t>(i));
                if (lines[i].IsInstruction()) {
                    collected.lines.push_back(lines[i]);
                }
            }
        }
        // Advanced for locked programs too, so positions stay project-wide: after a locked program
        // of 10 lines, the first line of the next program is at 10.
        position += static_cast<int32_t>(lines.size());
    }
    return collected;
}

// Compares by position only and does not realign: one inserted line can flag every line after it.
// Flags are set here and never cleared, so both lists should arrive with error 0.
bool CompareProgramLines(IlLines& projectLines, IlLines& plcLines) {
    bool equal = projectLines.size() == plcLines.size();
    const std::size_t common = std::min(projectLines.size(), plcLines.size());
    // Lines past the shorter list have no counterpart. For the shorter list itself the inner loop
    // runs zero times, and so it does for both when the sizes match.
    for (IlLines* longer : {&projectLines, &plcLines}) {
        for (std::size_t i = common; i < longer->size(); ++i) {
            (*longer)[i].error = 1;
        }
    }
    for (std::size_t i = 0; i < common; ++i) {
        IlLine& project = projectLines[i];
        IlLine& plc = plcLines[i];
        if (project.steps != plc.steps || Trimmed(project.text) != Trimmed(plc.text)) {
            project.error = 1;
            plc.error = 1;
            equal = false;
        }
    }
    return equal;
}

std::vector<CompareRow> CCompareResultDlgModel::Rows(const IlLines& lines) {
    std::vector<CompareRow> rows;
    rows.reserve(lines.size() + 1);
    // Holds the address before the line's own steps are added: lines of 1, 3 and 2 steps stand at
    // 0, 1 and 4, and the total row shows 6.
    int64_t step = 0;
    for (const IlLine& line : lines) {
        rows.push_back({platform::Format("%lld", static_cast<long long>(step)), line.text, line.error == 1});
        step += line.steps;
    }
    rows.push_back({platform::Format("%lld", static_cast<long long>(step)), std::string(), false});
    return rows;
}

std::optional<int32_t> CCompareResultDlgModel::GlobalLineOfRow(int32_t row) const {
    if (row < 0) {
        return std::nullopt;
    }
    int32_t seen = 0;
    for (std::size_t i = 0; i < m_allProjectLines.size(); ++i) {
        // The count moves on only at instruction lines, since && stops at the others; it thus
        // numbers the rows of m_projectLines inside the full list. For a comment, LD, a comment
        // and OUT, row 1 is index 3.
        if (m_allProjectLines[i].IsInstruction() && seen++ == row) {
            return i < m_allLinePositions.size() ? m_allLinePositions[i] : static_cast<int32_t>(i);
        }
    }
    return std::nullopt;
}

// --- The command --------------------------------------------------------------------

namespace {

// The PLC's lines without the blocks of the programs the project keeps
// locked: such a program is compared on neither side. A line belongs to
// the block its first step lies in.
IlLines WithoutLockedBlocks(const CMainFrameState& frame, const CQY700Doc& doc, const IlLines& plcLines) {
    IlLines kept;
    std::size_t block = 0;
    int64_t blockEnd = doc.m_anPlcProgramLengths[0];
    int64_t step = 0;
    for (const IlLine& line : plcLines) {
        // A loop, not a single step, so that programs of length 0 are passed over: with lengths 5,
        // 0 and 3, the line at step 5 goes from block 0 to block 2. The last block is not left, so
        // any lines beyond the summed lengths count in it.
        while (step >= blockEnd && block + 1 < doc.m_anPlcProgramLengths.size()) {
            blockEnd += doc.m_anPlcProgramLengths[++block];
        }
        // Blocks beyond the project's program list have no lock to ask for, and their lines are
        // kept.
        const bool locked = block < doc.m_programs.size() && frame.IsProgramLocked(static_cast<int32_t>(block));
        if (!locked) {
            kept.push_back(line);
        }
        step += line.steps;
    }
    return kept;
}

} // namespace

// Runs the steps in a fixed order: lock test, confirmation, PLC unlock, PLC read, compile,
// compare. Each step that fails or is declined ends the command with no result, so a returned
// result always holds a finished compare.
std::optional<CCompareResultDlgModel> CMainFrameCore::RunProgramCompare() {
    if (m_pDoc == nullptr || GetPrompts() == nullptr) {
        return std::nullopt;
    }
    // A locked project has no side to compare: nothing is read either.
    if (IsProjectLocked()) {
        ShowMessageById(kMsgContentLocked);
        return std::nullopt;
    }
    if (!GetPrompts()->AskOkCancel(LoadDocumentString(kMsgCompileAllFirst))) {
        return std::nullopt;
    }
    CQY700Doc& doc = *m_pDoc;
    // The unlock step: any protected level, 62730 when the password is not given.
    if (doc.UnlockPlc(UnlockRule::AnyLevel, kStrReadFailed) == 0) {
        ShowMessage(doc.m_strLinkStatus);
        return std::nullopt;
    }
    IlLines plcLines;
    int32_t blockFlag = 0;
    if (doc.CompareProgramWithPlc(plcLines, blockFlag) == 0) {
        ShowMessage(doc.m_strLinkStatus);
        return std::nullopt;
    }
    if (blockFlag != 0) {
        ShowMessage(LoadLinkString(kStrReadFailed));
        return std::nullopt;
    }
    // Compiled before CollectProjectLines runs, so the project side consists of the lines this
    // compile left in the units.
    if (doc.CompileAll() == 0) {
        return std::nullopt;
    }
    // The project side leaves out locked programs, so the PLC side must lose the same blocks
    // first; otherwise every line behind a locked program would meet the wrong partner.
    plcLines = WithoutLockedBlocks(*this, doc, plcLines);
    ProjectCompareLines project = CollectProjectLines(*this);
    CCompareResultDlgModel result;
    // The compare writes its flags into both lists, so it has to come before they are moved into
    // the result.
    result.m_bEqual = CompareProgramLines(project.lines, plcLines) ? 1 : 0;
    result.m_projectLines = std::move(project.lines);
    result.m_allProjectLines = std::move(project.allLines);
    result.m_allLinePositions = std::move(project.allPositions);
    result.m_plcLines = std::move(plcLines);
    return result;
}

void CMainFrameCore::OnProgramCompare() {
    if (const std::optional<CCompareResultDlgModel> result = RunProgramCompare()) {
        ShowCompareResult(*result);
    }
}
