#pragma once
// The cells of the report lists without the window: rows of code-page
// texts, the row range of an editable list with its column-2 copy and
// paste, and where each key sends the in-place cell editor. The list
// windows (app/ui/EditListCtrl.h) show these cells and follow every change;
// dialog models fill and read them directly.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Rows of texts, a fixed number of columns each. Indexes outside the rows
// or columns read as an empty text and are not written.
class CListCells {
public:
    // What a window showing the cells hears after each change.
    class Listener {
    public:
        virtual ~Listener() = default;
        // Rows were inserted or deleted, or many cells changed.
        virtual void CellsReset() = 0;
        virtual void CellChanged(int32_t row, int32_t column) = 0;
    };

    CListCells() = default;
    virtual ~CListCells() = default;
    CListCells(const CListCells&) = delete;
    CListCells& operator=(const CListCells&) = delete;

    void SetListener(Listener* listener) { m_pListener = listener; }

    void SetColumnCount(int32_t columns);
    int32_t GetColumnCount() const { return m_nColumns; }
    int32_t GetRowCount() const { return static_cast<int32_t>(m_rows.size()); }

    // Inserts a row of empty cells before `row` (at the end when row is past
    // it) with `text` in column `column`; the index of the new row.
    int32_t InsertRow(int32_t row, const std::string& text = {}, int32_t column = 0);
    void DeleteAllRows();
    // Room for `rows` rows, so that filling a long list moves nothing.
    void Reserve(std::size_t rows) { m_rows.reserve(rows); }

    const std::string& GetText(int32_t row, int32_t column) const;
    void SetText(int32_t row, int32_t column, std::string text);

    // While redrawing is off, changes are told once, when it is switched
    // back on.
    void SetRedraw(bool redraw);

protected:
    bool HasCell(int32_t row, int32_t column) const;
    void TellReset();

private:
    std::vector<std::vector<std::string>> m_rows;
    int32_t m_nColumns = 1;
    Listener* m_pListener = nullptr;
    bool m_bRedraw = true;
    bool m_bChangedWhileOff = false;
};

// The keys the cell editor acts on itself.
enum class CellEditKey {
    Tab,
    ShiftTab,
    Enter,
    Up,
    Down,
    CtrlHome,
    CtrlEnd,
    PageUp,
    PageDown,
};

struct CellPosition {
    int32_t nRow = -1;
    int32_t nColumn = -1;
    bool operator==(const CellPosition&) const = default;
};

// The cells of an editable list: the texts, the row range that a press in
// column 1 or 3 starts and a drag extends, the texts last copied, and the
// owner's choices.
class CEditListCore : public CListCells {
public:
    // The row range; -1 for none. Either end may be the smaller.
    int32_t m_nEndRow = -1;
    int32_t m_nAnchorRow = -1;
    // Up and Down in the cell editor move it to the adjacent row.
    int32_t m_bRowKeys = 1;
    // Extra drawing: 0 none, 1 parameter cells, 2 value column, 3 range.
    int32_t m_nPaintMode = 0;
    // The byte limit of every cell editor the list opens; 0 none.
    std::size_t m_nEditLimit = 0;
    // The column-2 texts last copied, in ascending row order.
    std::vector<std::string> m_copyBuffer;

    bool HasRange() const { return m_nEndRow >= 0 && m_nAnchorRow >= 0; }
    // A left press on (row, column): the range ends; a press on a row in
    // column 1 or 3 starts a new one there.
    void OnPress(int32_t row, int32_t column);
    // A move with the left button held over `row` (-1 for no row).
    void OnDrag(int32_t row);

    void CopyRange();
    // The buffer's texts into column 2 from the range's first row on; rows
    // past the last are left out.
    void PasteRange();

    // Whether the cell editor may open over (row, column): never in columns
    // 0 and 1, only over a row and a column the list has.
    bool CanEditCell(int32_t row, int32_t column) const;

    // A committed cell text: stored, and true when the cell reads back
    // empty (the owner hears of it).
    bool CommitCell(int32_t row, int32_t column, const std::string& text);

    // Where a key sends the cell editor that stands on (row, column):
    // the cell to open, or nothing when the editor stays where it is. A
    // cell CanEditCell refuses counts as nothing.
    std::optional<CellPosition> TargetOfKey(CellEditKey key, int32_t row, int32_t column,
                                            int32_t rowsPerPage) const;
};

// The cells of a select list: texts and one marker colour per row, as
// 0x00BBGGRR.
class CSelectListCore : public CListCells {
public:
    std::vector<uint32_t> m_rowColours;
};
