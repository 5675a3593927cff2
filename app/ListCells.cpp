/*
 * Holds a list's texts row by row and reports changes to one optional listener, either cell by
 * cell or as a reset. While redrawing is off, changes only set a flag, which becomes a single
 * reset later. The editable list adds a row range, copy and paste and key targets on top, and
 * writes through SetText so that its changes are reported the same way.
 */
#include "app/ListCells.h"

#include <algorithm>
#include <utility>

namespace {

// GetText returns a reference, so the empty text must outlive the call.
const std::string kNoText;

} // namespace

// --- Cells ------------------------------------------------------------------

void CListCells::SetColumnCount(int32_t columns) {
    // A list keeps at least one column. Narrowing drops the texts of the columns cut off; widening
    // adds empty cells.
    m_nColumns = std::max(columns, 1);
    for (std::vector<std::string>& cells : m_rows) {
        cells.resize(static_cast<std::size_t>(m_nColumns));
    }
    TellReset();
}

int32_t CListCells::InsertRow(int32_t row, const std::string& text, int32_t column) {
    // With 3 rows, row 9 becomes 3 (append) and row -1 becomes 0.
    const auto at = static_cast<std::size_t>(std::clamp(row, 0, GetRowCount()));
    auto inserted = m_rows.emplace(m_rows.begin() + static_cast<std::ptrdiff_t>(at),
                                   static_cast<std::size_t>(m_nColumns));
    // A column outside the list still leaves the new row in place, with all cells empty.
    if (column >= 0 && column < m_nColumns) {
        (*inserted)[static_cast<std::size_t>(column)] = text;
    }
    TellReset();
    return static_cast<int32_t>(at);
}

void CListCells::DeleteAllRows() {
    m_rows.clear();
    TellReset();
}

bool CListCells::HasCell(int32_t row, int32_t column) const {
    return row >= 0 && row < GetRowCount() && column >= 0 && column < m_nColumns;
}

// The reference points into the row storage, so it must not be kept across inserting or deleting
// rows or changing the cell.
const std::string& CListCells::GetText(int32_t row, int32_t column) const {
    if (!HasCell(row, column)) {
        return kNoText;
    }
    return m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void CListCells::SetText(int32_t row, int32_t column, std::string text) {
    if (!HasCell(row, column)) {
        return;
    }
    std::string& cell = m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    // An equal text counts as no change and the listener hears nothing.
    if (cell == text) {
        return;
    }
    cell = std::move(text);
    if (!m_bRedraw) {
        m_bChangedWhileOff = true;
    } else if (m_pListener != nullptr) {
        m_pListener->CellChanged(row, column);
    }
}

void CListCells::SetRedraw(bool redraw) {
    m_bRedraw = redraw;
    // m_bRedraw is already set here, so TellReset reaches the listener instead of raising the flag
    // again.
    if (redraw && m_bChangedWhileOff) {
        m_bChangedWhileOff = false;
        TellReset();
    }
}

void CListCells::TellReset() {
    if (!m_bRedraw) {
        m_bChangedWhileOff = true;
    } else if (m_pListener != nullptr) {
        m_pListener->CellsReset();
    }
}

// --- Editable list ----------------------------------------------------------

namespace {

// The column whose texts the range copies and pastes.
constexpr int32_t kRangeColumn = 2;
// Columns 0 and 1 are never edited in place.
constexpr int32_t kFirstEditableColumn = 2;

} // namespace

void CEditListCore::OnPress(int32_t row, int32_t column) {
    // Cleared first, so a press in another column or outside the rows drops the old range.
    m_nEndRow = m_nAnchorRow = -1;
    if (row >= 0 && row < GetRowCount() && (column == 1 || column == 3)) {
        m_nEndRow = m_nAnchorRow = row;
    }
}

// Only the end moves. After a press that set no anchor, HasRange stays false however far the drag
// goes.
void CEditListCore::OnDrag(int32_t row) {
    if (row >= 0 && row < GetRowCount()) {
        m_nEndRow = row;
    }
}

void CEditListCore::CopyRange() {
    if (!HasRange()) {
        return;
    }
    m_copyBuffer.clear();
    // The range may outlast its rows, so the end is capped at the last row. Anchor 7 and end 4
    // copy rows 4 to 7, top down.
    const int32_t last = std::min(std::max(m_nAnchorRow, m_nEndRow), GetRowCount() - 1);
    for (int32_t row = std::min(m_nAnchorRow, m_nEndRow); row <= last; ++row) {
        m_copyBuffer.push_back(GetText(row, kRangeColumn));
    }
}

void CEditListCore::PasteRange() {
    if (m_copyBuffer.empty() || !HasRange()) {
        return;
    }
    const int32_t first = std::min(m_nAnchorRow, m_nEndRow);
    // The clamp to 0 matters because a negative difference would turn into a huge unsigned count.
    // With 10 rows and a first row of 8, two texts are pasted.
    const std::size_t room = static_cast<std::size_t>(std::max(GetRowCount() - first, 0));
    for (std::size_t i = 0; i < m_copyBuffer.size() && i < room; ++i) {
        SetText(first + static_cast<int32_t>(i), kRangeColumn, m_copyBuffer[i]);
    }
}

bool CEditListCore::CanEditCell(int32_t row, int32_t column) const {
    return column >= kFirstEditableColumn && HasCell(row, column);
}

bool CEditListCore::CommitCell(int32_t row, int32_t column, const std::string& text) {
    if (!HasCell(row, column)) {
        return false;
    }
    SetText(row, column, text);
    // False covers both a cell that now holds text and a cell that does not exist.
    return GetText(row, column).empty();
}

std::optional<CellPosition> CEditListCore::TargetOfKey(CellEditKey key, int32_t row, int32_t column,
                                                       int32_t rowsPerPage) const {
    const int32_t lastRow = GetRowCount() - 1;
    std::optional<CellPosition> target;
    switch (key) {
    case CellEditKey::Tab:
        target = column < kFirstEditableColumn ? CellPosition{row, column + 1} : CellPosition{row + 1, 0};
        break;
    case CellEditKey::ShiftTab:
        if (column >= 1) {
            target = CellPosition{row, column - 1};
        } else if (row > 0) {
            target = CellPosition{row - 1, kFirstEditableColumn};
        }
        break;
    case CellEditKey::Enter: target = CellPosition{row + 1, 0}; break;
    case CellEditKey::Up:
        if (m_bRowKeys != 0 && row > 0) {
            target = CellPosition{row - 1, column};
        }
        break;
    case CellEditKey::Down:
        if (m_bRowKeys != 0) {
            // The row below the last one needs no test here, as the check at the end refuses it.
            target = CellPosition{row + 1, column};
        }
        break;
    case CellEditKey::CtrlHome: target = CellPosition{0, column}; break;
    case CellEditKey::CtrlEnd: target = CellPosition{lastRow, column}; break;
    case CellEditKey::PageUp: target = CellPosition{std::max(row - std::max(rowsPerPage, 0), 0), column}; break;
    case CellEditKey::PageDown:
        // From row 5 with 10 rows a page and last row 12, the target is 12. A negative page size
        // counts as 0.
        target = CellPosition{std::min(row + std::max(rowsPerPage, 0), lastRow), column};
        break;
    }
    // The one gate for every key: it also refuses the row -1 that an empty list gives for CtrlEnd.
    if (!target || !CanEditCell(target->nRow, target->nColumn)) {
        return std::nullopt;
    }
    return target;
}
