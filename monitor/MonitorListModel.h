#pragma once
// The rules of the device-memory block window's value list and its cell
// editor, without the window: which cells open an editor, where the
// editor's keys take it, the value check and the text an edit ends with,
// the selection a left-button drag makes and the steps of scrolling while
// the drag is at an edge of the list. The Qt list derives from it.

#include <cstdint>
#include <string>
#include <vector>

class CMonitorListModel {
public:
    // Where a key of the cell editor moves it.
    enum class EditorMove : int32_t { Up, Down, PageUp, PageDown, Tab, BackTab, Enter };
    struct Cell {
        int row = 0;
        int column = 0;
        bool operator==(const Cell&) const = default;
    };

    // The value rule of the owner's format, width and kind (a device-memory
    // block's): the same rule the block window applies.
    bool IsValidValue(const std::string& text) const;
    // Column 0 is never edited; column 2 only beside an element.
    static bool IsEditableCell(int row, int column, int rowCount, int columnCount, bool rowHasElement);
    // The cell a key opens next; it may lie outside the list, which then
    // opens nothing. `page` is the rows a page holds.
    static Cell MoveTarget(EditorMove move, Cell from, int page, int rowCount);
    // The text an edit ends with when its editor loses the focus: trimmed;
    // empty gives "0"; a refused text gives back the cell's text from
    // before the edit, so no made-up value reaches the block.
    std::string EndEditText(const std::string& typed, const std::string& before) const;

    // A drag moved over `row`, with the cursor near the list's bottom or
    // top edge (where scrolling is possible). The selection runs from the
    // anchor to the row, except against a scroll under way. True when the
    // selection changed.
    bool DragOver(int row, bool nearBottom, bool nearTop);
    // One step of the scrolling while a drag is at an edge: +1 a row down,
    // -1 up, 0 none; the selection grows or shrinks by the row.
    int AutoScrollStep(bool leftButtonDown, int rowCount);
    bool IsRowSelected(int row) const;
    // The rows from one to the other, in that order.
    void SelectRun(int from, int to);

    // Set by the owner.
    int m_nValueWidth = 0;   // 0 16-bit, 1 32-bit, -1 bits
    int m_nValueFormat = 0;  // 0 HEX, 1 DEC, 2 FLOAT
    int m_nElementKind = 0;  // a device-memory block's kind
    int m_bDragSelect = 0;
    int m_nAnchorRow = 0;
    int m_bShiftDown = 0;
    int m_bRefocusEditor = 0;
    std::vector<int> m_selectedRows;  // in selection order
    // The list's own.
    int m_nHoverRow = 0;  // where the last drag selection ended
    int m_bScrollUp = 0;
    int m_bScrollDown = 0;
};
