/*
 * Holds the chart view's selection, geometry, painting, mouse and key handling. Positions are rows
 * and columns counted from 1, and m_sel is the selected one, which need not hold a cell. A move by
 * key or click first compiles the ladder of the cell being left, and stays there if that fails;
 * then SetCurrent shifts the selection, the placement flags are worked out anew and the detail
 * pane is told what to show. Painting lays the chart out first, because the row height, and with
 * it the scroll size, changes with the comment display. The document owns the program and chart,
 * so both are fetched at each use and may be null.
 */
#include "sfc/SfcViewCore.h"

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderRedraw.h"
#include "ladder/LadderViewCore.h"
#include "monitor/MonitorSession.h"
#include "program/ResourceTexts.h"
#include "sfc/SfcChart.h"
#include "sfc/SfcProgram.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Gives an empty string when the resource texts do not exist yet, so callers can draw the result
// without a test.
std::string LoadText(int32_t id)
{
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    return texts != nullptr ? texts->LoadString(id) : std::string();
}

// The kinds whose content is a ladder. CompileCurrentCell compiles just these and NotifyDetailPane
// shows the ladder pane for them; an instruction list block is left out and is passed over when
// the selection moves on.
bool IsLadderCellKind(int32_t kind)
{
    return kind == kSfcInitialStep || kind == kSfcStep || kind == kSfcTransition || kind == kSfcLadderBlock;
}

bool IsOnGrid(int32_t row, int32_t column)
{
    return row >= 1 && row <= kSfcMaxRows && column >= 1 && column <= kSfcMaxColumns;
}

} // namespace

// Tells what may be placed at a position: 0 an initial step, 1 a step, jump or end, 2 a
// transition, branch or merge, -1 nothing. UpdatePlacementFlags turns the number into flags, so
// the two must change together. For example, a block at row 1, column 1 gives -1 throughout rows 1
// to 3, and 0 at row 4, column 1 while that place is empty.
int32_t SfcPlaceContext(const CSfcChart& chart, int32_t row, int32_t column)
{
    const auto isBlock = [&chart](int32_t r, int32_t c) {
        const CSfcCell* cell = chart.GetCell(r, c);
        return cell != nullptr && (cell->m_nKind == kSfcLadderBlock || cell->m_nKind == kSfcIlBlock);
    };
    // A block in column 1 of the row or of the two above it blocks the row.
    const bool blocked = isBlock(row, 1) || isBlock(row - 1, 1) || isBlock(row - 2, 1);
    // The first row takes an initial step in column 1 and nothing elsewhere.
    if (row == 1) {
        return column == 1 && !blocked ? 0 : -1;
    }
    // Row 4 is the first row clear of a block in row 1, so a chart may begin here too. It needs
    // its own case before the general blocked test below.
    if (row == 4) {
        const CSfcCell* here = chart.GetCell(4, 1);
        if (column == 1 && isBlock(1, 1) && here == nullptr) {
            return 0;
        }
        // An initial step already at the start of row 4 keeps the row to itself: its own place
        // still answers 0, the other columns -1.
        if (here != nullptr && here->m_nKind == kSfcInitialStep) {
            return column == 1 ? 0 : -1;
        }
        return blocked ? -1 : 1;
    }
    if (blocked) {
        return -1;
    }
    return IsSfcStepRow(row) ? 1 : 2;
}

CQYPlcViewCore::CQYPlcViewCore(CMainFrameCore& frame) : m_frame(frame)
{
    // The painter gets pointers to the frame and to this view's own value list, so the list must
    // stay the same member for the painter's whole life. SetMonitorValues assigns into it, and the
    // painter sees the new values without being told.
    m_painter.SetFrame(&frame);
    m_painter.SetMonitorValues(&m_monitorValues);
}

CQYPlcViewCore::~CQYPlcViewCore() { DiscardSnapshots(); }

CSfcProgram* CQYPlcViewCore::GetProgram() const
{
    return m_frame.m_pDoc != nullptr ? m_frame.m_pDoc->m_pCurSfc : nullptr;
}

CSfcChart* CQYPlcViewCore::GetChart() const
{
    const CSfcProgram* program = GetProgram();
    return program != nullptr ? program->GetChart() : nullptr;
}

