/*
 * Keeps one ladder row as a list of cells and a matching list of link flags, and edits, saves and
 * loads the two together. Cells carry their own column numbers, from -1 on, so adding or dropping
 * a cell means renumbering those to its right and moving the flags in step. When the cell count
 * may have changed, the owning unit is told to drop its kept widths. Emptying an element and
 * placing END also work through the unit, which updates its ranges for the row, so both need a
 * rung that belongs to a unit and whose row number is current.
 */
#include "ladder/LadderRung.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "app/MainFrameState.h"
#include "ladder/LadderMessages.h"
#include "ladder/LadderProgram.h"
#include "program/ByteStream.h"
#include "program/ProjectFileVersion.h"

namespace {

// Link flag of a column: flag j is the right edge of column j-2.
std::size_t FlagIndexOf(int32_t column)
{
    // Column c has its cell at index c + 1 but its right-edge flag at index c + 2: column 3 uses
    // cell 4 and flag 5. For the output column this gives the cell count itself, one past the last
    // flag, so callers check or clamp the result.
    return static_cast<std::size_t>(column + 2);
}

bool IsOutputElement(int32_t kind)
{
    // Relies on the output kinds being numbered in one run from kCellCoil to kCellStandalone; a
    // kind added between them counts as an output too.
    return kind >= kCellCoil && kind <= kCellStandalone;
}

}  // namespace

void DeleteRungs(RungList& rungs)
{
    rungs.clear();
}

bool CLadderRung::HasLinkFlag() const
{
    return std::any_of(m_linkFlags.begin(), m_linkFlags.end(), [](int32_t flag) { return flag != 0; });
}

int32_t CLadderRung::FindCellIndex(int32_t column) const
{
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        // Matched by the stored column, not worked out from the position, so a lookup is right
        // only after an edit has renumbered the cells.
        if (m_cells[i].m_nColumn == column)
            return static_cast<int32_t>(i);
    }
    return -1;
}

CLadderCell* CLadderRung::GetCell(int32_t column)
{
    const int32_t index = FindCellIndex(column);
    return index < 0 ? nullptr : &m_cells[static_cast<std::size_t>(index)];
}

const CLadderCell* CLadderRung::GetCell(int32_t column) const
{
    const int32_t index = FindCellIndex(column);
    return index < 0 ? nullptr : &m_cells[static_cast<std::size_t>(index)];
}

void CLadderRung::SetCellComment(CLadderCell& cell, std::string comment)
{
    cell.SetComment(std::move(comment));
    // The cell is asked because the argument has been moved from. An empty comment leaves the mark
    // alone: another cell of the rung may still hold one.
    if (!cell.Comment().empty())
        m_bCellComments = true;
}

void CLadderRung::CellCountChanged()
{
    // A rung without a unit, such as one in a temporary list, has nobody to tell.
    if (m_pProgram != nullptr)
        m_pProgram->ForgetRungWidths();
}

// The reference holds until the cell list next grows or shrinks. No link flag is added here, so
// the caller has to bring m_linkFlags to the cell count itself.
CLadderCell& CLadderRung::AppendCell(int32_t kind, int32_t column)
{
    CLadderCell& cell = m_cells.emplace_back();
    cell.m_nKind = kind;
    cell.m_nColumn = column;
    CellCountChanged();
    return cell;
}

// The emptied lists are handed to a default rung, which is then moved back: clear() keeps a
// vector's room, and the move passes it on. All other fields return to their defaults, m_pProgram
// to null included, so the unit has to be set again before edits can reach it.
void CLadderRung::Renew()
{
    CLadderRung fresh;
    fresh.m_cells = std::move(m_cells);
    fresh.m_cells.clear();
    fresh.m_linkFlags = std::move(m_linkFlags);
    fresh.m_linkFlags.clear();
    *this = std::move(fresh);
}

void CLadderRung::MakeEmptyCells(int32_t cells)
{
    const auto count = static_cast<std::size_t>(std::max(cells, 0));
    m_cells.clear();
    m_bCellComments = false;
    // Made in one block and numbered after: no check of the room per cell.
    m_cells.resize(count);
    // The left rail is column -1: 12 cells get columns -1 to 10, and 10 is the output column.
    for (std::size_t i = 0; i < count; ++i)
        m_cells[i].m_nColumn = static_cast<int32_t>(i) - 1;
    // The flags of a row of up to 32 cells would be a block of at most 128
    // bytes, which glibc keeps apart when freed (in a fast bin) and never
    // merges with its neighbours until a consolidation: between the rows'
    // larger blocks, such blocks keep a freed unit's rows from running
    // together, and freeing a large converted unit took twice as long.
    // Room for kRowFlagRoom flags makes the block larger than that.
    constexpr std::size_t kRowFlagRoom = 34;
    m_linkFlags.reserve(std::max(count, kRowFlagRoom));
    m_linkFlags.assign(count, 0);
    CellCountChanged();
}

