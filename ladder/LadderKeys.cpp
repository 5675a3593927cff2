// The ladder view's keys: moving the cursor, placing with the function
// keys, typing a statement or a comment, deleting, insert mode.

#include "ladder/LadderViewCore.h"

#include "app/MainFrameCore.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderRung.h"

#include <algorithm>

namespace {

// The range tests here and in IsCompareKind rely on the numeric order of the cell kinds. A new
// kind placed between the two ends is counted as part of the box or the compare.
bool IsBoxKind(int32_t kind) { return kind >= kCellBoxHead && kind <= kCellBoxLast; }
bool IsCompareKind(int32_t kind) { return kind >= kCellCompareHead && kind <= kCellCompareSecond; }

// OnKeyDown uses this list twice: these keys still work during simulation, and after them the view
// scrolls to the cursor.
bool IsMovingKey(LadderKey key)
{
    switch (key) {
    case LadderKey::PageUp:
    case LadderKey::PageDown:
    case LadderKey::End:
    case LadderKey::Home:
    case LadderKey::Left:
    case LadderKey::Right:
    case LadderKey::Up:
    case LadderKey::Down:
        return true;
    default:
        return false;
    }
}

// One key combination with the tool it selects and the prefix it passes to PlaceElement. Shift and
// ctrl must both match exactly, so Ctrl+Shift+F11 finds no entry.
struct PlacingKey {
    LadderKey key;
    bool shift;
    bool ctrl;
    int32_t tool;
    int32_t prefix;
};

// The function keys that place a contact or a coil at the cursor.
constexpr PlacingKey kPlacingKeys[] = {
    {LadderKey::F9, false, false, 1, 1},  {LadderKey::F9, true, false, 5, 1},
    {LadderKey::F11, false, false, 3, 3}, {LadderKey::F11, true, false, 7, 3}, {LadderKey::F11, false, true, 9, 5},
    {LadderKey::F12, false, false, 4, 4}, {LadderKey::F12, true, false, 8, 4}, {LadderKey::F12, false, true, 10, 6},
};

} // namespace

// The search starts strictly above row and skips comment rows and empty slots. Null means that no
// cell rung lies above.
const CLadderRung* CLadderViewCore::CellRungAbove(int32_t row) const
{
    for (int32_t r = row - 1; r >= 0; --r) {
        const CLadderRung* rung = m_pProgram->GetRung(r);
        if (rung != nullptr && rung->IsCellRung()) {
            return rung;
        }
    }
    return nullptr;
}

// The counterpart of CellRungAbove, looking down to the last rung.
const CLadderRung* CLadderViewCore::CellRungBelow(int32_t row) const
{
    for (int32_t r = row + 1; r < m_pProgram->RungCount(); ++r) {
        const CLadderRung* rung = m_pProgram->GetRung(r);
        if (rung != nullptr && rung->IsCellRung()) {
            return rung;
        }
    }
    return nullptr;
}

// Row, row kind and column must change together, because other methods read the kind without
// looking up the rung.
void CLadderViewCore::MoveCursorTo(const CLadderRung& rung, int32_t column)
{
    m_pProgram->m_nCursorRow = rung.m_nRow;
    m_pProgram->m_nCursorRowKind = rung.m_nKind;
    // On a comment row the column is -2 whatever was asked for. On a cell rung, -1 is the left
    // rail and 0 the first cell.
    m_pProgram->m_nCursorColumn = rung.IsCommentRow() ? -2 : column;
}

// The nearest shown row above (direction -1) or below (+1); a cell rung
// keeps the column, or takes column 0 when the cursor came from a comment row.
void CLadderViewCore::MoveVertically(int32_t direction)
{
    CLadderProgram& unit = *m_pProgram;
    const bool fromComment = unit.m_nCursorRowKind != kRowCells;
    for (int32_t row = unit.m_nCursorRow + direction; row >= 0 && row < unit.RungCount(); row += direction) {
        const CLadderRung* rung = unit.GetRung(row);
        // A negative m_nTop marks a row that is not shown; the cursor passes over it.
        if (rung != nullptr && rung->m_nTop >= 0) {
            MoveCursorTo(*rung, fromComment ? 0 : std::max(unit.m_nCursorColumn, -1));
            return;
        }
    }
}

