// From the unit's compiled instruction list to the ladder: go to the network
// of a step, the cell behind a line, and the element under the cursor as the
// list find's first text.

#include "ladder/LadderViewCore.h"

#include "app/MainFrameCore.h"
#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"
#include "program/TextHelpers.h"

#include <algorithm>

namespace {

// True for a line without an operand, such as "ANB". SelectLine has no operand to look for in such
// a line and shows the first cell rung of its network instead.
bool IsStackOrBare(const std::string& text)
{
    return text == "MPS" || text == "MPP" || text == "ANB" || text == "ORB" || text.find(' ') == std::string::npos;
}

// The digit after the letter separates pointers from instructions: "P12" and "I101" pass, "PLS M0"
// and "INV" do not. The length is tested first so that text[1] exists.
bool IsPointerLabel(const std::string& text)
{
    return text.size() >= 2 && (text[0] == 'P' || text[0] == 'I') && text[1] >= '0' && text[1] <= '9';
}

// The statement of the box whose closing cell stands at the column: its
// cells' texts from the head on, joined by single blanks.
std::string BoxTextEndingAt(const CLadderRung& rung, int32_t column)
{
    int32_t head = rung.FindCellIndex(column);
    // Without a box head the walk ends at index 0. For a column not in the rung both indexes are
    // -1, the loop below does not run and the text stays empty.
    while (head > 0 && rung.m_cells[static_cast<std::size_t>(head)].m_nKind != kCellBoxHead) {
        --head;
    }
    const int32_t last = rung.FindCellIndex(column);
    std::string text;
    for (int32_t i = std::max(head, 0); i <= last; ++i) {
        const std::string_view part = TrimWhiteSpace(rung.m_cells[static_cast<std::size_t>(i)].m_strText);
        if (!part.empty()) {
            text.append(text.empty() ? "" : " ").append(part);
        }
    }
    return text;
}

} // namespace

// Puts the cursor at column -1, the start of the first row of the network holding the step. No
// answer, no program or an unknown step leaves the cursor where it is.
void CLadderViewCore::OnEditGoTo()
{
    const std::optional<int32_t> step = AskGoToStep();
    CLadderProgram* unit = GetProgram();
    if (!step || unit == nullptr) {
        return;
    }
    const int32_t row = FindRowOfStep(*step);
    if (row < 0) {
        return;
    }
    unit->m_nCursorRow = row;
    unit->m_nCursorColumn = -1;
    unit->m_nCursorRowKind = unit->GetRung(row) != nullptr ? unit->GetRung(row)->m_nKind : kRowCells;
    InvalidateAll();
    ScrollToCursor();
}

int32_t CLadderViewCore::FindRowOfStep(int32_t step) const
{
    const CLadderProgram* unit = GetProgram();
    if (unit == nullptr) {
        return -1;
    }
    for (const CompiledNetwork& network : unit->m_compiledNetworks) {
        // Both ends belong to the network: with steps 10 to 17, step 17 still matches. The value
        // returned is the network's first row, not a step.
        if (network.firstStep <= step && step <= network.lastStep) {
            return network.first;
        }
    }
    return -1;
}

int32_t CLadderViewCore::GetStepOfLine(int32_t line) const
{
    const CLadderProgram* unit = GetProgram();
    if (unit == nullptr || line < 0 || static_cast<std::size_t>(line) >= unit->m_lines.size()) {
        return -1;
    }
    int32_t step = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(line); ++i) {
        if (unit->m_lines[i].IsInstruction()) {
            step = AddSteps(step, unit->m_lines[i].steps);
        }
    }
    return step;
}

// Tells equal lines of one network apart by counting those before the given line: the third "OUT
// Y000" gives 2. The result is -1 when the line or its network is not found.
int32_t CLadderViewCore::GetLineOccurrence(int32_t line, int32_t* network) const
{
    // Set before the early returns, so the caller reads -1 after a failure.
    if (network != nullptr) {
        *network = -1;
    }
    const CLadderProgram* unit = GetProgram();
    const int32_t step = GetStepOfLine(line);
    if (unit == nullptr || step < 0) {
        return -1;
    }
    const auto& networks = unit->m_compiledNetworks;
    const auto found = std::find_if(networks.begin(), networks.end(), [step](const CompiledNetwork& n) {
        return n.firstStep <= step && step <= n.lastStep;
    });
    if (found == networks.end()) {
        return -1;
    }
    if (network != nullptr) {
        *network = static_cast<int32_t>(found - networks.begin());
    }
    // The network's first line: the last line that starts at its first step.
    int32_t first = 0;
    int32_t sum = 0;
    for (int32_t i = 0; i <= line && sum <= found->firstStep; ++i) {
        if (sum == found->firstStep) {
            first = i;
        }
        const IlLine& entry = unit->m_lines[static_cast<std::size_t>(i)];
        if (entry.IsInstruction()) {
            sum = AddSteps(sum, entry.steps);
        }
    }
    const std::string& text = unit->m_lines[static_cast<std::size_t>(line)].text;
    int32_t count = 0;
    for (int32_t i = first; i < line; ++i) {
        count += unit->m_lines[static_cast<std::size_t>(i)].text == text ? 1 : 0;
    }
    return count;
}

