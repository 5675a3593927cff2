// Copy, cut, paste and delete of the ladder editor: a block of selected
// cells and comment rows, or the element at the cursor, through the copy
// file that every ladder window of the user shares.

#include "ladder/LadderViewCore.h"

#include "app/MainFrameCore.h"
#include "ladder/LadderProgram.h"
#include "program/TextHelpers.h"

#include <algorithm>
#include <set>

namespace {

constexpr int32_t kMessageBadBlock = 42;
constexpr int32_t kMessageBadPastePlace = 43;

// True for the cells inside or at the tail of a multi-cell element. CheckPastePosition refuses a
// paste that starts on one, because overwriting from there would leave the element's head without
// its remaining cells.
bool IsInnerKind(int32_t kind)
{
    return kind == kCellCompareFirst || kind == kCellCompareSecond || kind == kCellBoxOperand || kind == kCellBoxLast;
}

// The size test comes first so that text[1] is never read from a shorter string. Nothing after the
// second character is looked at: "P12" and "I0x" both pass, "P" and "PX" do not.
bool IsPointerLabelText(const std::string& text)
{
    return text.size() >= 2 && (text[0] == 'P' || text[0] == 'I') && text[1] >= '0' && text[1] <= '9';
}

// A kCellBoxLast counts only with m_bEnd set, while the other three kinds count regardless of that
// flag.
bool IsClosedOutput(const CLadderCell& cell)
{
    return cell.m_nKind == kCellCoil || cell.m_nKind == kCellClosedCoil || cell.m_nKind == kCellStandalone ||
           (cell.m_nKind == kCellBoxLast && cell.m_bEnd);
}

int32_t LinkFlagAt(const CLadderRung& rung, int32_t column)
{
    // Columns start at -1 while the flags are shifted by two: column -1 reads index 1 and column 0
    // reads index 2. A column below -1 may wrap to a huge index here, but the test of column in
    // the return keeps it from being used. Outside the stored flags the answer is 0, meaning no
    // link.
    const auto flag = static_cast<std::size_t>(column + 2);
    return column >= -1 && flag < rung.m_linkFlags.size() ? rung.m_linkFlags[flag] : 0;
}

// 1 + the neighbouring items whose rows differ.
template <typename Items>
int32_t CountRowChanges(const Items& items)
{
    // Counts runs, not distinct rows, so the items must be grouped by row: rows 4, 4, 5 give 2,
    // but 4, 5, 4 would give 3.
    int32_t rows = items.empty() ? 0 : 1;
    for (std::size_t k = 1; k < items.size(); ++k) {
        rows += items[k].nRow != items[k - 1].nRow ? 1 : 0;
    }
    return rows;
}

// The runs of items on one row, in list order, that hold cells.
std::vector<std::vector<const LadderCopyItem*>> CopiedCellRows(const LadderCopyItems& items)
{
    std::vector<std::vector<const LadderCopyItem*>> rows;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (items[k].nKind != kRowCells) {
            continue;
        }
        // A comment item between two cells ends the run even if the row number is the same. The k
        // == 0 test guards the reads of items[k - 1]. The collected pointers refer into items and
        // last only as long as that list is left unchanged.
        if (rows.empty() || k == 0 || items[k - 1].nRow != items[k].nRow || items[k - 1].nKind != kRowCells) {
            rows.emplace_back();
        }
        rows.back().push_back(&items[k]);
    }
    return rows;
}

} // namespace

// Makes a deep copy that the caller owns, independent of later edits to the unit. The selection
// mark is not carried over.
std::unique_ptr<CLadderCell> CLadderViewCore::CloneCell(const CLadderCell& cell)
{
    auto copy = std::make_unique<CLadderCell>();
    copy->m_nColumn = cell.m_nColumn;
    copy->m_nKind = cell.m_nKind;
    copy->m_strText = cell.m_strText;
    copy->SetRecordComment(cell.RecordComment());
    copy->m_nSpan = cell.m_nSpan;
    copy->m_bEnd = cell.m_bEnd;
    return copy;
}

bool CLadderViewCore::RefuseBlock()
{
    ShowMessage(kMessageBadBlock);
    return false;
}