// Returns a copy with the cell looked up again. The pointer in m_sel dates from the last
// SetCurrent, and a cell may have been placed or deleted at the position since.
SfcSelection CQYPlcViewCore::GetSelection() const
{
    SfcSelection sel = m_sel;
    const CSfcChart* chart = GetChart();
    sel.pCell = chart != nullptr ? chart->GetCell(sel.nRow, sel.nColumn) : nullptr;
    sel.bHasCell = sel.pCell != nullptr;
    return sel;
}

bool CQYPlcViewCore::IsEditable() const { return m_frame.m_bEditEnabled != 0; }

// --- geometry ---------------------------------------------------------------------------

int32_t CQYPlcViewCore::CellWidth() const
{
    // Falls back to the default width when there is no chart or its width is not positive, so the
    // result can be divided by in GridPosition, given a positive default.
    const CSfcChart* chart = GetChart();
    return chart != nullptr && chart->m_nCellWidth > 0 ? chart->m_nCellWidth : kSfcCellWidth;
}

int32_t CQYPlcViewCore::RowHeight() const
{
    const CSfcChart* chart = GetChart();
    return chart != nullptr && chart->m_nRowHeight > 0 ? chart->m_nRowHeight : kSfcRowHeight;
}

DrawSize CQYPlcViewCore::TotalSize() const
{
    // The margin is counted twice, once before the grid and once after it.
    return {kSfcMaxColumns * CellWidth() + 2 * kSfcGridLeft, kSfcMaxRows * RowHeight() + 2 * kSfcGridTop};
}

// Neighbouring cells share an edge: column 3 runs from kSfcGridLeft + 2w to kSfcGridLeft + 3w,
// which is also the left of column 4. The position is not checked against the grid.
DrawRect CQYPlcViewCore::CellRect(int32_t row, int32_t column) const
{
    const int32_t w = CellWidth();
    const int32_t h = RowHeight();
    const int32_t left = kSfcGridLeft + (column - 1) * w;
    const int32_t top = kSfcGridTop + (row - 1) * h;
    return {left, top, left + w, top + h};
}

// Turns chart coordinates into a position; on a miss both outputs are -1 and the result is false.
// The outer border lines count as misses.
bool CQYPlcViewCore::GridPosition(int32_t x, int32_t y, int32_t& row, int32_t& column) const
{
    const int32_t w = CellWidth();
    const int32_t h = RowHeight();
    row = column = -1;
    if (x <= kSfcGridLeft || x >= kSfcGridLeft + kSfcMaxColumns * w || y <= kSfcGridTop ||
        y >= kSfcGridTop + kSfcMaxRows * h) {
        return false;
    }
    // Rounds up, so a point on the line between two cells belongs to the left or upper one. With w
    // = 100, offsets 1 to 100 from the grid's left give column 1 and offset 101 gives (101 + 99) /
    // 100 = 2.
    column = (x - kSfcGridLeft + w - 1) / w;
    row = (y - kSfcGridTop + h - 1) / h;
    return true;
}

void CQYPlcViewCore::SetClientSize(int32_t width, int32_t height)
{
    m_nClientWidth = std::max(0, width);
    m_nClientHeight = std::max(0, height);
}

// Holds the position at 0 or above but sets no upper limit; MoveScroll applies that one.
void CQYPlcViewCore::SetScrollPosition(int32_t x, int32_t y)
{
    m_nScrollX = std::max(0, x);
    m_nScrollY = std::max(0, y);
}

DrawRect CQYPlcViewCore::ClientRect() const
{
    return {m_nScrollX, m_nScrollY, m_nScrollX + m_nClientWidth, m_nScrollY + m_nClientHeight};
}

// Limits the target to the chart's end before storing it. With a total width of 1000 and a client
// width of 400, x = 900 becomes 600. When the client is wider than the chart the limit is 0, so
// the chart stays at the left.
void CQYPlcViewCore::MoveScroll(int32_t x, int32_t y)
{
    const DrawSize total = TotalSize();
    SetScrollPosition(std::min(x, std::max(0, total.cx - m_nClientWidth)),
                      std::min(y, std::max(0, total.cy - m_nClientHeight)));
    ScrollPositionChanged();
}