void CLadderViewCore::ShowCursorAt(int32_t row, int32_t column)
{
    CLadderProgram* unit = GetProgram();
    const CLadderRung* rung = unit != nullptr ? unit->GetRung(row) : nullptr;
    // The rung is checked before the cursor is touched, so a row that does not exist changes
    // nothing.
    if (rung == nullptr) {
        return;
    }
    unit->m_nCursorRow = row;
    unit->m_nCursorColumn = column;
    unit->m_nCursorRowKind = rung->m_nKind;
    ScrollToCursor();
    RedrawNow();
    InvalidateAll();
}

// Tries the cheap ways first: a pointer goes to its step's row, a line without operand to the
// network's first cell rung, an output to the matching cell in the output column. Whatever is left
// goes to SelectLineByRebuild.
void CLadderViewCore::SelectLine(int32_t line)
{
    CLadderProgram* unit = GetProgram();
    if (unit == nullptr || line < 0 || static_cast<std::size_t>(line) >= unit->m_lines.size()) {
        return;
    }
    // This is a copy, because the search below may cut the mnemonic off it.
    std::string text = unit->m_lines[static_cast<std::size_t>(line)].text;
    if (IsPointerLabel(text)) {
        const int32_t row = FindRowOfStep(GetStepOfLine(line));
        if (row >= 0) {
            ShowCursorAt(row, -1);
        }
        return;
    }
    int32_t index = -1;
    const int32_t occurrence = GetLineOccurrence(line, &index);
    if (index < 0 || static_cast<std::size_t>(index) >= unit->m_compiledNetworks.size()) {
        return;
    }
    const CompiledNetwork& network = unit->m_compiledNetworks[static_cast<std::size_t>(index)];
    if (IsStackOrBare(text)) {
        for (int32_t row = network.first; row <= network.last; ++row) {
            const CLadderRung* rung = unit->GetRung(row);
            if (rung != nullptr && rung->IsCellRung()) {
                ShowCursorAt(row, -1);
                return;
            }
        }
        return;
    }
    // The value serves as the column of the outputs; only that one cell of each rung is compared.
    const int32_t output = unit->MeasureRungWidths();
    int32_t candidates = 0;
    for (int32_t row = network.first; row <= network.last; ++row) {
        const CLadderRung* rung = unit->GetRung(row);
        const CLadderCell* cell = rung != nullptr && rung->IsCellRung() ? rung->GetCell(output) : nullptr;
        if (cell == nullptr) {
            continue;
        }
        bool candidate = false;
        if (cell->m_nKind == kCellBoxLast) {
            candidate = BoxTextEndingAt(*rung, output) == text;
        } else {
            if (text.size() >= 3 && text.compare(0, 3, "OUT") == 0) {
                // OUT Y000 and OUTI Y000 stand as Y000 in the coil.
                text = text.substr(text.find(' ') + 1);
            }
            candidate = cell->m_strText == text;
        }
        // The counter advances only on a match, so occurrence 1 passes over the first equal output
        // and selects the second.
        if (candidate && candidates++ == occurrence) {
            ShowCursorAt(row, output);
            return;
        }
    }
    // Contacts come here, for instance "LD X000", since the loop looks at outputs only.
    SelectLineByRebuild(line);
}