// Accepts a selection only if it forms a rectangle, comment rows aside, and leaves its size in
// m_nCopyColumns and m_nCopyRows. DeleteBlockRows relies on these, so this must succeed before a
// block is deleted.
bool CLadderViewCore::CheckSelectionBlock()
{
    const CLadderProgram* unit = GetProgram();
    if (unit == nullptr || m_selection.empty()) {
        return false;
    }
    // A single item passes before any other test, so it may also lie on the unit's last row, which
    // a larger block may not touch.
    if (m_selection.size() == 1) {
        m_nCopyColumns = m_nCopyRows = 1;
        return true;
    }
    const auto [low, high] = std::minmax_element(m_selection.begin(), m_selection.end(),
                                                 [](const auto& a, const auto& b) { return a.nRow < b.nRow; });
    const int32_t firstRow = low->nRow;
    if (high->nRow == unit->RungCount() - 1) {
        return RefuseBlock();
    }
    const LadderSelectionItem* firstCell = nullptr;
    const LadderSelectionItem* lastCell = nullptr;
    for (const LadderSelectionItem& item : m_selection) {
        if (item.nKind == kRowCells) {
            firstCell = firstCell == nullptr ? &item : firstCell;
            lastCell = &item;
        }
    }
    // Comment rows alone need no rectangle. The two size members keep their earlier values here,
    // so code that handles a pure comment selection must not read them.
    if (firstCell == nullptr) {
        return true;
    }
    // Counts the marked cells of the whole rung that holds the item, or gives -1 if its cell is
    // gone or no longer marked. Comparing the first and last cell items this way catches a
    // selection list that disagrees with the marks in the grid.
    auto selectedCells = [&](const LadderSelectionItem& item) -> int32_t {
        const CLadderRung* rung = unit->GetRung(item.nRow);
        const CLadderCell* cell = rung != nullptr ? rung->GetCell(item.nColumn) : nullptr;
        if (cell == nullptr || cell->m_bSelected == 0) {
            return -1;
        }
        return static_cast<int32_t>(std::count_if(rung->m_cells.begin(), rung->m_cells.end(),
                                                  [](const auto& c) { return c.m_bSelected != 0; }));
    };
    const int32_t firstCount = selectedCells(*firstCell);
    if (firstCount < 0 || firstCount != selectedCells(*lastCell)) {
        return RefuseBlock();
    }
    // The loop assumes adjacent rows, which also exposes gaps. Two cells on row 3 and two on row 5
    // give rows = 2, so rows 3 and 4 are visited; if row 4 holds cells, the counts are {2, 0} and
    // the block is refused.
    const int32_t rows = CountRowChanges(m_selection);
    std::set<std::size_t> counts;
    for (int32_t row = firstRow; row < firstRow + rows; ++row) {
        const CLadderRung* rung = unit->GetRung(row);
        if (rung != nullptr && rung->IsCommentRow()) {
            continue;
        }
        counts.insert(static_cast<std::size_t>(std::count_if(m_selection.begin(), m_selection.end(),
                                                             [row](const auto& item) { return item.nRow == row; })));
    }
    // One distinct count means equally wide rows. An empty set, when the visited rows were all
    // comments, is refused as well.
    if (counts.size() != 1) {
        return RefuseBlock();
    }
    m_nCopyColumns = static_cast<int32_t>(*counts.begin());
    m_nCopyRows = rows;
    return true;
}

bool CLadderViewCore::TakeCommentItem(LadderCopyItems& items, int32_t row, int32_t column, int32_t kind,
                                      const std::string& text)
{
    // A comment longer than the buffer's field is never copied as empty.
    if (text.size() >= kCopyTextSize) {
        ShowStringMessage(kStrCommentTooLongToCopy);
        return false;
    }
    LadderCopyItem item;
    item.nRow = row;
    item.nColumn = column;
    item.nKind = kind;
    item.strText = text;
    items.push_back(std::move(item));
    return true;
}

