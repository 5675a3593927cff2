// The ladder view's mouse: clicks that move the cursor and place with the
// current tool, double-clicks that open instruction entry, the comment
// dialogs or element setting, the context menu and the drag selection;
// the row and column commands and select all.

#include "ladder/LadderViewCore.h"

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "ladder/LadderMessages.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderRung.h"
#include "program/ResourceTexts.h"

#include <algorithm>

namespace {

// This test and the box test below depend on head, middle and last kinds having consecutive
// values.
bool IsCompareKind(int32_t kind) { return kind >= kCellCompareHead && kind <= kCellCompareSecond; }
bool IsBoxKind(int32_t kind) { return kind >= kCellBoxHead && kind <= kCellBoxLast; }
bool IsOutputKind(int32_t kind)
{
    // Of a box only the last cell counts as an output, so BuildSelection looks for an output
    // comment once per box and not for each of its cells.
    return kind == kCellCoil || kind == kCellClosedCoil || kind == kCellBoxLast || kind == kCellStandalone;
}
// Cells that name no element: empty, line, INV, contact-less instruction, END.
bool IsPlainKind(int32_t kind)
{
    return kind == kCellEmpty || kind == kCellLine || kind == kCellInvert || kind == kCellStandalone ||
           kind == kCellEnd;
}

// The prefix a placing tool opens the input dialog with.
int32_t ToolPrefix(int32_t tool)
{
    // Tools 5 to 8 share the prefixes of tools 1 to 4, so tool 6 gives 2 just as tool 2 does.
    // Tools 9 and 10 give 5 and 6, and the rest give 0.
    if (tool >= 1 && tool <= 4) {
        return tool;
    }
    if (tool >= 5 && tool <= 8) {
        return tool - 4;
    }
    return tool == 9 ? 5 : tool == 10 ? 6 : 0;
}

// The run of a comparison or box that holds the column: its head and last
// column.
std::pair<int32_t, int32_t> ElementRun(const CLadderRung& rung, int32_t column)
{
    // A cell outside comparisons and boxes, or a column without a cell, is a run of its own, so
    // callers can use the result without a special case.
    const CLadderCell* cell = rung.GetCell(column);
    if (cell == nullptr || !(IsCompareKind(cell->m_nKind) || IsBoxKind(cell->m_nKind))) {
        return {column, column};
    }
    const bool compare = IsCompareKind(cell->m_nKind);
    const int32_t headKind = compare ? kCellCompareHead : kCellBoxHead;
    int32_t head = column;
    // Walks left to the head cell and stops at column 0 at the latest, even if no head was met.
    while (rung.GetCell(head) != nullptr && rung.GetCell(head)->m_nKind != headKind && head > 0) {
        --head;
    }
    int32_t last = head;
    for (int32_t c = head; const CLadderCell* part = rung.GetCell(c); ++c) {
        // The run stops before another head or a cell of another family, and after a cell with
        // m_bEnd. With heads at columns 3 and 6, column 4 gives 3 to 5.
        if (c > head && (part->m_nKind == headKind || !(compare ? IsCompareKind(part->m_nKind) : IsBoxKind(part->m_nKind)))) {
            break;
        }
        last = c;
        if (part->m_bEnd) {
            break;
        }
    }
    return {head, last};
}

} // namespace

// --- The edit scope ------------------------------------------------------------

CLadderEditScope::CLadderEditScope(CLadderViewCore& view) : m_view(view) { m_view.BeginEdit(); }

// Runs on each way out of a handler, so the early returns after the scope was opened still close
// the edit.
CLadderEditScope::~CLadderEditScope() { m_view.EndEdit(); }

// Does not close the scope: the destructor still calls EndEdit afterwards.
void CLadderEditScope::Revert() { m_view.RevertEdit(); }

// --- Selection -------------------------------------------------------------------