void CLadderViewCore::SelectLineByRebuild(int32_t line)
{
    CLadderProgram* unit = GetProgram();
    if (unit == nullptr || line < 0 || static_cast<std::size_t>(line) >= unit->m_lines.size()) {
        return;
    }
    // Rebuild the unit with the line's first operand changed: the first
    // cell that differs is the line's.
    IlLines lines = unit->m_lines;
    std::string& text = lines[static_cast<std::size_t>(line)].text;
    const std::size_t blank = text.find(' ');
    // Points at the second character of the first operand: in "LD X000" the blank is at 2 and the
    // index is 4, the first 0. Without a blank it is npos, which the size test turns away.
    const std::size_t at = blank == std::string::npos ? std::string::npos : blank + 2;
    if (at >= text.size() || text[at] == ' ' || text[at - 1] == ' ') {
        return;  // no operand of two characters to change
    }
    // The new character always differs from the old one, and the length stays the same: "LD X000"
    // becomes "LD X100", and "LD X100" becomes "LD X200". Only the copied lines are changed.
    text[at] = text[at] == '1' ? '2' : '1';
    CLadderProgram scratch;
    CIlToLadderConverter converter;
    converter.m_pLines = &lines;
    converter.m_pTarget = &scratch;
    converter.Convert();
    // Rows are compared by index, which means nothing if the two ladders differ in their number of
    // rows.
    if (scratch.RungCount() != unit->RungCount()) {
        return;
    }
    // The width counts the cells from column -1 to the output column: an output column of 10 makes
    // 12 cells. The rebuilt rungs are padded to it because a differing cell count ends the
    // comparison below.
    const int32_t cells = unit->MeasureRungWidths() + 2;
    for (const auto& rung : scratch.m_rungs) {
        if (rung->IsCellRung() && !rung->m_cells.empty()) {
            rung->PadToWidth(cells, rung->m_cells.back().m_nKind == kCellEmpty ? kCellEmpty : kCellLine);
        }
    }
    for (int32_t row = 0; row < unit->RungCount(); ++row) {
        const CLadderRung& edited = *unit->m_rungs[static_cast<std::size_t>(row)];
        const CLadderRung& rebuilt = *scratch.m_rungs[static_cast<std::size_t>(row)];
        if (!edited.IsCellRung() || !rebuilt.IsCellRung()) {
            continue;
        }
        if (edited.CellCount() != rebuilt.CellCount()) {
            return;
        }
        for (std::size_t k = 0; k < edited.m_cells.size(); ++k) {
            if (edited.m_cells[k].m_strText != rebuilt.m_cells[k].m_strText) {
                // Cell indexes start at 0 and columns at -1, hence the 1 taken off.
                ShowCursorAt(row, static_cast<int32_t>(k) - 1);
                return;
            }
        }
    }
}

// No value means the dialog is not opened; an empty string opens it with an empty first text.
void CLadderViewCore::OnListFind()
{
    if (const std::optional<std::string> seed = ListFindSeed()) {
        RunListFindDialog(*seed);
    }
}

std::optional<std::string> CLadderViewCore::ListFindSeed() const
{
    const CLadderProgram* unit = GetProgram();
    if (unit == nullptr || m_frame.m_pDoc == nullptr || unit->m_nCursorRow < 0 || unit->m_nCursorColumn < -2) {
        return std::nullopt;
    }
    const CLadderRung* rung = unit->GetRung(unit->m_nCursorRow);
    if (rung == nullptr || rung->m_cells.empty()) {
        // A rung without cells gives an empty text if it is a comment row and otherwise no value.
        return rung != nullptr && rung->IsCommentRow() ? std::optional<std::string>(std::string()) : std::nullopt;
    }
    const CLadderCell* cell = rung->GetCell(unit->m_nCursorColumn);
    if (cell == nullptr) {
        return std::string();
    }
    switch (cell->m_nKind) {
    case kCellEmpty:
    case kCellLine:
    case kCellInvert:
    case kCellStandalone:
    case kCellEnd:
        return std::string();
    case kCellCompareHead:
    case kCellBoxHead: {
        // The head itself shows only a mnemonic or operator, so the name comes from the cell to
        // its right.
        const CLadderCell* operand = rung->GetCell(cell->m_nColumn + 1);
        if (operand == nullptr) {
            return std::nullopt;
        }
        return GetFirstElementName(operand->m_strText);
    }
    default: {
        std::string name = GetFirstElementName(cell->m_strText);
        const std::string& text = cell->m_strText;
        // Taken only when GetFirstElementName found nothing: a four-character text such as "I101"
        // is then used whole.
        if (name.empty() && text.size() == 4 && text[0] == 'I' && text[1] >= '0' && text[1] <= '9') {
            name = text;  // an interrupt pointer
        }
        return name;
    }
    }
}