std::string CLadderRung::GetStatementElement(const std::string& text)
{
    std::vector<std::string> tokens;
    CMainFrameState::TokenizeStatement(text, tokens);
    for (const std::string& token : tokens) {
        // Just the first letter is tested, so in "K10 D5" the constant is passed over and D5 is
        // returned.
        if (!token.empty() && std::string_view("CDIMPSTVXYZ").find(token[0]) != std::string_view::npos)
            return token;
    }
    return {};
}

int32_t CLadderRung::InsertCellAt(int32_t column, int32_t flagBefore)
{
    const int32_t index = FindCellIndex(column);
    if (index < 0)
        return 0;
    const auto at = m_cells.begin() + index;
    CLadderCell cell;
    // A line keeps the row connected where an element is pushed to the right; before an empty cell
    // there is nothing to connect.
    cell.m_nKind = at->m_nKind != kCellEmpty ? kCellLine : kCellEmpty;
    cell.m_nColumn = column;
    for (auto it = at; it != m_cells.end(); ++it)
        ++it->m_nColumn;
    m_cells.insert(at, std::move(cell));
    // Inserting at column 3 puts the new flag at index 5, or at 4 with flagBefore, and the flags
    // from there on move right with their cells. The clamp turns an index past the end into an
    // append.
    const std::size_t flagAt = std::min(FlagIndexOf(column) - (flagBefore ? 1 : 0), m_linkFlags.size());
    m_linkFlags.insert(m_linkFlags.begin() + static_cast<std::ptrdiff_t>(flagAt), 0);
    CellCountChanged();
    return 1;
}

int32_t CLadderRung::RemoveCellAt(int32_t column)
{
    if (FindCellIndex(column) < 0)
        return 0;
    // The link is cleared while the column numbers still fit the flags. The unit is told of that
    // edit, so the cell is looked up again afterwards.
    if (column != OutputColumn())
        DeleteVerticalLine(column);
    const int32_t index = FindCellIndex(column);
    const auto at = m_cells.erase(m_cells.begin() + index);
    for (auto it = at; it != m_cells.end(); ++it)
        --it->m_nColumn;
    CellCountChanged();
    if (!m_linkFlags.empty()) {
        // For the output column the index is one past the end, so the last flag goes instead and
        // the list shrinks with the cells.
        const std::size_t flagAt = std::min(FlagIndexOf(column), m_linkFlags.size() - 1);
        m_linkFlags.erase(m_linkFlags.begin() + static_cast<std::ptrdiff_t>(flagAt));
    }
    return 1;
}

void CLadderRung::DeleteVerticalLine(int32_t column)
{
    if (m_cells.empty() || column == OutputColumn() || column < 0)
        return;
    const std::size_t flag = FlagIndexOf(column);
    if (flag < m_linkFlags.size())
        m_linkFlags[flag] = 0;
    if (m_pProgram != nullptr)
        m_pProgram->FinishRowEdit(m_nRow, CLadderProgram::kEditLinkRemoved);
}

void CLadderRung::DeleteElement(int32_t column)
{
    const int32_t index = FindCellIndex(column);
    if (index < 0 || m_pProgram == nullptr)
        return;
    CLadderProgram& program = *m_pProgram;
    // The output comment is a row of its own directly above. Removing it moves this rung up by
    // one, and the cursor row is lowered to stay on the same rung.
    if (IsOutputElement(m_cells[static_cast<std::size_t>(index)].m_nKind) && m_nRow > 0) {
        const CLadderRung* above = program.GetRung(m_nRow - 1);
        if (above != nullptr && above->m_nKind == kRowOutputComment) {
            program.RemoveRungAt(m_nRow - 1);
            program.ClearEditKind();
            --program.m_nCursorRow;
        }
    }
    const int32_t span = std::max(1, m_cells[static_cast<std::size_t>(index)].m_nSpan);
    // The span is cut at the end of the row, so a stored span that is too long cannot run past the
    // cells.
    const auto last = std::min(m_cells.size(), static_cast<std::size_t>(index) + static_cast<std::size_t>(span));
    for (std::size_t i = static_cast<std::size_t>(index); i < last; ++i)
        m_cells[i].Reset(kCellEmpty);
    program.SetEditKind(CLadderProgram::kEditCellChanged);
    program.UpdateRangesForRow(m_nRow, 0);
}