void CLadderViewCore::ClearSelection()
{
    if (CLadderProgram* unit = GetProgram()) {
        for (const auto& rung : unit->m_rungs) {
            rung->m_bSelected = 0;
            for (auto& cell : rung->m_cells) {
                cell.m_bSelected = 0;
            }
        }
    }
    // m_bHasSelection is left as it is, because a drag clears and rebuilds the marks on each move
    // while the selection stays on. CancelSelection resets the flag as well.
    m_selection.clear();
}

void CLadderViewCore::CancelSelection()
{
    m_bHasSelection = false;
    ClearSelection();
}

// Turns the marks on the cells into the item list. The caller must have set the marks and the
// start and end rows first; cells marked outside those rows are not listed.
void CLadderViewCore::BuildSelection()
{
    m_selection.clear();
    CLadderProgram* unit = GetProgram();
    if (unit == nullptr || unit->m_rungs.empty()) {
        return;
    }
    // After an upward drag the start row is greater than the end row, so the two are put in order
    // here.
    const int32_t first = std::min(m_nSelStartRow, m_nSelEndRow);
    const int32_t last = std::max(m_nSelStartRow, m_nSelEndRow);
    for (int32_t row = first; row <= last; ++row) {
        CLadderRung* rung = unit->GetRung(row);
        // A missing row or a cell rung without cells ends the list; the items gathered up to there
        // are kept.
        if (rung == nullptr || (rung->IsCellRung() && rung->m_cells.empty())) {
            break;
        }
        if (rung->IsCellRung()) {
            for (auto& cell : rung->m_cells) {
                if (!cell.m_bSelected) {
                    continue;
                }
                m_selection.push_back({row, cell.m_nColumn, kRowCells, {}});
                // An output takes the comment row directly above it along, even when that row lies
                // before the first selected row. The item gets the column of the output, not -1.
                CLadderRung* above = unit->GetRung(row - 1);
                if (IsOutputKind(cell.m_nKind) && above != nullptr && above->m_nKind == kRowOutputComment) {
                    above->m_bSelected = 1;
                    m_selection.push_back({row - 1, cell.m_nColumn, kRowOutputComment,
                                           above->m_strOutputComment});
                }
            }
        } else if (rung->m_nKind == kRowLineComment && (m_nSelStartColumn == -1 || m_nSelStartColumn == -2)) {
            // Line comments join only when the selection began on the rail or on a comment row,
            // that is, when whole rows are taken. A rectangle of cells passes over them.
            rung->m_bSelected = 1;
            m_selection.push_back({row, -1, kRowLineComment, rung->m_strLineComment});
        }
    }
}

void CLadderViewCore::OnSelectAll()
{
    CLadderProgram* unit = GetProgram();
    if (unit == nullptr) {
        return;
    }
    m_nSelStartRow = 0;
    m_nSelStartColumn = 0;
    // The last row is left out, as it is in the row commands, which refuse to delete it. With 5
    // rows, rows 0 to 3 are selected.
    for (int32_t row = 0; row + 1 < unit->RungCount(); ++row) {
        CLadderRung& rung = *unit->m_rungs[static_cast<std::size_t>(row)];
        if (rung.IsCommentRow()) {
            // The start column -2 makes BuildSelection include the line comment rows; with 0 it
            // would skip them.
            m_nSelStartColumn = -2;
            continue;
        }
        if (rung.m_cells.empty()) {
            return;
        }
        m_bHasSelection = true;
        for (auto& cell : rung.m_cells) {
            cell.m_bSelected = 1;
        }
        m_nSelEndRow = row;
        m_nSelEndColumn = rung.m_cells.back().m_nColumn;
    }
    if (unit->RungCount() > 1) {
        BuildSelection();
    }
    InvalidateAll();
}

// --- Buttons ---------------------------------------------------------------------

void CLadderViewCore::ShowModePane()
{
    if (const CResourceTexts* texts = CResourceTexts::GetInstance()) {
        m_frame.SetStatusText(6, texts->LoadString(m_bInsertMode ? kStrInsertMode : kStrOverwriteMode));
    }
}