// Runs at each draw, so the new size is remembered and ScrollSizesChanged is called just when it
// differs. The size depends on the chart's row height, so whoever changes that height calls this
// afterwards.
void CQYPlcViewCore::LayoutChart(CSfcChart& chart)
{
    chart.m_ptOrigin[0] = kSfcGridLeft;
    chart.m_ptOrigin[1] = kSfcGridTop;
    const DrawSize total = TotalSize();
    if (!(total == m_total)) {
        m_total = total;
        ScrollSizesChanged(total);
    }
}

// --- painting ---------------------------------------------------------------------------

void CQYPlcViewCore::OnDraw(CDrawContext& dc)
{
    // The order matters: background, grid, area fill, cells, then the cursor on an empty place,
    // each painting over the one before. A program that may not be edited gets the notice instead
    // of its chart.
    CDrawStateGuard guard(dc);
    CSfcChart* chart = GetChart();
    if (chart != nullptr) {
        LayoutChart(*chart);
    }
    const DrawSize total = TotalSize();
    dc.SelectPen(DrawPen::Solid(kDrawBlack, 0));
    dc.SelectBrush(DrawBrush::Solid(kDrawWhite));
    dc.Rectangle({-1, -1, total.cx + 1, total.cy + 1});
    dc.SelectBrush(DrawBrush::Null());
    if (!IsEditable()) {
        DrawLockedNotice(dc);
        return;
    }
    if (chart == nullptr) {
        return;
    }
    DrawGrid(dc, *chart);
    // Area positions without a cell are filled; cells fill themselves.
    for (const SfcAreaCell& place : m_areaSelection) {
        if (chart->GetCell(place.nRow, place.nColumn) == nullptr) {
            const DrawBrush before = dc.SelectBrush(DrawBrush::Solid(kSfcBlue));
            const DrawPen pen = dc.SelectPen(DrawPen::Solid(kDrawBlack, 0));
            dc.Rectangle(CellRect(place.nRow, place.nColumn));
            dc.SelectPen(pen);
            dc.SelectBrush(before);
        }
    }
    const DrawRect clip = dc.GetClipBox();
    const int32_t h = RowHeight();
    for (CSfcRow* row : chart->m_rows) {
        if (row == nullptr || row->m_nRow < 1 || row->m_nRow > kSfcMaxRows) {
            continue;
        }
        // Stored before the clip test, so rows outside the drawn part get a current top as well.
        row->m_nTop = kSfcGridTop + (row->m_nRow - 1) * h;
        // Rows outside the part being drawn are passed over.
        if (row->m_nTop > clip.bottom || row->m_nTop + h + 1 < clip.top) {
            continue;
        }
        for (const auto& cell : row->m_cells) {
            if (cell != nullptr && cell->m_nColumn >= 1 && cell->m_nColumn <= kSfcMaxColumns) {
                DrawCell(dc, *cell);
            }
        }
    }
    // A cell draws its own cursor frame in DrawCellAt, so the view draws one just for an empty
    // position, and none while an area is selected.
    if (m_areaSelection.empty() && chart->GetCell(m_sel.nRow, m_sel.nColumn) == nullptr) {
        const DrawRect r = CellRect(m_sel.nRow, m_sel.nColumn);
        dc.SelectPen(m_penCursor);
        dc.SelectBrush(DrawBrush::Null());
        dc.Rectangle({r.left, r.top, r.right + 1, r.bottom + 1});
    }
    // The request is dropped before scrolling, so a redraw that the scroll brings about does not
    // start another one.
    if (m_bScrollToCursor) {
        m_bScrollToCursor = false;
        const DrawRect r = CellRect(m_sel.nRow, m_sel.nColumn);
        int32_t x = m_nScrollX;
        int32_t y = m_nScrollY;
        if (r.top > m_nClientHeight) {
            y = r.top - m_nClientHeight / 2;
        }
        if (r.left > m_nClientWidth) {
            x = r.left - m_nClientWidth / 2;
        }
        if (x != m_nScrollX || y != m_nScrollY) {
            MoveScroll(x, y);
        }
    }
}

void CQYPlcViewCore::DrawLockedNotice(CDrawContext& dc)
{
    const DrawRect client = ClientRect();
    dc.SetTextColor(kSfcLockedColor);
    dc.SetBkMode(BackgroundMode::Transparent);
    dc.TextOut((client.left + client.right) / 2, (client.top + client.bottom) / 2, LoadText(kStrSfcProgramLocked));
}

