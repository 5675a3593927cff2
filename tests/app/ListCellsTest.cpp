/*
 * Checks the list's cells and the editable list's rules by plain calls, without a window. A helper
 * fills the core so that a text names the row it came from, which shows where copied text lands.
 * The core tests cover the target of a key, the rows that a press and drag mark for copy and
 * paste, and the result of a commit. The last test counts the notices a batch of changes causes.
 */
#include "app/ListCells.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// An editable list of `rows` rows and four columns, column 2 holding "c<row>".
void Fill(CEditListCore& cells, int rows) {
    cells.SetColumnCount(4);
    for (int row = 0; row < rows; ++row) {
        cells.InsertRow(row, "r" + std::to_string(row), 1);
        cells.SetText(row, 2, "c" + std::to_string(row));
    }
}

TEST(EditListCore, KeysMoveTheEditorWhereTheListAllows) {
    struct Case {
        CellEditKey key;
        int row;
        int column;
        bool rowKeys;
        // Empty when the key must leave the editor where it is.
        std::optional<CellPosition> target;
    };
    const Case cases[] = {
        // Columns 0 and 1 are never opened: Tab from column 2, Enter and
        // Shift+Tab into column 1 leave the editor where it is.
        {CellEditKey::Tab, 4, 2, true, std::nullopt},
        {CellEditKey::Enter, 4, 2, true, std::nullopt},
        {CellEditKey::ShiftTab, 4, 2, true, std::nullopt},
        {CellEditKey::ShiftTab, 4, 3, true, CellPosition{4, 2}},
        {CellEditKey::Up, 4, 2, true, CellPosition{3, 2}},
        {CellEditKey::Up, 0, 2, true, std::nullopt},
        {CellEditKey::Up, 4, 2, false, std::nullopt},
        {CellEditKey::Down, 4, 2, false, std::nullopt},
        {CellEditKey::Down, 4, 3, true, CellPosition{5, 3}},
        {CellEditKey::Down, 29, 2, true, std::nullopt},
        {CellEditKey::PageUp, 3, 2, true, CellPosition{0, 2}},
        {CellEditKey::PageUp, 25, 2, true, CellPosition{5, 2}},
        {CellEditKey::PageDown, 15, 2, true, CellPosition{29, 2}},
        {CellEditKey::PageDown, 2, 2, true, CellPosition{22, 2}},
        {CellEditKey::CtrlHome, 17, 3, true, CellPosition{0, 3}},
        {CellEditKey::CtrlEnd, 17, 3, true, CellPosition{29, 3}},
    };
    CEditListCore cells;
    Fill(cells, 30);
    for (const Case& c : cases) {
        // The cases share one list, so the switch is set for each; with it off, Up and Down give
        // no target.
        cells.m_bRowKeys = c.rowKeys ? 1 : 0;
        // The last argument is the page length in rows. Page steps stop at the ends of the 30
        // rows: 25 - 20 gives 5, 3 - 20 gives 0, 15 + 20 gives 29.
        EXPECT_EQ(cells.TargetOfKey(c.key, c.row, c.column, 20), c.target)
            << static_cast<int>(c.key) << " at " << c.row << "," << c.column;
    }
}

TEST(EditListCore, RangeCopiesColumnTwoInRowOrderAndPastesInsideTheRows) {
    CEditListCore cells;
    Fill(cells, 8);
    // Without a range nothing is copied or pasted.
    cells.CopyRange();
    EXPECT_TRUE(cells.m_copyBuffer.empty());

    cells.OnPress(5, 3);
    cells.OnDrag(2);
    // The drag went upwards, from 5 to 2, so the two ends must be put in order before the rows are
    // copied.
    cells.CopyRange();
    EXPECT_EQ(cells.m_copyBuffer, (std::vector<std::string>{"c2", "c3", "c4", "c5"}));

    // A press in column 2 ends the range; one in column 1 starts another.
    cells.OnPress(6, 2);
    EXPECT_FALSE(cells.HasRange());
    cells.PasteRange();
    EXPECT_EQ(cells.GetText(6, 2), "c6");
    cells.OnPress(6, 1);
    cells.PasteRange();
    // Four texts are pasted from row 6 on, but the list ends at row 7: c4 and c5 are dropped and
    // no row is added.
    EXPECT_EQ(cells.GetText(6, 2), "c2");
    EXPECT_EQ(cells.GetText(7, 2), "c3");
    EXPECT_EQ(cells.GetRowCount(), 8);
    // A drag over no row keeps the end.
    cells.OnDrag(-1);
    EXPECT_EQ(cells.m_nEndRow, 6);
}

TEST(EditListCore, CommitsReportACellThatReadsBackEmpty) {
    CEditListCore cells;
    Fill(cells, 3);
    EXPECT_FALSE(cells.CommitCell(1, 2, "pump"));
    EXPECT_EQ(cells.GetText(1, 2), "pump");
    // True means that the cell is now empty, not that the commit worked.
    EXPECT_TRUE(cells.CommitCell(1, 2, ""));
    // Outside the rows nothing is stored or reported.
    EXPECT_FALSE(cells.CommitCell(3, 2, ""));
    EXPECT_FALSE(cells.CanEditCell(1, 1));
    EXPECT_FALSE(cells.CanEditCell(1, 4));
    EXPECT_TRUE(cells.CanEditCell(2, 3));
}

class CountingListener : public CListCells::Listener {
public:
    void CellsReset() override { ++resets; }
    void CellChanged(int32_t, int32_t) override { ++changes; }
    int resets = 0;
    int changes = 0;
};

TEST(ListCells, WhileRedrawIsOffTheWindowHearsOnceAtTheEnd) {
    CListCells cells;
    CountingListener listener;
    cells.SetListener(&listener);
    cells.SetColumnCount(3);
    cells.SetRedraw(false);
    for (int row = 0; row < 100; ++row) {
        cells.InsertRow(row, "x", 1);
        cells.SetText(row, 2, "y");
    }
    EXPECT_EQ(listener.resets, 1);
    cells.SetRedraw(true);
    // The 100 inserts and 100 texts add a single reset, from 1 to 2.
    EXPECT_EQ(listener.resets, 2);
    EXPECT_EQ(listener.changes, 0);
    cells.SetText(3, 2, "z");
    EXPECT_EQ(listener.changes, 1);
    // Outside the cells: an empty text, nothing written.
    EXPECT_EQ(cells.GetText(100, 0), "");
    EXPECT_EQ(cells.GetText(0, 3), "");
    cells.SetText(-1, 0, "w");
    EXPECT_EQ(listener.changes, 1);
    // The listener is declared after the cells and so destroyed before them; detaching it leaves
    // them no pointer to a dead object.
    cells.SetListener(nullptr);
}

} // namespace