// True only for the output column of the unit's last row, the one place where OnLButtonDown
// refuses the element tools whatever the cell holds.
bool CLadderViewCore::IsOnLastOutput() const
{
    const CLadderProgram* unit = GetProgram();
    if (unit == nullptr || unit->m_nCursorRow != unit->RungCount() - 1) {
        return false;
    }
    const CLadderRung* rung = unit->GetRung(unit->m_nCursorRow);
    return rung != nullptr && unit->m_nCursorColumn == rung->OutputColumn();
}

void CLadderViewCore::RemoveTrailingCommentRows()
{
    CLadderProgram* unit = GetProgram();
    if (unit == nullptr) {
        return;
    }
    // Goes from the bottom up, so a removal does not shift the rows still to be visited. Comment
    // rows are removed, empty unlinked rungs are passed over but kept, and the first rung with
    // content or a link ends the walk.
    for (int32_t row = unit->RungCount() - 1; row >= 0; --row) {
        const CLadderRung* rung = unit->GetRung(row);
        if (rung == nullptr) {
            break;
        }
        if (rung->IsCommentRow()) {
            unit->RemoveRungAt(row);
            continue;
        }
        const bool empty = std::all_of(rung->m_cells.begin(), rung->m_cells.end(),
                                       [](const auto& cell) { return cell.m_nKind == kCellEmpty; });
        if (!empty || rung->HasLinkFlag()) {
            break;
        }
    }
}

void CLadderViewCore::OnLButtonDown(int32_t x, int32_t y)
{
    if (m_frame.m_bEditEnabled == 0) {
        return;
    }
    ShowModePane();
    if (m_bHasSelection) {
        m_bHasSelection = false;
        if (!m_selection.empty()) {
            ClearSelection();
        }
    }
    m_bTypedInput = false;
    m_bLButtonDown = true;
    ToolChanged();
    m_pProgram = GetProgram();
    if (m_pProgram == nullptr) {
        return;
    }
    CLadderProgram& unit = *m_pProgram;
    const LadderHit hit = HitTest(x, y);
    // The hit is kept in members because the double-click handler gets no coordinates and works
    // from the position of the press before it.
    m_nHitRow = hit.row;
    m_nHitColumn = hit.column;
    m_nHitRowKind = hit.kind;
    if (hit.row != unit.m_nCursorRow || hit.column != unit.m_nCursorColumn || hit.kind != unit.m_nCursorRowKind) {
        // Only a hit that differs from the cursor is tested against the network. A click outside
        // it returns here, leaving the cursor and the program unchanged.
        if (!IsInsideNetwork(x, y)) {
            return;
        }
        unit.m_nCursorRow = hit.row;
        unit.m_nCursorColumn = hit.column;
        unit.m_nCursorRowKind = hit.kind;
    }
    InvalidateAll();
    KeepCursorRowVisible();
    KeepCursorColumnVisible();
    CLadderRung* rung = unit.GetRung(unit.m_nCursorRow);
    if (rung == nullptr || unit.GetRungCellCount(unit.m_nCursorRow) < 1) {
        return;
    }
    // Start, end and anchor begin on the same cell. During a rectangle drag the start and end rows
    // are rewritten, while the anchor keeps the place of the press.
    auto anchor = [&] {
        m_nSelStartRow = m_nSelEndRow = m_nAnchorRow = hit.row;
        m_nSelStartColumn = m_nSelEndColumn = m_nAnchorColumn = hit.column;
    };
    // The placing tools do nothing on a comment row; only the selection tool sets its anchor
    // there.
    if (rung->IsCommentRow()) {
        if (m_nTool == 0 && !m_bHasSelection) {
            anchor();
        }
        return;
    }
    const int32_t column = unit.m_nCursorColumn;
    CLadderCell* cell = rung->GetCell(column);
    switch (m_nTool) {
    case 0:
        if (!m_bHasSelection) {
            anchor();
        }
        break;
    case 11:
    case 12: {
        CLadderEditScope edit(*this);
        // Negative columns, such as the rail at -1, can hold neither an inversion nor a line, so
        // the edit is refused with a message.
        if (column < 0) {
            ShowMessage(31);
        } else if (m_nTool == 11) {
            rung->PlaceInvert(column);
        } else {
            rung->PlaceHorizontalLine(column);
        }
        break;
    }
    case 13: {
        CLadderEditScope edit(*this);
        rung->AddVerticalLine(m_nHitColumn);
        break;
    }
    case 14: {
        CLadderEditScope edit(*this);
        rung->DeleteVerticalLine(column);
        // A comparison covers several columns, so the line at its far end is deleted too. A head
        // at column 3 with span 3 also clears column 5.
        if (cell != nullptr && cell->m_nKind == kCellCompareHead) {
            rung->DeleteVerticalLine(column + cell->m_nSpan - 1);
        }
        // Without its link an empty rung no longer stops the walk, so comment rows above it may
        // have become trailing ones.
        RemoveTrailingCommentRows();
        break;
    }
    // The comment tools act on a double-click; a single click with them only moves the cursor.
    case 15:
    case 16:
    case 17:
        break;
    default: {
        CLadderEditScope edit(*this);
        // Reached by the element tools. Each early way out of this block still ends the edit,
        // since the scope closes with the case.
        if (IsOnLastOutput()) {
            ShowMessage(31);
        } else if (column >= -1 && cell != nullptr) {
            PlaceElement(rung, cell, ToolPrefix(m_nTool));
        }
        break;
    }
    }
    InvalidateAll();
}