void CQYPlcViewCore::DrawGrid(CDrawContext& dc, const CSfcChart& /*chart*/)
{
    const int32_t w = CellWidth();
    const int32_t h = RowHeight();
    char number[16];
    dc.SelectFont(m_font);
    dc.SetTextColor(kDrawBlack);
    for (int32_t n = 1; n <= kSfcMaxColumns; ++n) {
        std::snprintf(number, sizeof number, "%d", n);
        dc.TextOut(kSfcGridLeft + w / 2 + (n - 1) * w, 1, number);
    }
    dc.SelectPen(m_penGrid);
    for (int32_t i = 0; i <= kSfcMaxColumns; ++i) {
        dc.Line(kSfcGridLeft + i * w, kSfcGridTop, kSfcGridLeft + i * w, kSfcGridTop + kSfcMaxRows * h);
    }
    for (int32_t i = 0; i <= kSfcMaxRows; ++i) {
        dc.Line(kSfcGridLeft, kSfcGridTop + i * h, kSfcGridLeft + kSfcMaxColumns * w, kSfcGridTop + i * h);
    }
    // Row numbers outside the clip are skipped, since measuring and drawing each one costs time.
    // The rest are set flush right against the grid by their measured width.
    const DrawRect clip = dc.GetClipBox();
    for (int32_t r = 1; r <= kSfcMaxRows; ++r) {
        const int32_t top = kSfcGridTop + (r - 1) * h;
        if (top > clip.bottom || top + h < clip.top) {
            continue;
        }
        std::snprintf(number, sizeof number, "%d", r);
        const DrawSize extent = dc.GetTextExtent(number);
        dc.TextOut(kSfcGridLeft - 2 - extent.cx, top + (h - extent.cy) / 2, number);
    }
    dc.SelectPen(DrawPen::Solid(kDrawBlack, 0));
}

void CQYPlcViewCore::DrawCell(CDrawContext& dc, CSfcCell& cell)
{
    // A cell not attached to a row is drawn at the selected row, in its own column.
    DrawCellAt(dc, cell, CellRect(cell.m_pRow != nullptr ? cell.m_pRow->m_nRow : m_sel.nRow, cell.m_nColumn), true);
}

// Draws a cell into any given rectangle; with marks false neither the cursor frame nor the area
// highlight appears. One painter serves all the cells, so number and highlight are set before
// DrawKind and reset after it, or they would carry over to the next drawing.
void CQYPlcViewCore::DrawCellAt(CDrawContext& dc, CSfcCell& cell, const DrawRect& r, bool marks)
{
    if (marks && cell.m_bCursor != 0) {
        const DrawPen pen = dc.SelectPen(DrawPen::Solid(kSfcBlue, 0));
        const DrawBrush brush = dc.SelectBrush(DrawBrush::Null());
        dc.Rectangle(r);
        dc.SelectBrush(brush);
        dc.SelectPen(pen);
    }
    m_painter.m_bHighlight = marks && cell.m_bAreaSelected != 0 ? 1 : 0;
    m_painter.m_strNumber = cell.m_strNumber;
    bool error = false;
    switch (cell.m_nKind) {
    case kSfcInitialStep:
    case kSfcStep: {
        const CSfcChart* chart = GetChart();
        // The step's comment is its element's, read afresh at each draw.
        if (chart != nullptr) {
            cell.m_strComment = chart->GetElementComment("S" + cell.m_strNumber);
        }
        m_painter.m_strComment = cell.m_strComment;
        [[fallthrough]];
    }
    case kSfcTransition:
        // This writes the error into the cell itself, so it outlasts the paint; drawing never
        // clears it, while a successful CompileCurrentCell does.
        if (cell.HasOneRungLadder()) {
            cell.m_bError = 1;
        }
        error = cell.m_bError != 0;
        break;
    default: break;
    }
    m_painter.DrawKind(dc, cell.m_nKind, r, error);
    m_painter.m_strNumber.clear();
    m_painter.m_bHighlight = 0;
}

// --- position and selection --------------------------------------------------------------