// Stores a clone, so deleting the original during a cut does not touch the copied item. nKind is
// left at its default, and the rest of the code recognises cell items by nKind being kRowCells.
void CLadderViewCore::TakeCellItem(LadderCopyItems& items, const CLadderRung& rung, const CLadderCell& cell,
                                   int32_t link)
{
    LadderCopyItem item;
    item.nRow = rung.m_nRow;
    item.nColumn = cell.m_nColumn;
    item.pCell = CloneCell(cell);
    item.nLink = link;
    items.push_back(std::move(item));
}

// Collects into a local list and replaces m_copyItems only at the end. Each early return therefore
// leaves both the buffer and the copy file as they were, which CutSelection uses to tell whether
// the copy succeeded.
void CLadderViewCore::CopySelection()
{
    const CLadderProgram* unit = GetProgram();
    if (unit == nullptr || m_frame.IsProgramLocked(unit)) {
        return;
    }
    LadderCopyItems items;
    if (!m_selection.empty()) {
        if (!CheckSelectionBlock()) {
            return;
        }
        for (const LadderSelectionItem& selected : m_selection) {
            const CLadderRung* rung = unit->GetRung(selected.nRow);
            if (selected.nKind != kRowCells) {
                if (!TakeCommentItem(items, selected.nRow, selected.nColumn, selected.nKind, selected.strText)) {
                    return;
                }
            } else if (const CLadderCell* cell = rung != nullptr ? rung->GetCell(selected.nColumn) : nullptr) {
                TakeCellItem(items, *rung, *cell, LinkFlagAt(*rung, cell->m_nColumn));
            }
        }
    } else {
        // Without a selection the cursor decides: a comment row is taken whole, otherwise the
        // element under the cursor.
        const CLadderRung* rung = unit->GetRung(unit->m_nCursorRow);
        if (rung == nullptr) {
            return;
        }
        if (rung->m_nKind == kRowOutputComment || rung->m_nKind == kRowLineComment) {
            const bool output = rung->m_nKind == kRowOutputComment;
            if (!TakeCommentItem(items, rung->m_nRow, output ? 0 : -1, rung->m_nKind,
                                 output ? rung->m_strOutputComment : rung->m_strLineComment)) {
                return;
            }
        } else {
            const CLadderCell* cell = rung->GetCell(unit->m_nCursorColumn);
            if (cell == nullptr) {
                return;
            }
            // On a compare or box head the whole element is taken: a head at column 4 with span 3
            // copies columns 4, 5 and 6. A span below 1 is treated as 1. On another cell of such
            // an element just that one cell is copied.
            const bool head = cell->m_nKind == kCellCompareHead || cell->m_nKind == kCellBoxHead;
            const int32_t span = head ? std::max(cell->m_nSpan, 1) : 1;
            for (int32_t column = cell->m_nColumn; column < cell->m_nColumn + span; ++column) {
                if (const CLadderCell* part = rung->GetCell(column)) {
                    // A single element is stored without its vertical link, unlike the cells of a
                    // block, which keep theirs.
                    TakeCellItem(items, *rung, *part, 0);
                }
            }
            m_nCopyColumns = span;
            m_nCopyRows = 1;
        }
    }
    m_copyItems = std::move(items);
    SaveLadderCopyFile(m_copyItems);
}

void CLadderViewCore::CutSelection()
{
    CLadderProgram* unit = GetProgram();
    if (unit == nullptr) {
        return;
    }
    // Emptied first, because CopySelection leaves the list alone when it refuses. A list still
    // empty afterwards means nothing was copied, so nothing may be deleted.
    m_copyItems.clear();
    CopySelection();
    if (m_copyItems.empty()) {
        return;
    }
    // DeleteSelection does its own trailing-row removal and padding, hence the return before the
    // same two calls below.
    if (m_bHasSelection) {
        DeleteSelection();
        return;
    }
    for (const LadderCopyItem& item : m_copyItems) {
        if (item.nKind != kRowCells) {
            unit->RemoveRungAt(item.nRow);
        } else if (CLadderRung* rung = unit->GetRung(item.nRow)) {
            rung->DeleteElement(item.nColumn);
        }
    }
    RemoveTrailingCommentRows();
    unit->PadNarrowRungs();
}