void CLadderViewCore::OnLButtonUp()
{
    // Ends the drag, because OnMouseMove extends the selection only while this flag is set. The
    // selection itself stays.
    m_bLButtonDown = false;
    ToolChanged();
}

void CLadderViewCore::OnRButtonUp() { SetTool(0); }

// Returns the first token that begins with one of the listed letters, or an empty string. A
// constant such as K5 is passed over, which lets the caller try the next operand.
std::string CLadderViewCore::GetFirstElementName(const std::string& statement)
{
    std::vector<std::string> tokens;
    CMainFrameState::TokenizeStatement(statement, tokens);
    for (const std::string& token : tokens) {
        if (!token.empty() && std::string_view("CDMPSTVXYZ").find(token.front()) != std::string_view::npos) {
            return token;
        }
    }
    return {};
}

void CLadderViewCore::OpenElementSetFor(CLadderRung& rung, CLadderCell& cell)
{
    if (IsPlainKind(cell.m_nKind)) {
        return;
    }
    std::string name;
    if (IsCompareKind(cell.m_nKind) || IsBoxKind(cell.m_nKind)) {
        const auto [head, last] = ElementRun(rung, cell.m_nColumn);
        // The cursor jumps to the head of the comparison or box, whichever of its cells was
        // clicked.
        m_pProgram->m_nCursorColumn = head;
        const CLadderCell* headCell = rung.GetCell(head);
        const int32_t span = headCell != nullptr ? headCell->m_nSpan : 1;
        // Takes the first operand that names an element. For a head at column 2 with span 3,
        // columns 3 and 4 are tried; with K5 and D10 in them the dialog opens on D10.
        for (int32_t c = head + 1; c < head + span && name.empty(); ++c) {
            if (const CLadderCell* operand = rung.GetCell(c)) {
                name = GetFirstElementName(operand->m_strText);
            }
        }
    } else {
        name = GetFirstElementName(cell.m_strText);
    }
    // A name beginning with P gets through the lookup above but is turned away here, so no dialog
    // opens for it.
    if (name.empty() || name.front() == 'I' || name.front() == 'P' || m_frame.m_pElementSetDialog == nullptr) {
        return;
    }
    m_frame.m_pElementSetDialog->OpenOnElement(name);
}