void CQYPlcViewCore::SetCurrent(CSfcChart& chart, int32_t row, int32_t column)
{
    // Takes the cursor mark off the old cell but does not put one on the new cell; callers do that
    // with SetCursor(1). The position must be on the grid. It is also stored in the chart, from
    // where OnInitialUpdate picks it up when the chart is shown again.
    if (CSfcCell* old = chart.GetCell(m_sel.nRow, m_sel.nColumn)) {
        old->SetCursor(0);
    }
    m_sel.nRow = row;
    m_sel.nColumn = column;
    m_sel.pCell = chart.GetCell(row, column);
    m_sel.bHasCell = m_sel.pCell != nullptr;
    chart.m_nCurRow = row;
    chart.m_nCurColumn = column;
}

void CQYPlcViewCore::OnInitialUpdate()
{
    FollowProgram();
    CSfcChart* chart = GetChart();
    m_areaSelection.clear();
    m_bDragging = m_bButtonDown = false;
    if (chart == nullptr) {
        m_sel = {};
        NotifyDetailPane();
        InvalidateAll();
        return;
    }
    LayoutChart(*chart);
    // Row and column are judged as a pair: a stored row 0 with column 5 gives row 1, column 1, not
    // row 1, column 5.
    const int32_t row = IsOnGrid(chart->m_nCurRow, chart->m_nCurColumn) ? chart->m_nCurRow : 1;
    const int32_t column = IsOnGrid(chart->m_nCurRow, chart->m_nCurColumn) ? chart->m_nCurColumn : 1;
    // Cleared first, so that SetCurrent does not use the former chart's position to find the cell
    // to unmark in this one.
    m_sel = {};
    SetCurrent(*chart, row, column);
    if (m_sel.pCell != nullptr) {
        m_sel.pCell->SetCursor(1);
    }
    const CSfcProgram* program = GetProgram();
    SetShowComments(program != nullptr && program->m_bShowComments != 0);
    UpdatePlacementFlags();
    NotifyDetailPane();
    InvalidateAll();
}

// Moves the selection to the place under the point. A miss leaves it unchanged. Marking the cell
// and telling the detail pane are left to the caller.
bool CQYPlcViewCore::HitTest(int32_t x, int32_t y)
{
    CSfcChart* chart = GetChart();
    int32_t row = 0;
    int32_t column = 0;
    if (chart == nullptr || !GridPosition(x, y, row, column)) {
        return false;
    }
    SetCurrent(*chart, row, column);
    InvalidateAll();
    return true;
}

// Moves without compiling the cell being left, which lets a failed compile show its error cell. It
// does not refresh the placement flags or scroll; SelectCell adds both.
void CQYPlcViewCore::SelectPosition(int32_t row, int32_t column)
{
    CSfcChart* chart = GetChart();
    if (chart == nullptr || !IsOnGrid(row, column)) {
        return;
    }
    SetCurrent(*chart, row, column);
    if (m_sel.pCell != nullptr) {
        m_sel.pCell->SetCursor(1);
    }
    NotifyDetailPane();
}

void CQYPlcViewCore::SelectCell(int32_t row, int32_t column)
{
    // The compile comes before the range test, so an arrow key at the grid's edge still compiles
    // the current cell. If it fails, the selection stays on that cell.
    if (!CompileBeforeMove() || !IsOnGrid(row, column)) {
        return;
    }
    SelectPosition(row, column);
    UpdatePlacementFlags();
    m_bScrollToCursor = true;
    EnsureCursorVisible();
    InvalidateAll();
}

bool CQYPlcViewCore::CompileBeforeMove()
{
    if (CompileCurrentCell()) {
        return true;
    }
    ActivatePane(kSfcFocusDetail);
    ShowCellLadderError();
    return false;
}

void CQYPlcViewCore::ShowCellLadderError() { ShowSfcError(kSfcErrorCellLadder); }

void CQYPlcViewCore::UpdatePlacementFlags()
{
    // All flags go down first, and the context then raises one group at most. The F5 key relies on
    // this to find a single meaning for a position.
    m_bCanInitialStep = m_bCanStep = m_bCanJump = m_bCanEnd = m_bCanTransition = false;
    m_bCanSelBranch = m_bCanSelMerge = m_bCanParBranch = m_bCanParMerge = false;
    const CSfcChart* chart = GetChart();
    if (chart == nullptr) {
        return;
    }
    switch (SfcPlaceContext(*chart, m_sel.nRow, m_sel.nColumn)) {
    case 0: m_bCanInitialStep = true; break;
    case 1: m_bCanStep = m_bCanJump = m_bCanEnd = true; break;
    case 2: m_bCanTransition = m_bCanSelBranch = m_bCanSelMerge = m_bCanParBranch = m_bCanParMerge = true; break;
    default: break;
    }
}