// Removes the selected block, or just the comment rows if no cell is selected. The block check is
// repeated here because it also sets the sizes that DeleteBlockRows works with.
void CLadderViewCore::DeleteSelection()
{
    CLadderProgram* unit = GetProgram();
    if (unit == nullptr || m_selection.empty() || !CheckSelectionBlock()) {
        return;
    }
    std::vector<int32_t> rows;
    int32_t left = INT32_MAX;
    for (const LadderSelectionItem& item : m_selection) {
        rows.push_back(item.nRow);
        if (item.nKind == kRowCells) {
            left = std::min(left, item.nColumn);
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // left keeps its starting value only if no cell item lowered it, so INT32_MAX doubles as the
    // mark for a selection of comments alone.
    const bool commentsOnly = left == INT32_MAX;
    ClearSelection();
    m_bHasSelection = false;
    if (commentsOnly) {
        // Goes from the bottom up so that a removal does not shift the rows still to be handled:
        // with rows 3, 4 and 7, taking out 7 first leaves 3 and 4 valid.
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            const CLadderRung* rung = unit->GetRung(*row);
            if (rung != nullptr && rung->IsCommentRow()) {
                unit->RemoveRungAt(*row);
            }
        }
    } else {
        DeleteBlockRows(*unit, rows, left);
    }
    RemoveTrailingCommentRows();
    unit->PadNarrowRungs();
}

// Empties the cells of the listed rungs but removes listed comment rows entirely. rows must be
// non-empty, sorted and free of duplicates; it is passed by value because its entries are
// renumbered as rungs disappear. The walk advances row and next together, like a merge of the
// unit's rows with the list.
void CLadderViewCore::DeleteBlockRows(CLadderProgram& unit, std::vector<int32_t> rows, int32_t left)
{
    int32_t first = rows.front();
    const CLadderRung* top = unit.GetRung(first);
    if (left == -1 && top != nullptr && (top->IsCellRung() || top->m_nKind == kRowOutputComment)) {
        // A block from the rail takes the comment rows leading it along.
        while (first > 0 && unit.GetRung(first - 1) != nullptr && unit.GetRung(first - 1)->IsCommentRow()) {
            rows.insert(rows.begin(), --first);
            ++m_nCopyRows;
        }
    }
    std::size_t next = 0;
    for (int32_t row = first; next < rows.size();) {
        CLadderRung* rung = unit.GetRung(row);
        if (rung == nullptr) {
            break;
        }
        if (rows[next] < row) {
            ++next;
            continue;
        }
        if (rows[next] > row) {
            ++row;
            continue;
        }
        // After a removal the next rung has moved into this row, so row stays put and the later
        // entries drop by one. With rows {3, 4, 5} and a comment at 4, the list becomes {3, 4},
        // and row 4 is now the former row 5.
        if (rung->IsCommentRow()) {
            unit.RemoveRungAt(row);
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(next));
            for (std::size_t k = next; k < rows.size(); ++k) {
                --rows[k];
            }
            continue;
        }
        for (int32_t column = left; column < left + m_nCopyColumns; ++column) {
            rung->DeleteElement(column);
            // Vertical lines are removed only between columns of the block, not at its right edge.
            // With left 2 and three columns, elements 2, 3 and 4 go, but only the links at 2 and 3
            // are considered.
            if (column + 1 < left + m_nCopyColumns && LinkFlagAt(*rung, column) != 0) {
                rung->DeleteVerticalLine(column);
            }
        }
        // A removed output comment above moved this rung up by one.
        if (unit.GetRung(row) != rung) {
            for (std::size_t k = next; k < rows.size(); ++k) {
                --rows[k];
            }
            row = rung->m_nRow;
        }
        ++next;
        ++row;
    }
}

// --- Paste -----------------------------------------------------------------------------

bool CLadderViewCore::RefusePaste()
{
    ShowMessage(kMessageBadPastePlace);
    return false;
}