void CLadderRung::PlaceEndInstruction(const std::string& text)
{
    if (m_pProgram == nullptr)
        return;
    CLadderProgram& program = *m_pProgram;
    // On the last row an empty rung is inserted first, so that a row remains below END for the
    // cursor: with 5 rows there are then 6, END goes to row 4 and the cursor ends on row 5.
    if (m_nRow == program.RungCount() - 1) {
        program.InsertEmptyRung(m_nRow);
        program.m_nCursorRow = program.RungCount() - 2;
        program.m_nCursorRowKind = kRowCells;
    }
    CLadderRung* target = program.GetRung(program.m_nCursorRow);
    if (target == nullptr || !target->IsCellRung() || target->m_cells.empty())
        return;
    for (auto& cell : target->m_cells) {
        if (cell.m_nColumn >= program.m_nCursorColumn)
            cell.Reset(kCellLine);
    }
    CLadderCell& output = target->m_cells.back();  // the output column
    output.Reset(kCellEnd);
    output.m_strText = text;
    const int32_t row = target->m_nRow;
    program.SetEditKind(CLadderProgram::kEditCellChanged);
    program.UpdateRangesForRow(row, 0);
    program.UpdateNetworkLinks(row);
    program.m_nCursorRow = row + 1;
    program.m_nCursorColumn = 0;
    program.m_nCursorRowKind = kRowCells;
}

void CLadderRung::Save(CByteWriter& out) const
{
    out.WriteInt32(m_nRow);
    out.WriteInt32(IsCellRung() ? CellCount() : 0);
    out.WriteInt32(m_nKind);
    if (IsCommentRow()) {
        out.WriteTextField(m_nKind == kRowOutputComment ? m_strOutputComment : m_strLineComment,
                           kCommentRowTextSize);
        return;
    }
    for (const auto& cell : m_cells)
        cell.Save(out);
    // The record still gets one flag per cell: missing ones are written as 0 and surplus ones
    // dropped, which keeps the layout Load expects.
    if (m_linkFlags.size() != m_cells.size())
        ShowLadderNotice("ERROR2");
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        out.WriteInt32(i < m_linkFlags.size() ? m_linkFlags[i] : 0);
}

bool CLadderRung::Load(CByteReader& in)
{
    int32_t row = 0, count = 0, kind = 0;
    if (!in.ReadInt32(row) || !in.ReadInt32(count) || !in.ReadInt32(kind))
        return false;
    if (kind != kRowCells) {
        std::string text;
        if (!in.ReadTextField(kCommentRowTextSize, text))
            return false;
        m_nRow = row;
        m_nKind = kind == kRowOutputComment ? kRowOutputComment : kRowLineComment;
        (m_nKind == kRowOutputComment ? m_strOutputComment : m_strLineComment) = std::move(text);
        CellCountChanged();
        return true;
    }
    // Each cell brings its record and its link flag: a count the rest of the
    // body cannot hold is damage, not a reason to allocate.
    if (!in.Fits(count, CellRecordSize(in, g_nProjectFileVersion) + 4))
        return false;
    // Cells and flags are read into locals and moved in at the end, so a record that breaks off
    // leaves the rung as it was.
    std::vector<CLadderCell> cells(static_cast<std::size_t>(count));
    for (CLadderCell& cell : cells) {
        if (!cell.Load(in))
            return false;
    }
    std::vector<int32_t> flags(static_cast<std::size_t>(count), 0);
    for (int32_t& flag : flags) {
        if (!in.ReadInt32(flag))
            return false;
    }
    m_nRow = row;
    m_nKind = kRowCells;
    m_cells = std::move(cells);
    m_bCellComments = false;  // comments are not stored
    m_linkFlags = std::move(flags);
    CellCountChanged();
    return true;
}

void CLadderRung::PadToWidth(int32_t cells, int32_t fill)
{
    if (m_cells.empty() || CellCount() >= cells)
        return;
    const int32_t missing = cells - CellCount();
    // Before the output element (before a box's head), so it stays in the
    // output column.
    std::size_t at = m_cells.size() - 1;
    if (m_cells.back().m_nKind == kCellBoxLast) {
        for (std::size_t i = 0; i < m_cells.size(); ++i) {
            if (m_cells[i].m_nKind == kCellBoxHead)
                at = i;
        }
    }
    // Widening 6 cells to 8 moves a coil from column 4 to 6, the new output column, and the added
    // cells take columns 4 and 5. A closing box moves as a whole from its head on.
    const int32_t firstColumn = m_cells[at].m_nColumn;
    for (std::size_t i = at; i < m_cells.size(); ++i)
        m_cells[i].m_nColumn += missing;
    CLadderCell added;
    added.m_nKind = fill;
    const auto first = m_cells.insert(m_cells.begin() + static_cast<std::ptrdiff_t>(at),
                                      static_cast<std::size_t>(missing), added);
    for (int32_t k = 0; k < missing; ++k)
        first[k].m_nColumn = firstColumn + k;
    // The new flags go at the end, not beside the new cells: a flag's index stands for a column,
    // so existing links stay at their columns.
    m_linkFlags.insert(m_linkFlags.end(), static_cast<std::size_t>(missing), 0);
    CellCountChanged();
}