// Moves row by row and leaves the cursor on the farthest shown row within one client height. With
// the cursor's top at 500 and a height of 300, paging down past tops 600, 750 and 900 ends at 750.
// If the very next shown row is already too far, the cursor stays where it is.
void CLadderViewCore::MovePage(int32_t direction)
{
    CLadderProgram& unit = *m_pProgram;
    const CLadderRung* cursor = unit.GetRung(unit.m_nCursorRow);
    if (cursor == nullptr) {
        return;
    }
    const int32_t target = direction < 0 ? std::max(0, cursor->m_nTop - m_nClientHeight) : cursor->m_nTop + m_nClientHeight;
    for (int32_t row = unit.m_nCursorRow + direction; row >= 0 && row < unit.RungCount(); row += direction) {
        const CLadderRung* rung = unit.GetRung(row);
        if (rung == nullptr || rung->m_nTop < 0) {
            continue;
        }
        if (direction < 0 ? rung->m_nTop < target : rung->m_nTop > target) {
            break;
        }
        // The rail and comment columns become 0. Passing a comment row on the way sets the column
        // to -2, so the cell rungs after it take column 0 and the old column is lost.
        MoveCursorTo(*rung, std::max(unit.m_nCursorColumn, 0));
    }
}

// Column 0 steps onto the rail at -1. From the rail or a comment row the cursor goes to the output
// of the nearest cell rung above, and stays put when there is none.
void CLadderViewCore::MoveLeft()
{
    CLadderProgram& unit = *m_pProgram;
    if (unit.m_nCursorRowKind == kRowCells && unit.m_nCursorColumn >= 0) {
        --unit.m_nCursorColumn;
        return;
    }
    if (const CLadderRung* above = CellRungAbove(unit.m_nCursorRow)) {
        MoveCursorTo(*above, above->OutputColumn());
    }
}

// Steps one cell to the right, treats a compare as one unit, and goes on to the rail of the next
// cell rung after the output or a box. On a comment row it does nothing.
void CLadderViewCore::MoveRight()
{
    CLadderProgram& unit = *m_pProgram;
    const CLadderRung* rung = unit.GetRung(unit.m_nCursorRow);
    if (rung == nullptr || rung->IsCommentRow() || rung->m_cells.empty()) {
        return;
    }
    auto toNextRail = [&] {
        const CLadderRung* below = CellRungBelow(rung->m_nRow);
        // The last rung is not entered this way, so the cursor stays put when only that one is
        // left below.
        if (below != nullptr && below->m_nRow != unit.RungCount() - 1) {
            MoveCursorTo(*below, -1);
        }
    };
    if (unit.m_nCursorColumn >= rung->OutputColumn()) {
        toNextRail();
        return;
    }
    // The column moves before the cell is examined, because the tests below concern the cell just
    // entered.
    ++unit.m_nCursorColumn;
    const CLadderCell* cell = rung->GetCell(unit.m_nCursorColumn);
    if (cell == nullptr) {
        return;
    }
    // Entering a compare's first operand runs the cursor on to the compare's end. It stops at the
    // second operand's cell marked m_bEnd, or earlier if the next cell is no compare cell or is
    // the head of another compare.
    if (cell->m_nKind == kCellCompareFirst) {
        while (const CLadderCell* next = rung->GetCell(unit.m_nCursorColumn + 1)) {
            const CLadderCell* here = rung->GetCell(unit.m_nCursorColumn);
            if (here->m_nKind == kCellCompareSecond && here->m_bEnd) {
                break;
            }
            if (!IsCompareKind(next->m_nKind) || next->m_nKind == kCellCompareHead) {
                break;
            }
            ++unit.m_nCursorColumn;
        }
    } else if (cell->m_nKind == kCellBoxOperand || cell->m_nKind == kCellBoxLast) {
        toNextRail();
    }
}