// Tests the whole copied block against the rungs from the cursor down, skipping comment rows. It
// can move m_nCursorColumn to the right, so PasteSelection must read the cursor column after this
// call. The move is kept even if a later test refuses the paste.
bool CLadderViewCore::CheckPastePosition()
{
    CLadderProgram* unit = GetProgram();
    if (unit == nullptr) {
        return false;
    }
    const auto cellRows = CopiedCellRows(m_copyItems);
    int32_t lowColumn = INT32_MAX;
    int32_t highColumn = INT32_MIN;
    int32_t comments = 0;
    for (const LadderCopyItem& item : m_copyItems) {
        if (item.nKind != kRowCells) {
            ++comments;
            continue;
        }
        lowColumn = std::min(lowColumn, item.nColumn);
        highColumn = std::max(highColumn, item.nColumn);
    }
    // The empty case is separated because the two limits still hold their extreme starting values
    // then, and their difference would overflow.
    const int32_t width = cellRows.empty() ? 0 : highColumn - lowColumn + 1;
    const int32_t rows = CountRowChanges(m_copyItems);
    const int32_t lastRow = unit->RungCount() - 1;
    // The slide rule moves the cursor right; each round moves it further.
    for (int32_t round = 0; round <= unit->GetRungCellCount(unit->m_nCursorRow) + 1; ++round) {
        const int32_t column = unit->m_nCursorColumn;
        const int32_t start = unit->m_nCursorRow;
        // A pointer label copied from column -1 may only go back to column -1.
        for (const LadderCopyItem& item : m_copyItems) {
            if (item.nKind == kRowCells && item.nColumn == -1 && IsPointerLabelText(item.pCell->m_strText) &&
                column != -1) {
                return RefusePaste();
            }
        }
        // PasteSelection leaves the cursor at column -2 on comment rows, which is no place for
        // cells.
        if (column <= -2) {
            return RefusePaste();
        }
        if (unit->GetRung(start) == nullptr) {
            return false;
        }
        auto item = [](const std::vector<const LadderCopyItem*>& row, int32_t n) -> const CLadderCell* {
            return n >= 0 && static_cast<std::size_t>(n) < row.size() ? row[static_cast<std::size_t>(n)]->pCell.get()
                                                                      : nullptr;
        };
        // At column -1 a copied row must begin with an empty cell or a pointer label, and if wider
        // than one cell, end in a closed output.
        auto firstCellFits = [&](const std::vector<const LadderCopyItem*>& row) {
            const CLadderCell* head = item(row, 0);
            if (head == nullptr || (head->m_nKind != kCellEmpty && head->m_nKind != kCellPointerLabel)) {
                return false;
            }
            const CLadderCell* output = item(row, width - 1);
            return width <= 1 || (output != nullptr && IsClosedOutput(*output));
        };
        bool slid = false;
        int32_t target = start;
        for (std::size_t k = 0; k < cellRows.size() && !slid; ++k, ++target) {
            while (unit->GetRung(target) != nullptr && unit->GetRung(target)->IsCommentRow()) {
                ++target;
            }
            const CLadderRung* rung = unit->GetRung(target);
            if (rung == nullptr || rung->m_cells.empty()) {
                return false;
            }
            const int32_t cells = rung->CellCount();
            // Cells start at column -1, so a rung of 12 cells ends at column 10. A block three
            // wide fits at column 8, one four wide does not. At column -1 a block must be a single
            // column or at least as wide as the rung.
            if ((column != -1 && column + width - 1 > cells - 2) || (column == -1 && 1 < width && width < cells)) {
                return RefusePaste();
            }
            const CLadderCell* at = rung->GetCell(column);
            if (at == nullptr) {
                return false;
            }
            if (IsInnerKind(at->m_nKind)) {
                return RefusePaste();
            }
            if (column == -1) {
                if (!firstCellFits(cellRows[k])) {
                    return RefusePaste();
                }
            } else {
                const CLadderCell* end = rung->GetCell(column + width - 1);
                if (end == nullptr) {
                    return false;
                }
                const CLadderCell* copied = item(cellRows[k], width - 1);
                const int32_t kind = end->m_nKind;
                const bool openBox = kind == kCellBoxLast && end->m_bEnd == 0;
                // The block may not end in the middle of an existing compare or box, which would
                // leave its tail without a head.
                if (kind == kCellCompareHead || kind == kCellCompareFirst || kind == kCellBoxHead ||
                    kind == kCellBoxOperand || openBox) {
                    return RefusePaste();
                }
                if (kind == kCellBoxLast && (copied == nullptr || !IsClosedOutput(*copied))) {
                    return RefusePaste();
                }
                const bool outputHere = kind == kCellCoil || kind == kCellClosedCoil || kind == kCellStandalone;
                // This relies on the order of the cell kinds: those up to kCellInvert, except the
                // pointer label, may not replace an output. A new kind has to be placed with this
                // comparison in mind.
                if (outputHere && copied != nullptr && copied->m_nKind <= kCellInvert && copied->m_nKind != kCellPointerLabel) {
                    return RefusePaste();
                }
                const bool copiedOutput = copied != nullptr &&
                                          (copied->m_nKind == kCellCoil || copied->m_nKind == kCellClosedCoil ||
                                           copied->m_nKind == kCellBoxLast || copied->m_nKind == kCellStandalone);
                if (copiedOutput && end->m_nColumn != cells - 2) {
                    // The block slides right until its output reaches the output column.
                    unit->m_nCursorColumn += cells - 2 - end->m_nColumn;
                    slid = true;
                    break;
                }
            }
            // Copied rows beyond this point have no rung to be tested against; PasteSelection
            // inserts rungs for them. At column -1 their own shape is still checked.
            if (target == lastRow) {
                if (column == -1 && !std::all_of(cellRows.begin(), cellRows.end(), firstCellFits)) {
                    return RefusePaste();
                }
                break;
            }
        }
        if (slid) {
            continue;
        }
        // A block ending in a line comment needs room below. With 10 rungs the limit is 8: two
        // cell rows and a closing comment pasted at row 7 without insert mode reach 8 and are
        // refused.
        const int32_t lastTarget = m_bInsertMode ? start : start + (rows - comments) - 1;
        if (lastTarget >= unit->RungCount() - 2 && !m_copyItems.empty() && m_copyItems.back().nKind == kRowLineComment) {
            return RefusePaste();
        }
        return true;
    }
    return RefusePaste();
}