void CQYPlcViewCore::NotifyDetailPane()
{
    // A locked program shows its cells' ladder and lines no more than its
    // chart; the lock may be judged after the window opened.
    const bool hidden = !IsEditable() || m_frame.IsProgramLocked(m_frame.m_nCurProgram);
    const CSfcChart* chart = hidden ? nullptr : GetChart();
    const CSfcCell* cell = chart != nullptr ? chart->GetCell(m_sel.nRow, m_sel.nColumn) : nullptr;
    if (cell != nullptr && IsLadderCellKind(cell->m_nKind)) {
        // The record lives just for this call, so ShowDetailPane must copy what it wants to keep.
        // A number too long for the field is cut, and the field's last byte is not written here.
        SfcPaneRecord record;
        record.nKind = cell->m_nKind;
        const std::size_t length = std::min(cell->m_strNumber.size(), sizeof(record.szNumber) - 1);
        std::memcpy(record.szNumber, cell->m_strNumber.data(), length);
        ShowDetailPane(kSfcPaneLadder, &record);
    } else if (cell != nullptr && cell->m_nKind == kSfcIlBlock) {
        ShowDetailPane(kSfcPaneIl, nullptr);
    } else {
        ShowDetailPane(kSfcPaneEmpty, nullptr);
    }
    // The elements to monitor are gathered again because the pane may now show another cell's
    // content.
    if (m_frame.IsMonitoring()) {
        CollectMonitorElementsAgain();
    }
}

// Compiles the selected cell's ladder and returns false just when that or its redraw fails. An
// empty place, a cell without a ladder or a missing ladder program counts as success, so the
// selection can leave it.
bool CQYPlcViewCore::CompileCurrentCell()
{
    CSfcChart* chart = GetChart();
    CSfcCell* cell = chart != nullptr ? chart->GetCell(m_sel.nRow, m_sel.nColumn) : nullptr;
    if (cell == nullptr || !IsLadderCellKind(cell->m_nKind)) {
        g_bResetLadderTool = 1;
        return true;
    }
    if (CLadderViewCore* pane = DetailLadderView()) {
        pane->CancelSelection();
    }
    CLadderProgram* ladder = m_frame.m_pDoc != nullptr ? m_frame.m_pDoc->GetCurrentLadderProgram() : nullptr;
    if (ladder == nullptr) {
        cell->m_bError = 0;
        g_bResetLadderTool = 1;
        return true;
    }
    // The three display settings are saved here and put back after the compile and redraw, on
    // failure too, so neither step can change what the user sees.
    const int32_t shown[3] = {ladder->m_bShowElementComments, ladder->m_bShowLineComments,
                              ladder->m_bShowOutputComments};
    bool ok = ladder->Compile() != 0;
    // A transition's list has to end with TRAN, so one is added when the last line is something
    // else. It is added before the redraw, which works from the lines. The test for an empty list
    // guards the back() calls.
    if (ok && cell->m_nKind == kSfcTransition && !ladder->m_lines.empty() && ladder->m_lines.back().text != "TRAN") {
        IlLine tran;
        tran.steps = 1;
        tran.kind = kIlInstruction;
        tran.text = "TRAN";
        tran.error = ladder->m_lines.back().error;
        ladder->m_lines.push_back(tran);
    }
    if (ok) {
        CIlToLadderConverter* converter = m_frame.m_pDoc->GetIlToLadderConverter();
        // Without a converter there is nothing to redraw with, and the result of the compile
        // stands.
        ok = converter == nullptr || RedrawLadderFromLines(*ladder, *converter);
    }
    ladder->m_bShowElementComments = shown[0];
    ladder->m_bShowLineComments = shown[1];
    ladder->m_bShowOutputComments = shown[2];
    cell->m_bError = ok ? 0 : 1;
    if (ok) {
        g_bResetLadderTool = 1;
    }
    return ok;
}