// Delete removes the selection or the element at the cursor, Backspace the element before it. The
// edit scope is opened first, so it spans every return path.
void CLadderViewCore::OnDeleteKey(bool backspace)
{
    CLadderProgram& unit = *m_pProgram;
    CLadderEditScope edit(*this);
    if (!backspace && !m_selection.empty()) {
        DeleteSelection();
        InvalidateAll();
        return;
    }
    // Backspace ignores a selection: it is dropped, and the key acts on the cursor alone.
    ClearSelection();
    if (backspace) {
        // From a comment row or the rail, the element before the cursor is the output of the cell
        // rung above. With none above, the cursor stays and its own row is acted on.
        if (unit.m_nCursorRowKind != kRowCells || unit.m_nCursorColumn == -1) {
            if (const CLadderRung* above = unit.m_nCursorRow > 0 ? CellRungAbove(unit.m_nCursorRow) : nullptr) {
                MoveCursorTo(*above, above->OutputColumn());
            }
        }
        const CLadderRung* rung = unit.GetRung(unit.m_nCursorRow);
        // The last cell is not stepped back from. Backspace there, or after the jump to the rung
        // above, can so delete the output itself.
        if (rung != nullptr && rung->IsCellRung() && unit.m_nCursorColumn >= 0 &&
            unit.m_nCursorColumn < rung->CellCount() - 1) {
            --unit.m_nCursorColumn;
            const CLadderCell* cell = rung->GetCell(unit.m_nCursorColumn);
            if (cell != nullptr && (IsCompareKind(cell->m_nKind) || IsBoxKind(cell->m_nKind))) {
                const int32_t headKind = IsCompareKind(cell->m_nKind) ? kCellCompareHead : kCellBoxHead;
                // The cursor walks back to the head of the compare or box, so DeleteElement gets
                // the head's column rather than one in the middle.
                while (unit.m_nCursorColumn > 0 && rung->GetCell(unit.m_nCursorColumn)->m_nKind != headKind) {
                    --unit.m_nCursorColumn;
                }
            }
        }
    }
    // Looked up again because Backspace may have moved the cursor to another row.
    CLadderRung* rung = unit.GetRung(unit.m_nCursorRow);
    if (rung == nullptr) {
        return;
    }
    if (rung->IsCellRung()) {
        rung->DeleteElement(unit.m_nCursorColumn);
    } else {
        unit.RemoveRungAt(rung->m_nRow);
    }
    RemoveTrailingCommentRows();
    unit.PadNarrowRungs();
    ScrollToCursor();
    InvalidateAll();
}

// Selects the tool for one placement and puts it back to 0 afterwards. Without a rung, or on a
// comment row, it returns before the tool is touched.
void CLadderViewCore::PlaceByKey(int32_t tool, int32_t prefix)
{
    CLadderProgram& unit = *m_pProgram;
    CLadderRung* rung = unit.GetRung(unit.m_nCursorRow);
    if (rung == nullptr || rung->IsCommentRow()) {
        return;
    }
    SetTool(tool);
    {
        // The inner block closes the edit scope before the tool is reset.
        CLadderEditScope edit(*this);
        if (IsOnLastOutput()) {
            ShowMessage(31);
        } else if (unit.m_nCursorColumn >= -1) {
            if (CLadderCell* cell = rung->GetCell(unit.m_nCursorColumn)) {
                // Tells a placement by function key apart from a typed character, for which
                // HandleKey sets the flag to true.
                m_bTypedInput = false;
                PlaceElement(rung, cell, prefix);
            }
        }
    }
    SetTool(0);
}

// What every key does first: no tool, no typed character; the cursor rung
// when it exists and has cells, else null.
CLadderRung* CLadderViewCore::KeyStart()
{
    SetTool(0);
    m_strTypedInput = " ";
    // Fetched anew for each key. The moving, placing and deleting methods use m_pProgram without a
    // null check, so this must run before them.
    m_pProgram = GetProgram();
    if (m_pProgram == nullptr || m_pProgram->GetRungCellCount(m_pProgram->m_nCursorRow) < 1) {
        return nullptr;
    }
    return m_pProgram->GetRung(m_pProgram->m_nCursorRow);
}