// Reloads the shared file first, so the latest copy of another window is what gets pasted. After
// the position check it may insert rungs, then handles one copied row per pass, and finally puts
// the cursor on the last pasted row.
void CLadderViewCore::PasteSelection()
{
    CLadderProgram* unit = GetProgram();
    if (unit == nullptr) {
        return;
    }
    if (!LoadLadderCopyFile(m_copyItems)) {
        ShowStringMessage(kStrCopyBufferDamaged);
        return;
    }
    if (m_copyItems.empty() || !CheckPastePosition()) {
        return;
    }
    const int32_t start = std::max(unit->m_nCursorColumn, -1);
    int32_t lowColumn = INT32_MAX;
    int32_t highColumn = INT32_MIN;
    int32_t comments = 0;
    std::set<int32_t> distinctRows;
    for (const LadderCopyItem& item : m_copyItems) {
        distinctRows.insert(item.nRow);
        if (item.nKind != kRowCells) {
            ++comments;
        } else {
            lowColumn = std::min(lowColumn, item.nColumn);
            highColumn = std::max(highColumn, item.nColumn);
        }
    }
    const int32_t width = lowColumn == INT32_MAX ? 0 : highColumn - lowColumn + 1;
    const auto rows = static_cast<int32_t>(distinctRows.size());
    const int32_t cellsNeeded = start + width + 1;  // columns -1 to start + width - 1
    int32_t row = unit->m_nCursorRow;
    if (m_bInsertMode) {
        unit->InsertEmptyRung(row);
        while (row > 0 && unit->GetRung(row) != nullptr && !unit->GetRung(row)->IsCellRung()) {
            --row;
        }
        // One rung was already inserted above, so a copy of three rows with one comment among them
        // adds one more here, two in all.
        for (int32_t k = 0; k < rows - comments - 1; ++k) {
            unit->InsertEmptyRung(row);
        }
    }
    // The pointers refer into m_copyItems, which must not change while this loop runs.
    std::vector<const LadderCopyItem*> waiting;  // line comments before the next cells
    auto insertWaiting = [&](int32_t at) {
        for (const LadderCopyItem* comment : waiting) {
            if (unit->InsertLineCommentBefore(at, CommentBody(comment->strText)) != 0) {
                ++row;
            }
        }
        waiting.clear();
    };
    std::size_t next = 0;
    // pass counts copied rows, not rungs visited, so it is advanced by hand: stepping over an
    // existing comment row must not use up a pass.
    for (int32_t pass = 0; pass < rows && next < m_copyItems.size();) {
        const LadderCopyItem& first = m_copyItems[next];
        // Keeps the unit's last rung from being pasted into. An output comment is exempt, as it
        // attaches to a rung that already exists.
        if (first.nKind != kRowOutputComment && row == unit->RungCount() - 1) {
            unit->InsertEmptyRung(row);
        }
        CLadderRung* rung = unit->GetRung(row);
        if (rung == nullptr) {
            break;
        }
        if (rung->IsCommentRow() && first.nKind == kRowCells) {
            ++row;
            continue;
        }
        // Read before pasting, because the calls below can insert or remove rungs and change what
        // stands at row.
        const int32_t rungKind = rung->m_nKind;
        if (first.nKind == kRowCells) {
            // Each added cell gets a link flag with it, so the two lists grow together. Starting
            // at column 3 with width 2 needs columns -1 to 4, which is 6 cells.
            while (rung->CellCount() < cellsNeeded) {
                rung->AppendCell(kCellEmpty, rung->m_cells.back().m_nColumn + 1);
                rung->m_linkFlags.push_back(0);
            }
            // Items are laid down side by side in list order; their own column numbers are not
            // used. The row ends at the first item that is a comment or comes from another row.
            for (int32_t column = start; column < start + width && next < m_copyItems.size(); ++column) {
                const LadderCopyItem& item = m_copyItems[next];
                if (item.nKind != kRowCells || item.nRow != first.nRow) {
                    break;
                }
                ++next;
                // PasteCell may lower row when it removes a comment above, so row has to be read
                // again after the call.
                PasteCell(*unit, rung, row, column, item);
                insertWaiting(row);
            }
        } else if (first.nKind == kRowLineComment) {
            waiting.push_back(&first);
            ++next;
        } else {
            ++next;
            PasteOutputComment(*unit, row, first, rows == 1);
        }
        ++pass;
        if (waiting.empty()) {
            if (unit->GetRung(row) != nullptr) {
                unit->SetEditKind(CLadderProgram::kEditCellChanged);
                unit->UpdateRangesForRow(row, rungKind);
            }
            // This step also makes up for an inserted output comment. If the pasted rung was 5 and
            // row is 6, the comment takes 5, the rung moves to 6, and row becomes 7, the rung
            // after it.
            ++row;
        } else if (row < unit->RungCount() - 1) {
            // The held comment goes in before the target rung, and insertWaiting moves row along
            // with it, so the next pass still works on the same rung.
            insertWaiting(row);
        }
    }
    m_bHasSelection = false;
    if (!m_selection.empty()) {
        ClearSelection();
        InvalidateAll();
    }
    unit->PadNarrowRungs();
    // row has already moved past the last pasted row, hence the step back, clamped to the rungs
    // that exist.
    unit->m_nCursorRow = std::clamp(row - 1, 0, std::max(unit->RungCount() - 1, 0));
    const CLadderRung* at = unit->GetRung(unit->m_nCursorRow);
    unit->m_nCursorRowKind = at != nullptr ? at->m_nKind : kRowCells;
    unit->m_nCursorColumn = unit->m_nCursorRowKind == kRowCells ? start + width - 1 : -2;
}