void CQYPlcViewCore::SetShowComments(bool show)
{
    m_bScrollToCursor = true;
    m_bShowComments = show;
    if (CSfcChart* chart = GetChart()) {
        // With comments shown a row is as high as a cell is wide, which leaves room for the text.
        // The layout follows at once because the chart's total height has changed.
        chart->m_nRowHeight = show ? chart->m_nCellWidth : kSfcRowHeight;
        LayoutChart(*chart);
    }
    m_painter.m_bShowComments = show ? 1 : 0;
    InvalidateAll();
}

void CQYPlcViewCore::EnsureCursorVisible()
{
    const int32_t w = CellWidth();
    const int32_t h = RowHeight();
    const DrawRect client = ClientRect();
    int32_t x = m_nScrollX;
    int32_t y = m_nScrollY;
    // These edges lie one cell beyond the cursor's, so scrolling starts while the cursor is in the
    // last visible cell, before it leaves the client.
    const int32_t right = kSfcGridLeft + (m_sel.nColumn + 1) * w;
    const int32_t bottom = kSfcGridTop + (m_sel.nRow + 1) * h;
    if (right > client.right) {
        x = right - 2 * w;
    }
    if (bottom > client.bottom) {
        y = bottom - h;
    }
    // A move up or left out of the client brings the cursor's cell back.
    const DrawRect cursor = CellRect(m_sel.nRow, m_sel.nColumn);
    // Applied after a scroll right or down as well, so the result never passes the cursor's cell.
    // For column 5 with w = 100, x ends at 400 at most, which puts the cell one left margin in
    // from the client's edge.
    x = std::min(x, cursor.left - kSfcGridLeft);
    y = std::min(y, cursor.top - kSfcGridTop);
    if (x != m_nScrollX || y != m_nScrollY) {
        MoveScroll(x, y);
    }
}

void CQYPlcViewCore::ClearAreaSelection()
{
    const CSfcChart* chart = GetChart();
    // Cells are looked up by position and not through the stored pointers, which may be out of
    // date if the chart changed after the area was selected.
    for (const SfcAreaCell& place : m_areaSelection) {
        if (CSfcCell* cell = chart != nullptr ? chart->GetCell(place.nRow, place.nColumn) : nullptr) {
            cell->m_bAreaSelected = 0;
        }
    }
    m_areaSelection.clear();
    m_bDragging = false;
}

void CQYPlcViewCore::RebuildAreaSelection()
{
    // ClearAreaSelection also ends the drag, so the flag is carried across it; otherwise the next
    // mouse move would be taken for the start of a new drag.
    const bool dragging = m_bDragging;
    ClearAreaSelection();
    m_bDragging = dragging;
    const CSfcChart* chart = GetChart();
    if (chart == nullptr) {
        return;
    }
    // The drag may run in any direction. An anchor at row 5, column 3 with the pointer at row 3,
    // column 4 gives rows 3 to 5 and columns 3 to 4, six entries with empty places included.
    const auto [top, bottom] = std::minmax(m_nAnchorRow, m_nDragRow);
    const auto [left, right] = std::minmax(m_nAnchorColumn, m_nDragColumn);
    for (int32_t row = top; row <= bottom; ++row) {
        for (int32_t column = left; column <= right; ++column) {
            SfcAreaCell place;
            place.nRow = row;
            place.nColumn = column;
            place.pCell = chart->GetCell(row, column);
            place.bHasCell = place.pCell != nullptr;
            if (place.pCell != nullptr) {
                place.pCell->m_bAreaSelected = 1;
            }
            m_areaSelection.push_back(place);
        }
    }
}

// --- mouse and keys ---------------------------------------------------------------------------

void CQYPlcViewCore::OnLButtonDown(int32_t x, int32_t y)
{
    // The cell being left is compiled before anything changes, so a failure keeps both the
    // selection and the area.
    if (!IsEditable() || !CompileBeforeMove()) {
        return;
    }
    m_frame.SetStatusText(6, LoadText(kStrSfcOverwriteMode));
    if (m_bDragging || !m_areaSelection.empty()) {
        ClearAreaSelection();
    }
    m_bButtonDown = true;
    GridPosition(x, y, m_nClickRow, m_nClickColumn);
    if (HitTest(x, y)) {
        if (m_sel.pCell != nullptr) {
            m_sel.pCell->SetCursor(1);
        }
    }
    // Taken from the selection and not from the point, so after a click outside the grid a drag
    // starts from the cell still selected.
    m_nAnchorRow = m_nDragRow = m_sel.nRow;
    m_nAnchorColumn = m_nDragColumn = m_sel.nColumn;
    UpdatePlacementFlags();
    NotifyDetailPane();
    InvalidateAll();
}