void CLadderViewCore::OnLButtonDblClk()
{
    // The hit members come from the button press before the double-click. Column -2 is still
    // accepted, since the selection code uses it for comment rows.
    if (m_frame.m_bEditEnabled == 0 || m_nHitRow < 0 || m_nHitColumn < -2 || m_frame.m_pDoc == nullptr) {
        return;
    }
    m_pProgram = GetProgram();
    if (m_pProgram == nullptr) {
        return;
    }
    CLadderProgram& unit = *m_pProgram;
    CLadderRung* rung = unit.GetRung(unit.m_nCursorRow);
    if (rung == nullptr) {
        return;
    }
    // While simulating, or monitoring without synchronous update, a double-click opens the element
    // setting instead of an editor. With synchronous update, monitoring leaves the ladder
    // editable.
    if ((m_frame.IsMonitoring() && m_frame.m_pDoc->m_bSyncUpdate == 0) || m_frame.IsSimulating()) {
        if (CLadderCell* cell = rung->GetCell(unit.m_nCursorColumn); cell != nullptr && rung->IsCellRung()) {
            OpenElementSetFor(*rung, *cell);
        }
        return;
    }
    // Opened only after the element setting branch, so setting a value does not count as an edit
    // of the ladder.
    CLadderEditScope edit(*this);
    if (rung->IsCellRung()) {
        if (rung->m_cells.empty()) {
            return;
        }
        CLadderCell* cell = rung->GetCell(unit.m_nCursorColumn);
        if (cell == nullptr) {
            return;
        }
        const bool lastRow = rung->m_nRow == unit.RungCount() - 1;
        switch (m_nTool) {
        case 0:
            PlaceElement(rung, cell, 0);
            break;
        case 15:
            if (IsPlainKind(cell->m_nKind)) {
                ShowMessage(31);
            } else if (cell->m_nKind == kCellCompareHead || cell->m_nKind == kCellBoxHead) {
                // The head holds the mnemonic, so the comment dialog is opened for each operand
                // with text instead. A head at column 4 with span 3 asks for columns 5 and 6.
                for (int32_t c = cell->m_nColumn + 1; c < cell->m_nColumn + cell->m_nSpan; ++c) {
                    CLadderCell* operand = rung->GetCell(c);
                    if (operand != nullptr && !operand->m_strText.empty()) {
                        EditElementComment(*rung, *operand);
                    }
                }
            } else {
                EditElementComment(*rung, *cell);
            }
            break;
        case 16:
            // The last row takes neither a line comment nor an output comment; both tools answer
            // with the refusal message there.
            if (lastRow) {
                ShowMessage(31);
            } else {
                EditLineComment(*rung);
            }
            break;
        case 17:
            // Depends on the order of the cell kinds: each kind from the coil to the standalone
            // instruction may carry an output comment.
            if (!lastRow && cell->m_nKind >= kCellCoil && cell->m_nKind <= kCellStandalone) {
                EditOutputComment(*rung);
            } else {
                ShowMessage(31);
            }
            break;
        default:
            break;
        }
    } else if (rung->m_nKind == kRowLineComment && m_nTool != 15 && m_nTool != 17) {
        // An existing comment row opens its own editor with the selection tool too; only the tools
        // for the other comment types are ignored on it.
        EditLineComment(*rung);
    } else if (rung->m_nKind == kRowOutputComment && m_nTool != 15 && m_nTool != 16) {
        EditOutputComment(*rung);
    }
    InvalidateAll();
}