// Drops the leading character and trims the rest, so "* pump on " gives "pump on". The empty test
// is needed because substr(1) on an empty view throws.
std::string CLadderViewCore::CommentBody(const std::string& text)
{
    return text.empty() ? std::string() : std::string(TrimWhiteSpace(std::string_view(text).substr(1)));
}

// Overwrites the contents of an existing cell, which keeps its own column number. row is a
// reference because removing a comment row above moves the rung up, and the caller must follow.
void CLadderViewCore::PasteCell(CLadderProgram& unit, CLadderRung* rung, int32_t& row, int32_t column,
                                const LadderCopyItem& item)
{
    CLadderCell* cell = rung->GetCell(column);
    if (cell == nullptr || item.pCell == nullptr) {
        return;
    }
    const CLadderCell& from = *item.pCell;
    cell->m_nKind = from.m_nKind;
    cell->m_strText = from.m_strText;
    cell->SetRecordComment(from.RecordComment());
    cell->m_nSpan = from.m_nSpan;
    cell->m_bEnd = from.m_bEnd;
    cell->m_bSelected = 0;
    // True for each part of a compare or box that has more of the element to its right, where a
    // vertical link would cut through it.
    const bool innerOfElement = from.m_nKind == kCellCompareHead || from.m_nKind == kCellCompareFirst ||
                                from.m_nKind == kCellBoxHead || from.m_nKind == kCellBoxOperand ||
                                ((from.m_nKind == kCellCompareSecond || from.m_nKind == kCellBoxLast) && !from.m_bEnd);
    auto& flags = rung->m_linkFlags;
    const auto flag = static_cast<std::size_t>(column + 2);
    if (innerOfElement && flag < flags.size()) {
        flags[flag] = 0;
    }
    // Another test on the order of the cell kinds. An output pasted over this place drops the
    // output comment of the one it replaces; a comment copied with the block is inserted later by
    // PasteOutputComment.
    if (from.m_nKind >= kCellCoil && from.m_nKind <= kCellStandalone && row > 0) {
        const CLadderRung* above = unit.GetRung(row - 1);
        if (above != nullptr && above->m_nKind == kRowOutputComment) {
            unit.RemoveRungAt(row - 1);
            --row;
        }
    }
    // Neither column -1 nor the output column takes the copied link. The row comes from the rung,
    // which stays right after the removal above.
    if (column < rung->OutputColumn() && column >= 0 && flag < flags.size()) {
        flags[flag] = item.nLink != 0 ? 1 : 0;
        unit.FinishRowEdit(rung->m_nRow, item.nLink != 0 ? CLadderProgram::kEditLinkAdded : CLadderProgram::kEditLinkRemoved);
    }
}