// The order of the tests decides what works when: Ctrl+F needs only editing to be enabled,
// simulation then lets just the moving keys through, and whatever remains needs a cursor rung from
// KeyStart.
void CLadderViewCore::OnKeyDown(const LadderKeyPress& press)
{
    if (m_frame.m_bEditEnabled == 0) {
        return;
    }
    if (press.ctrl && press.key == LadderKey::Letter && press.letter == 'F') {
        OnListFind();
        return;
    }
    bool monitorToggled = false;
    // Handled ahead of KeyStart, so monitoring can be switched even when the cursor has no usable
    // rung. The flag keeps HandleKey from switching it a second time for the same press.
    if (press.key == LadderKey::F3 && m_frame.IsMonitoring() && m_frame.m_bConnected) {
        OnMonitorStart();
        monitorToggled = true;
    }
    if (m_frame.IsSimulating() && !IsMovingKey(press.key)) {
        return;
    }
    if (KeyStart() == nullptr) {
        return;
    }
    // Other Ctrl combinations end here, so Ctrl with a letter is not taken as typed input and Ctrl
    // with an arrow does not move the cursor.
    if (press.ctrl && press.key != LadderKey::Tab && press.key != LadderKey::End && press.key != LadderKey::Home &&
        press.key != LadderKey::F11 && press.key != LadderKey::F12) {
        return;
    }
    m_bHasSelection = false;
    HandleKey(press, monitorToggled);
    // Cleared only after HandleKey, because the Delete key still needs the selection.
    if (!m_selection.empty()) {
        ClearSelection();
    }
    // The cursor a key moved stays in view.
    if (IsMovingKey(press.key)) {
        ScrollToCursor();
    }
    InvalidateAll();
}