void CLadderViewCore::OnRButtonDown(int32_t x, int32_t y)
{
    if (m_frame.m_bEditEnabled == 0 || m_frame.IsSimulating()) {
        return;
    }
    m_bTypedInput = false;
    m_bLButtonDown = false;
    ClearPlacementMarks();
    // A right press drops the current tool first, so the menu commands run with the selection tool
    // active.
    if (m_nTool != 0) {
        SetTool(0);
        InvalidateAll();
    }
    const LadderHit hit = HitTest(x, y);
    m_nHitRow = hit.row;
    m_nHitColumn = hit.column;
    m_nHitRowKind = hit.kind;
    if (!IsInsideNetwork(x, y)) {
        return;
    }
    if (m_bHasSelection) {
        // With a selection the menu opens only on one of its items, so its commands cannot be
        // called up from a cell outside. Line comment items carry column -1 and output comments
        // the column of their output.
        const bool onSelection = std::any_of(m_selection.begin(), m_selection.end(), [&](const LadderSelectionItem& item) {
            return item.nRow == hit.row && item.nColumn == hit.column;
        });
        if (!onSelection) {
            return;
        }
    }
    const CLadderProgram* unit = GetProgram();
    // During synchronous update the menu offers no undo, redo or row deletion; the paste entry
    // depends on CanPaste alone.
    const bool sync = m_frame.m_pDoc != nullptr && m_frame.m_pDoc->m_bSyncUpdate != 0;
    LadderContextMenu menu;
    menu.undo = !m_undoFiles.empty() && !sync;
    menu.redo = !m_redoFiles.empty() && !sync;
    menu.deleteRow = !sync;
    menu.showAllComments = unit != nullptr && unit->m_bShowAllComments != 0;
    menu.paste = CanPaste();
    ShowContextMenu(menu);
}