// An output comment pasted alone goes to the cell rung at row, replacing the comment already above
// it. As part of a larger copy it belongs to the rung just pasted, which is row - 1 because
// PasteSelection has already stepped past it.
void CLadderViewCore::PasteOutputComment(CLadderProgram& unit, int32_t row, const LadderCopyItem& item, bool alone)
{
    const std::string body = CommentBody(item.strText);
    const CLadderRung* rung = unit.GetRung(row);
    if (alone && rung != nullptr && rung->IsCellRung()) {
        const CLadderRung* above = unit.GetRung(row - 1);
        if (above != nullptr && above->m_nKind == kRowOutputComment) {
            unit.RemoveRungAt(row - 1);
            unit.InsertOutputCommentRow(row - 1, body);
        } else {
            unit.InsertOutputCommentRow(row, body);
        }
        return;
    }
    if (const CLadderRung* pasted = unit.GetRung(row - 1)) {
        unit.InsertOutputCommentRow(pasted->m_nRow, body);
    }
}

// --- Commands ----------------------------------------------------------------------------

void CLadderViewCore::OnEditCopy() { CopySelection(); }

// The inner block destroys the edit scope before the redraw is requested; OnEditPaste keeps the
// same order.
void CLadderViewCore::OnEditCut()
{
    {
        CLadderEditScope edit(*this);
        CutSelection();
        ClearSelection();
    }
    InvalidateAll();
}

void CLadderViewCore::OnEditPaste()
{
    {
        CLadderEditScope edit(*this);
        PasteSelection();
        ClearSelection();
    }
    InvalidateAll();
}

// Only the existence of the copy file is tested. Whether it can be read is found out by
// PasteSelection, which reports a damaged one.
bool CLadderViewCore::CanPaste() const
{
    // The context menu's paste as well: not while editing is locked.
    return m_frame.m_bEditEnabled != 0 && !m_frame.IsSimulating() && LadderCopyFileExists();
}