void CQYPlcViewCore::OnMouseMove(int32_t x, int32_t y)
{
    int32_t row = 0;
    int32_t column = 0;
    if (!m_bButtonDown || !GridPosition(x, y, row, column)) {
        return;
    }
    // A drag begins once the pointer leaves the anchor's cell. After that, coming back to it gives
    // an area of that one cell.
    if (!m_bDragging && row == m_nAnchorRow && column == m_nAnchorColumn) {
        return;
    }
    m_bDragging = true;
    // Moves within the same cell change nothing, so the area is not rebuilt or redrawn for them.
    if (row == m_nDragRow && column == m_nDragColumn && !m_areaSelection.empty()) {
        return;
    }
    m_nDragRow = row;
    m_nDragColumn = column;
    RebuildAreaSelection();
    InvalidateAll();
}

void CQYPlcViewCore::OnLButtonUp() { m_bButtonDown = false; }

void CQYPlcViewCore::OnLButtonDblClk()
{
    if (!IsEditable() || m_frame.IsMonitoring() || m_frame.IsSimulating()) {
        return;
    }
    OpenSymbolDialog(-1);
}

void CQYPlcViewCore::OnKeyDown(SfcKey key)
{
    if (!IsEditable()) {
        return;
    }
    const bool monitoring = m_frame.IsMonitoring();
    // Places a symbol and steps down one row, unless already on the last. SelectCell compiles the
    // cell just placed first, so the selection stays there if its ladder fails.
    const auto placeThenDown = [this](int32_t command) {
        RunCommand(command);
        if (m_sel.nRow < kSfcMaxRows) {
            SelectCell(m_sel.nRow + 1, m_sel.nColumn);
        }
    };
    switch (key) {
    case SfcKey::Left: SelectCell(m_sel.nRow, m_sel.nColumn - 1); break;
    case SfcKey::Up: SelectCell(m_sel.nRow - 1, m_sel.nColumn); break;
    case SfcKey::Right: SelectCell(m_sel.nRow, m_sel.nColumn + 1); break;
    case SfcKey::Down: SelectCell(m_sel.nRow + 1, m_sel.nColumn); break;
    case SfcKey::F5:
        if (!monitoring) {
            if (m_bCanInitialStep) {
                placeThenDown(kCmdSfcInitialStep);
            } else if (m_bCanStep) {
                placeThenDown(kCmdSfcStep);
            } else if (m_bCanTransition) {
                placeThenDown(kCmdSfcTransition);
            }
        }
        break;
    case SfcKey::F6:
        if (!monitoring) {
            placeThenDown(kCmdSfcVertical);
        }
        break;
    case SfcKey::F7:
        if (!monitoring && m_bCanSelBranch) {
            RunCommand(kCmdSfcSelBranch);
        }
        break;
    case SfcKey::F8:
        if (!monitoring && m_bCanSelMerge) {
            RunCommand(kCmdSfcSelMerge);
        }
        break;
    case SfcKey::F9:
        if (!monitoring && m_bCanParBranch) {
            RunCommand(kCmdSfcParBranch);
        }
        break;
    case SfcKey::Delete: RunCommand(kCmdSfcDelete); break;
    case SfcKey::Other: break;
    }
}

void CQYPlcViewCore::OnNextProgram() { m_frame.SelectNextProgram(); }

// --- monitoring -------------------------------------------------------------------------------

void CQYPlcViewCore::SetMonitorValues(MonitorValueList values)
{
    m_monitorValues = std::move(values);
    InvalidateAll();
}

void CQYPlcViewCore::CollectStepElements(std::vector<std::string>& elements) const
{
    const CSfcChart* chart = GetChart();
    if (chart == nullptr) {
        return;
    }
    // Adds to whatever the list already holds. Each step gives the element "S" and its number, so
    // number 20 gives "S20", and a number used twice is entered once.
    for (const CSfcRow* row : chart->m_rows) {
        for (const auto& cell : row->m_cells) {
            if (cell->m_nKind == kSfcInitialStep || cell->m_nKind == kSfcStep) {
                InsertSortedUnique(elements, "S" + cell->m_strNumber);
            }
        }
    }
}