void CLadderViewCore::OnMouseMove(int32_t x, int32_t y, bool leftButtonOnly)
{
    if (m_frame.m_bEditEnabled == 0 || m_frame.IsSimulating()) {
        return;
    }
    if (!m_bHasSelection) {
        ToolChanged();
    }
    m_pProgram = GetProgram();
    if (!leftButtonOnly || m_nTool != 0 || m_pProgram == nullptr) {
        return;
    }
    CLadderProgram& unit = *m_pProgram;
    const LadderHit hit = HitTest(x, y);
    // The flag shows that the press began in this view with editing on; a move with the button
    // held from elsewhere selects nothing.
    if (!IsInsideNetwork(x, y) || !m_bLButtonDown || hit.row < 0) {
        return;
    }
    KeepCursorRowVisible();
    KeepCursorColumnVisible();
    auto moveCursor = [&] {
        unit.m_nCursorRow = hit.row;
        unit.m_nCursorColumn = hit.column;
        unit.m_nCursorRowKind = hit.kind;
        InvalidateAll();
    };
    // Marks the complete rung and moves the selection end to its last cell. A rung without cells
    // changes nothing.
    auto markRow = [&](CLadderRung& rung) {
        for (auto& cell : rung.m_cells) {
            cell.m_bSelected = 1;
        }
        if (!rung.m_cells.empty()) {
            m_bHasSelection = true;
            m_nSelEndRow = rung.m_nRow;
            m_nSelEndColumn = rung.m_cells.back().m_nColumn;
        }
    };
    if (m_nSelStartColumn == -1 || m_nSelStartColumn == -2) {
        // Whole rows, from the rail or from a comment row.
        if (hit.row != m_nSelStartRow) {
            // The marks are built anew on each move, so rows the pointer has come back over are
            // released again.
            ClearSelection();
            int32_t start = m_nSelStartRow;
            const CLadderRung* startRung = unit.GetRung(start);
            // With element comments hidden, the line comments belonging to the start row are taken
            // along. From row 6, with an output comment in 5, a line comment in 4 and cells in 3,
            // the start becomes 4.
            if (!unit.m_bShowElementComments && startRung != nullptr && startRung->m_nKind != kRowLineComment) {
                for (int32_t above = start - 1; above >= 0; --above) {
                    const CLadderRung* row = unit.GetRung(above);
                    if (row == nullptr || row->IsCellRung()) {
                        break;
                    }
                    if (row->m_nKind == kRowLineComment) {
                        start = above;
                    }
                }
            }
            // The moved start is stored. It is then a line comment row, so the next move does not
            // search further up.
            m_nSelStartRow = start;
            for (int32_t row = std::min(start, hit.row); row <= std::max(start, hit.row); ++row) {
                CLadderRung* rung = unit.GetRung(row);
                if (rung == nullptr) {
                    break;
                }
                if (rung->IsCellRung()) {
                    markRow(*rung);
                } else if (rung->m_nKind == kRowLineComment) {
                    // A line comment row has no cells to mark, so only the flag and the end row
                    // are set; BuildSelection adds the row itself.
                    m_bHasSelection = true;
                    m_nSelEndRow = row;
                }
            }
            BuildSelection();
            moveCursor();
        } else if (CLadderRung* rung = unit.GetRung(hit.row); rung != nullptr && rung->IsCellRung()) {
            ClearSelection();
            // Back on the start row, the rail column marks just the rail cell if a selection is
            // already on, and any column from 0 up marks the whole row.
            if (m_bHasSelection && hit.column == -1) {
                if (CLadderCell* rail = rung->GetCell(-1)) {
                    rail->m_bSelected = 1;
                }
            } else if (hit.column >= 0) {
                markRow(*rung);
            }
            BuildSelection();
            moveCursor();
        }
        return;
    }
    if (m_nSelStartColumn < 0) {
        return;
    }
    // A rectangle of cells; comparisons and boxes are taken whole.
    if (m_bHasSelection) {
        if (hit.column >= -1) {
            m_nSelEndColumn = hit.column;
        }
        ClearSelection();
        // Measured from the anchor and not from the start row, which is rewritten below with the
        // first cell rung of the range.
        const int32_t low = std::min(m_nAnchorRow, hit.row);
        const int32_t high = std::max(m_nAnchorRow, hit.row);
        int32_t first = -1;
        int32_t last = -1;
        for (int32_t row = low; row <= high; ++row) {
            const CLadderRung* rung = unit.GetRung(row);
            if (rung != nullptr && rung->IsCellRung()) {
                // Narrows the range to its outer cell rungs. From row 3 to a comment in row 6,
                // with cells in 4 and 5, it becomes 3 to 5.
                first = first < 0 ? row : first;
                last = row;
            }
        }
        if (first < 0) {
            return;
        }
        // Over a comment row the stored start and end columns give the width; a hit column below
        // -1 has left the end column as it was, so the rectangle keeps its width.
        const bool onComment = hit.kind != kRowCells;
        const int32_t fromColumn = onComment ? std::min(m_nSelStartColumn, m_nSelEndColumn)
                                             : std::min(m_nAnchorColumn, hit.column);
        const int32_t toColumn = onComment ? std::max(m_nSelStartColumn, m_nSelEndColumn)
                                           : std::max(m_nAnchorColumn, hit.column);
        for (int32_t row = first; row <= last; ++row) {
            CLadderRung* rung = unit.GetRung(row);
            if (rung == nullptr || !rung->IsCellRung()) {
                continue;
            }
            for (int32_t column = fromColumn; column <= toColumn; ++column) {
                if (rung->GetCell(column) == nullptr) {
                    continue;
                }
                // Touching one cell of a comparison or box widens the marks to the whole of it,
                // even past the rectangle. With a run from 3 to 5, column 5 alone marks all three.
                const auto [head, end] = ElementRun(*rung, column);
                for (int32_t c = head; c <= end; ++c) {
                    if (CLadderCell* cell = rung->GetCell(c)) {
                        cell->m_bSelected = 1;
                    }
                }
            }
        }
        m_nSelStartRow = first;
        m_nSelEndRow = last;
        BuildSelection();
    } else if (hit.row != m_nSelStartRow) {
        // Leaving the start row only switches the selection on; the cells are marked from the next
        // move on.
        m_bHasSelection = true;
    } else if (const CLadderRung* rung = unit.GetRung(hit.row); rung != nullptr && rung->IsCellRung()) {
        // On the start row the pointer must leave the start element.
        const auto [head, end] = ElementRun(*rung, m_nSelStartColumn);
        if (hit.column < head || hit.column > end) {
            m_bHasSelection = true;
        }
    }
    moveCursor();
}

