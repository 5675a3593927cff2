/*
 * Turns editor keys and drag positions into target cells and row selections for the value list,
 * and checks typed values by the format, width and kind its owner sets. A drag shares state
 * between calls: DragOver records which edge the cursor is near, and AutoScrollStep then scrolls
 * and changes the selection by those flags.
 */
#include "monitor/MonitorListModel.h"

#include "document/DeviceMemory.h"
#include "program/TextHelpers.h"

#include <algorithm>

namespace {

constexpr int kValueColumn = 2;

} // namespace

bool CMonitorListModel::IsValidValue(const std::string& text) const
{
    return IsValidDeviceValue(text, m_nValueFormat, m_nValueWidth, m_nElementKind);
}

bool CMonitorListModel::IsEditableCell(int row, int column, int rowCount, int columnCount, bool rowHasElement)
{
    if (row < 0 || row >= rowCount || column <= 0 || column >= columnCount) {
        return false;
    }
    return column != kValueColumn || rowHasElement;
}

CMonitorListModel::Cell CMonitorListModel::MoveTarget(EditorMove move, Cell from, int page, int rowCount)
{
    // A page of 0 rows still moves by one. Only the page moves are held inside the list: from row
    // 5 with a page of 10 and 12 rows, PageDown gives row 11.
    const int step = std::max(page, 1);
    switch (move) {
    case EditorMove::Up: return {from.row - 1, from.column};
    case EditorMove::Down: return {from.row + 1, from.column};
    case EditorMove::PageUp: return {std::max(from.row - step, 0), from.column};
    case EditorMove::PageDown: return {std::min(from.row + step, rowCount - 1), from.column};
    case EditorMove::Tab:
        return from.column < kValueColumn ? Cell{from.row, from.column + 1} : Cell{from.row + 1, 0};
    case EditorMove::BackTab:
        return from.column > 0 ? Cell{from.row, from.column - 1} : Cell{from.row - 1, kValueColumn};
    case EditorMove::Enter: return {from.row + 1, 0};
    }
    return from;
}

std::string CMonitorListModel::EndEditText(const std::string& typed, const std::string& before) const
{
    const std::string text(TrimWhiteSpace(typed));
    if (text.empty()) {
        return "0";
    }
    return IsValidValue(text) ? text : before;
}

bool CMonitorListModel::DragOver(int row, bool nearBottom, bool nearTop)
{
    m_bScrollDown = nearBottom ? 1 : 0;
    m_bScrollUp = nearTop ? 1 : 0;
    m_nHoverRow = row;
    const std::vector<int> before = m_selectedRows;
    // Near the edge that leads back towards the anchor the run is left alone, as AutoScrollStep
    // changes it there row by row.
    if ((m_nAnchorRow < row && m_bScrollUp == 0) || (m_nAnchorRow >= row && m_bScrollDown == 0)) {
        SelectRun(m_nAnchorRow, row);
    }
    // Also a run of the same length on the other side of the anchor is
    // drawn anew.
    return m_selectedRows != before;
}

int CMonitorListModel::AutoScrollStep(bool leftButtonDown, int rowCount)
{
    if (!leftButtonDown) {
        m_bScrollUp = 0;
        m_bScrollDown = 0;
    }
    int scrolled = 0;
    bool moved = false;
    if (m_bScrollDown != 0) {
        scrolled += 1;
        moved = true;
        if (!m_selectedRows.empty() && m_selectedRows.back() + 1 < rowCount) {
            m_selectedRows.push_back(m_selectedRows.back() + 1);
        }
    }
    if (m_bScrollUp != 0) {
        scrolled -= 1;
        moved = true;
        const std::size_t count = m_selectedRows.size();
        // Two rising last rows mean the run goes down from the anchor, so scrolling up shrinks it:
        // 3, 4, 5 becomes 3, 4. Once only 3 is left, the next step grows it upwards to 3, 2.
        if (count >= 2 && m_selectedRows[count - 2] < m_selectedRows[count - 1]) {
            m_selectedRows.pop_back();
        } else if (count > 0 && m_selectedRows.back() > 0) {
            m_selectedRows.push_back(m_selectedRows.back() - 1);
        }
    }
    if (!m_selectedRows.empty() && moved) {
        m_nHoverRow = m_selectedRows.back();
    }
    return scrolled;
}

bool CMonitorListModel::IsRowSelected(int row) const
{
    return std::find(m_selectedRows.begin(), m_selectedRows.end(), row) != m_selectedRows.end();
}

// Both ends are included, and equal ends give one row. The order matters, since AutoScrollStep
// reads the run's direction from its last two rows.
void CMonitorListModel::SelectRun(int from, int to)
{
    m_selectedRows.clear();
    const int step = from <= to ? 1 : -1;
    for (int row = from;; row += step) {
        m_selectedRows.push_back(row);
        if (row == to) {
            break;
        }
    }
}