void CLadderViewCore::HandleKey(const LadderKeyPress& press, bool monitorToggled)
{
    CLadderProgram& unit = *m_pProgram;
    // Not null here: OnKeyDown goes on to this method only when KeyStart has returned the cursor
    // rung.
    CLadderRung* rung = unit.GetRung(unit.m_nCursorRow);
    const bool cells = rung->IsCellRung();
    const int32_t column = unit.m_nCursorColumn;
    // The table is searched before the switch, which has no cases for F9, F11 and F12; an unlisted
    // combination of those does nothing.
    for (const PlacingKey& placing : kPlacingKeys) {
        if (placing.key == press.key && placing.shift == press.shift && placing.ctrl == press.ctrl) {
            PlaceByKey(placing.tool, placing.prefix);
            return;
        }
    }
    switch (press.key) {
    case LadderKey::Left:
        MoveLeft();
        break;
    case LadderKey::Right:
        MoveRight();
        break;
    case LadderKey::Up:
        if (unit.m_nCursorRow >= 1) {
            MoveVertically(-1);
        }
        break;
    case LadderKey::Down:
        if (unit.m_nCursorRow < unit.RungCount() - 1) {
            MoveVertically(1);
        }
        break;
    case LadderKey::PageUp:
        MovePage(-1);
        break;
    case LadderKey::PageDown:
        MovePage(1);
        break;
    case LadderKey::Home:
    case LadderKey::End: {
        const bool home = press.key == LadderKey::Home;
        if (press.ctrl) {
            for (int32_t i = 0; i < unit.RungCount(); ++i) {
                // Home counts rows from the top and End from the bottom: with five rungs, End
                // tries 4, 3, 2 and so on. The first shown row found takes the cursor.
                const int32_t row = home ? i : unit.RungCount() - 1 - i;
                const CLadderRung* target = unit.GetRung(row);
                if (target != nullptr && target->m_nTop >= 0) {
                    MoveCursorTo(*target, home ? -1 : m_nWidestRung);
                    break;
                }
            }
        } else if (cells) {
            unit.m_nCursorColumn = home ? -1 : rung->OutputColumn();
        }
        break;
    }
    case LadderKey::Insert:
        m_bInsertMode = !m_bInsertMode;
        ShowModePane();
        break;
    case LadderKey::Escape:
        SetTool(0);
        ClearPlacementMarks();
        break;
    case LadderKey::Backspace:
        OnDeleteKey(true);
        break;
    case LadderKey::Delete:
        OnDeleteKey(false);
        break;
    case LadderKey::F3:
        // Monitoring switches once a key.
        if (!monitorToggled && m_frame.m_bConnected) {
            OnMonitorStart();
        }
        break;
    case LadderKey::F5:
    case LadderKey::F6:
        // Columns -1 and -2 are the rail and a comment row, where there is no cell to change.
        if (cells && column >= 0) {
            CLadderEditScope edit(*this);
            if (press.key == LadderKey::F5) {
                rung->PlaceHorizontalLine(column);
            } else {
                rung->PlaceInvert(column);
            }
            unit.PadNarrowRungs();
        }
        break;
    case LadderKey::F7:
        if (cells && column >= 0) {
            if (unit.RungCount() <= 1) {
                ShowMessage(31);
                break;
            }
            CLadderEditScope edit(*this);
            rung->AddVerticalLine(column);
            // The row is read back from the rung after the line is added, not taken from before
            // the edit.
            unit.m_nCursorRow = rung->m_nRow;
            unit.m_nCursorRowKind = kRowCells;
            unit.m_nCursorColumn = column + 1;
            const CLadderCell* next = rung->GetCell(column + 1);
            // When the next column is the output or a box head, the cursor goes to the start of
            // the row below instead. With the output at column 10, F7 at column 9 does this.
            if (column + 1 >= rung->OutputColumn() || (next != nullptr && next->m_nKind == kCellBoxHead)) {
                if (const CLadderRung* below = unit.GetRung(rung->m_nRow + 1)) {
                    MoveCursorTo(*below, 0);
                }
            }
        }
        break;
    case LadderKey::F8:
        if (cells) {
            CLadderEditScope edit(*this);
            const CLadderCell* cell = rung->GetCell(column);
            // The span is read before the first deletion, which may change the cell. A compare
            // head at column 2 with span 3 has lines deleted at columns 2 and 4; other cells only
            // at their own.
            const int32_t span = cell != nullptr && cell->m_nKind == kCellCompareHead ? cell->m_nSpan : 0;
            rung->DeleteVerticalLine(column);
            if (span > 0) {
                rung->DeleteVerticalLine(column + span - 1);
            }
            RemoveTrailingCommentRows();
        }
        break;
    case LadderKey::Letter:
    case LadderKey::Space:
    case LadderKey::Enter: {
        CLadderEditScope edit(*this);
        // Replaces the blank that KeyStart stored. Enter is passed on as the word "Enter", Space
        // as a blank and a letter as itself.
        m_strTypedInput = press.key == LadderKey::Enter ? "Enter" : press.key == LadderKey::Space ? " " : std::string(1, press.letter);
        m_bTypedInput = true;
        if (cells) {
            // On a cell the typed input starts a placement without a prefix; on a comment row the
            // same keys open the comment editor for that kind of row.
            if (CLadderCell* cell = rung->GetCell(column)) {
                PlaceElement(rung, cell, 0);
            }
        } else if (rung->m_nKind == kRowLineComment) {
            EditLineComment(*rung);
        } else {
            EditOutputComment(*rung);
        }
        break;
    }
    default:
        break;
    }
}

// Bypasses OnKeyDown, so it repeats the edit check and calls KeyStart itself. It also refuses
// during monitoring.
void CLadderViewCore::OnKeyClosedContact(bool branch)
{
    if (m_frame.m_bEditEnabled == 0 || m_frame.IsMonitoring()) {
        return;
    }
    CLadderRung* rung = KeyStart();
    if (rung == nullptr) {
        return;
    }
    m_bHasSelection = false;
    if (rung->IsCommentRow()) {
        return;
    }
    // The branch tool is four above the plain one, the same distance as between the plain and
    // shifted entries in kPlacingKeys.
    PlaceByKey(branch ? 6 : 2, 2);
    InvalidateAll();
}