// --- Rows and columns -----------------------------------------------------------------

void CLadderViewCore::OnDeleteRow()
{
    m_pProgram = GetProgram();
    if (m_pProgram == nullptr) {
        return;
    }
    CLadderProgram& unit = *m_pProgram;
    CLadderEditScope edit(*this);
    m_nHitRow = unit.m_nCursorRow;
    m_nHitColumn = unit.m_nCursorColumn;
    m_nHitRowKind = unit.m_nCursorRowKind;
    const CLadderRung* rung = unit.GetRung(unit.m_nCursorRow);
    if (rung == nullptr) {
        return;
    }
    if (unit.m_nCursorRow == unit.RungCount() - 1) {
        ShowMessage(31);
        return;
    }
    // A cell rung goes through DeleteRow, a comment row is simply taken out. The rung pointer must
    // not be used after this call, as its row may be gone.
    const int32_t done = rung->IsCellRung() ? unit.DeleteRow(rung->m_nRow) : unit.RemoveRungAt(rung->m_nRow);
    if (done == 0) {
        return;
    }
    unit.PadNarrowRungs();
    if (unit.m_compileRanges.empty()) {
        RequestCompile();
    }
    UpdateScrollSizes(m_sizeTotal);
    InvalidateAll();
}

void CLadderViewCore::OnInsertRow()
{
    m_pProgram = GetProgram();
    if (m_pProgram == nullptr) {
        return;
    }
    CLadderEditScope edit(*this);
    // The selection items hold row numbers, which the insertion would shift, so the selection is
    // dropped before the rung is added.
    CancelSelection();
    m_pProgram->InsertEmptyRung(m_pProgram->m_nCursorRow);
    UpdateScrollSizes(m_sizeTotal);
    InvalidateAll();
}

void CLadderViewCore::OnInsertColumn()
{
    m_pProgram = GetProgram();
    // The cursor row is checked before the scope is opened, so a missing row does not start an
    // edit.
    if (m_pProgram == nullptr || m_pProgram->GetRung(m_pProgram->m_nCursorRow) == nullptr) {
        return;
    }
    CLadderEditScope edit(*this);
    // Selected items are recorded by column and would point to the wrong cells after the shift, so
    // they are dropped first.
    CancelSelection();
    m_pProgram->InsertNetworkColumn(m_pProgram->m_nCursorRow, m_pProgram->m_nCursorColumn);
    m_pProgram->PadNarrowRungs();
    UpdateScrollSizes(m_sizeTotal);
    InvalidateAll();
}

void CLadderViewCore::OnRemoveColumn()
{
    m_pProgram = GetProgram();
    if (m_pProgram == nullptr) {
        return;
    }
    CLadderProgram& unit = *m_pProgram;
    CLadderEditScope edit(*this);
    const CLadderRung* rung = unit.GetRung(m_nHitRow);
    // A rung with fewer than 12 cells is left alone without a message: 12 cells go on, 11 return
    // here.
    if (rung == nullptr || unit.GetRungCellCount(m_nHitRow) < 12) {
        return;
    }
    // Unlike the width test above, the last row and comment rows are refused with a message.
    if (rung->m_nRow == unit.RungCount() - 1 || rung->IsCommentRow()) {
        ShowMessage(31);
        return;
    }
    unit.RemoveColumn(unit.m_nCursorRow, unit.m_nCursorColumn);
    unit.PadNarrowRungs();
    UpdateScrollSizes(m_sizeTotal);
    InvalidateAll();
}

void CLadderViewCore::OnNextProgram() { m_frame.SelectNextProgram(); }
