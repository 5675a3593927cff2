// The ladder view's geometry: zoom and font, scroll sizes, the row layout,
// the hit test and scrolling to the cursor.

#include "ladder/LadderViewCore.h"

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "ladder/LadderGeometry.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderRung.h"
#include "platform/CodePage.h"
#include "program/ResourceTexts.h"

#include <algorithm>

namespace {

// A comment line breaks once it holds 110 columns.
constexpr int32_t kWrapColumns = 109;

// The range test relies on the kinds from kCellCompareHead to kCellCompareSecond being consecutive
// values, with no other kind between them; the box test below relies on the same.
bool IsCompareCell(int32_t kind) { return kind >= kCellCompareHead && kind <= kCellCompareSecond; }
bool IsBoxCell(int32_t kind) { return kind >= kCellBoxHead && kind <= kCellBoxLast; }

} // namespace

CLadderViewCore::CLadderViewCore(CMainFrameCore& frame) : m_frame(frame)
{
    m_painter.SetFrame(&frame);
    ApplyZoom();
    if (const CResourceTexts* texts = CResourceTexts::GetInstance()) {
        m_frame.SetStatusText(6, texts->LoadString(kStrOverwriteMode));
    }
    // The flag is static, so just the first view built in the process removes orphans. It is set
    // before the call, so an exception there does not lead to a second try.
    static bool orphansRemoved = false;
    if (!orphansRemoved) {
        orphansRemoved = true;
        RemoveOrphanSnapshots();
    }
}

CLadderViewCore::~CLadderViewCore()
{
    DiscardSnapshots(true);
    DiscardSnapshots(false);
}

void CLadderViewCore::MarkModified() { m_frame.SetModified(); }

// Asked of the document on each call, so it follows a change of the current unit. m_pProgram is a
// copy of this answer, taken when a layout or scroll call starts, and can be older.
CLadderProgram* CLadderViewCore::GetProgram() const
{
    return m_frame.m_pDoc != nullptr ? m_frame.m_pDoc->GetCurrentLadderProgram() : nullptr;
}

CCommentStore* CLadderViewCore::GetCommentStore() const
{
    return m_frame.m_pDoc != nullptr ? m_frame.m_pDoc->GetCommentStore() : nullptr;
}

// --- Zoom and font -------------------------------------------------------------

void CLadderViewCore::ApplyZoom()
{
    m_nCellWidth = LadderCellWidth();
    m_nRailWidth = LadderRailWidth();
    RecreateFont(400);
}

void CLadderViewCore::RecreateFont(int32_t weight)
{
    m_font = LadderViewFont(weight, m_nScreenDpiY);
    // The painter keeps a pointer to m_font, so the member must stay at one address; assigning a
    // new font to it changes what the painter draws with.
    m_painter.m_pFont = &m_font;
    m_painter.m_nCommentWeight = weight;
}

void CLadderViewCore::OnZoomIn()
{
    ZoomLadderIn();
    ApplyZoom();
    InvalidateAll();
}

void CLadderViewCore::OnZoomOut()
{
    ZoomLadderOut();
    ApplyZoom();
    InvalidateAll();
}

// --- Scroll area ---------------------------------------------------------------

DrawRect CLadderViewCore::ClientRect() const
{
    return {m_nScrollX, m_nScrollY, m_nScrollX + m_nClientWidth, m_nScrollY + m_nClientHeight};
}

void CLadderViewCore::SetClientSize(int32_t width, int32_t height)
{
    m_nClientWidth = std::max(0, width);
    m_nClientHeight = std::max(0, height);
}

// Takes over what the window reports, so it neither clamps to the scroll area nor calls
// ScrollPositionChanged. The view's own moves go through MoveScroll, which does both.
void CLadderViewCore::SetScrollPosition(int32_t x, int32_t y)
{
    m_nScrollX = std::max(0, x);
    m_nScrollY = std::max(0, y);
}

// Clamps to m_sizeTotal less the client size, so that size must be current before the call: with a
// total height of 1000 and a client height of 400, a y of 750 becomes 600. An area smaller than
// the window gives 0. The window hears of it only when the position really changes.
void CLadderViewCore::MoveScroll(int32_t x, int32_t y)
{
    const int32_t maxX = std::max(0, m_sizeTotal.cx - m_nClientWidth);
    const int32_t maxY = std::max(0, m_sizeTotal.cy - m_nClientHeight);
    const int32_t newX = std::clamp(x, 0, std::max(maxX, 0));
    const int32_t newY = std::clamp(y, 0, std::max(maxY, 0));
    if (newX != m_nScrollX || newY != m_nScrollY) {
        m_nScrollX = newX;
        m_nScrollY = newY;
        ScrollPositionChanged();
    }
}

int32_t CLadderViewCore::RowHeight() const
{
    const CLadderProgram* unit = m_pProgram != nullptr ? m_pProgram : GetProgram();
    const int32_t factor = unit != nullptr && unit->m_bShowElementComments ? 2 : 1;
    return LadderLayoutRowHeight() * factor;
}

int32_t CLadderViewCore::WidestRungWidth()
{
    CLadderProgram* unit = GetProgram();
    const int32_t widest = unit != nullptr ? unit->MeasureRungWidths() : 0;
    // The 3.3 extra cells leave room for the rails and a margin: 10 columns of width 73 give 13.3
    // x 73, cut to 970.
    return widest < 1 ? 0 : static_cast<int32_t>((widest + 3.3) * LadderCellWidth());
}

// Reads the last rung's top, so LayoutRows should run first. Without a unit or a measurable rung,
// total keeps its former value and the window is not told.
void CLadderViewCore::UpdateScrollSizes(DrawSize& total)
{
    CLadderProgram* unit = GetProgram();
    const int32_t rungsWidth = WidestRungWidth();
    if (unit == nullptr || rungsWidth == 0) {
        return;
    }
    const int32_t cell = LadderCellWidth();
    const int32_t rowHeight = LadderCellRowHeight();
    const int32_t factor = unit->m_bShowElementComments ? 2 : 1;
    const int32_t rows = unit->RungCount();
    // At least 50 rows are counted; from 50 rungs on, one window of rows is added. With 60 rungs,
    // a client height of 500 and a row height of 50, that makes 70.
    m_nRows = rows >= 50 ? rows + m_nClientHeight / std::max(1, rowHeight) : 50;
    // The rows are laid out a little higher than the area counts them (and
    // comment rows by their lines): the area reaches one window below the
    // last laid-out row, so every row can be scrolled to.
    const int64_t counted = int64_t{m_nRows} * rowHeight * factor;
    // A hidden last row has top -1 and gives 0 here, which leaves the counted height to decide.
    // The sums are 64-bit and capped at INT32_MAX below, so a huge unit cannot wrap to a negative
    // height.
    const int64_t laidOut = !unit->m_rungs.empty() && unit->m_rungs.back()->m_nTop >= 0
                                ? int64_t{GetTotalHeight()} + m_nClientHeight
                                : 0;
    const DrawSize size{std::max(m_nClientWidth, rungsWidth),
                        static_cast<int32_t>(std::min<int64_t>(std::max(counted, laidOut), INT32_MAX))};
    // Compared before total is overwritten. The window gets the sizes on each call, but a repaint
    // is asked for only when they differ.
    const bool changed = size != total;
    total = size;
    ScrollSizesChanged(total, DrawSize{cell, 10 * cell});
    if (changed) {
        InvalidateAll();
    }
}

// --- Row layout ------------------------------------------------------------------

std::string CLadderViewCore::WrapComment(const std::string& text, int32_t* lines)
{
    std::string wrapped = text;
    std::size_t i = 0;
    int32_t column = 0;
    int32_t count = 1;
    while (i + 1 < wrapped.size()) {
        // Tested before the width, so a full line that already ends in CR LF gets no second break.
        // A CR LF at the very end of the text still counts a further, empty line.
        if (wrapped[i] == '\r' && wrapped[i + 1] == '\n') {
            i += 2;
            column = 0;
            ++count;
        } else if (column > kWrapColumns) {
            // The index stays on the inserted CR, so the next pass takes the break like a typed
            // one, resetting the column and counting the line once. 112 single-byte characters
            // break before index 110 and make 2 lines.
            wrapped.insert(i, "\r\n");
            ++column;
        } else if (platform::IsDbcsLeadByte(static_cast<unsigned char>(wrapped[i]))) {
            // Both bytes are passed in one step, so no break can fall between them. A character
            // starting at column 109 therefore brings its line to 111 columns.
            i += 2;
            column += 2;
        } else {
            ++i;
            ++column;
        }
    }
    if (lines != nullptr) {
        *lines = count;
    }
    return wrapped;
}

int32_t CLadderViewCore::CountCommentLines(const std::string& text)
{
    int32_t lines = 1;
    WrapComment(text, &lines);
    return lines;
}

// LayoutRows calls this from the top row down, so a run of hidden rows passes the cursor along:
// with rows 3 and 4 hidden, a cursor on 3 goes to 4, then to 5. Needs m_pProgram set.
void CLadderViewCore::MoveCursorOffHiddenRow(int32_t row)
{
    CLadderProgram& unit = *m_pProgram;
    if (unit.m_nCursorRow != row) {
        return;
    }
    unit.m_nCursorRow = row + 1;
    const CLadderRung* next = unit.GetRung(row + 1);
    // With no row below, the cursor stands one past the last rung and keeps its column.
    if (next == nullptr) {
        unit.m_nCursorRowKind = kRowCells;
    } else if (next->IsCommentRow()) {
        unit.m_nCursorColumn = -2;
        unit.m_nCursorRowKind = next->m_nKind;
    } else {
        unit.m_nCursorColumn = 0;
        unit.m_nCursorRowKind = kRowCells;
    }
}

// Gives each shown row its top by adding up the heights above it, and each hidden row -1, the mark
// that RowFromY and the scroll methods test for. With a cell row of 50, a cell row, a hidden
// comment and a cell row get 0, -1 and 50. The cursor is moved off hidden rows on the way.
void CLadderViewCore::LayoutRows(bool showElementComments, bool showLineComments, bool showOutputComments)
{
    m_pProgram = GetProgram();
    if (m_pProgram == nullptr) {
        return;
    }
    const int32_t cellRow = LadderLayoutRowHeight() * (showElementComments ? 2 : 1);
    auto shown = [&](const CLadderRung& rung) {
        return rung.IsCellRung() || (rung.m_nKind == kRowLineComment && showLineComments) ||
               (rung.m_nKind == kRowOutputComment && showOutputComments);
    };
    int32_t top = 0;
    bool first = true;
    for (const auto& rung : m_pProgram->m_rungs) {
        if (!shown(*rung)) {
            rung->m_nTop = -1;
            MoveCursorOffHiddenRow(rung->m_nRow);
            continue;
        }
        rung->m_nTop = first ? 0 : top;
        first = false;
        // A line comment is as high as its wrapped text, so the line count must come from the same
        // wrapping as the drawn text. An output comment takes one line.
        top = rung->m_nTop + (rung->IsCellRung()                     ? cellRow
                              : rung->m_nKind == kRowLineComment     ? LadderCommentRowHeight(CountCommentLines(rung->m_strLineComment))
                                                                     : LadderCommentRowHeight(1));
    }
    if (m_nPageTop != 0) {
        for (const auto& rung : m_pProgram->m_rungs) {
            if (rung->m_nTop >= 0) {
                // Rows above the page top are held at 0, because a negative top would mark them
                // hidden. With a page top of 400, a row at 450 goes to 50 and one at 100 to 0.
                rung->m_nTop = std::max(0, rung->m_nTop - m_nPageTop);
            }
        }
    }
}

// --- Hit test ------------------------------------------------------------------------

int32_t CLadderViewCore::GetTotalHeight() const
{
    const CLadderProgram* unit = GetProgram();
    if (unit == nullptr || unit->m_rungs.empty()) {
        return -1;
    }
    // Depends on the tops of the latest LayoutRows. The last rung is counted as one cell row
    // whatever its kind.
    return unit->m_rungs.back()->m_nTop + RowHeight();
}

// Both edges of a row count as inside and the upper row is tested first, so a shared edge belongs
// to the row above: with tops 0 and 50, y 50 is row 0 and y 51 is row 1. ScrollToCursor depends on
// this.
int32_t CLadderViewCore::RowFromY(int32_t y) const
{
    const CLadderProgram* unit = GetProgram();
    const int32_t total = GetTotalHeight();
    if (unit == nullptr || y < 0 || total < 0 || y > total) {
        return -1;
    }
    const int32_t count = unit->RungCount();
    for (int32_t row = 0; row < count; ++row) {
        const int32_t top = unit->m_rungs[static_cast<std::size_t>(row)]->m_nTop;
        if (top < 0) {
            continue;
        }
        int32_t nextTop = -1;
        // Looks past hidden rows for the next shown top, so a row's span ends where the next
        // visible one starts.
        for (int32_t below = row + 1; below < count && nextTop < 0; ++below) {
            nextTop = unit->m_rungs[static_cast<std::size_t>(below)]->m_nTop;
        }
        // With no shown row below, this row takes everything down to the total height checked
        // above.
        if (row == count - 1 || nextTop < 0) {
            if (y >= top) {
                return row;
            }
        } else if (top <= y && y <= nextTop) {
            return row;
        }
    }
    return -1;
}

int32_t CLadderViewCore::ColumnFromPoint(int32_t x, int32_t y) const
{
    const CLadderProgram* unit = GetProgram();
    if (unit == nullptr || unit->m_rungs.empty() || x < 0 || y < 0) {
        return -3;
    }
    const int32_t row = RowFromY(y);
    const CLadderRung* rung = unit->GetRung(row);
    if (rung == nullptr || rung->m_cells.empty()) {
        return -3;
    }
    const int32_t cell = LadderCellWidth();
    if (x > (rung->CellCount() - 2 + 2.3) * cell) {
        return -3;
    }
    // The rail is 1.3 cells wide. With a cell of 73 it ends at 94, so x 94 gives -1, x 95 gives
    // column 0 and x 200 gives (200 - 94) / 73 = 1.
    const int32_t rail = static_cast<int32_t>(cell * 1.3);
    if (x <= rail) {
        return -1;
    }
    return y > 0 ? (x - rail) / cell : -3;
}

LadderHit CLadderViewCore::HitTest(int32_t x, int32_t y) const
{
    LadderHit hit;
    const CLadderProgram* unit = GetProgram();
    if (unit == nullptr || unit->m_rungs.empty()) {
        return hit;
    }
    hit.row = RowFromY(y);
    const CLadderRung* rung = unit->GetRung(hit.row);
    if (rung == nullptr) {
        hit.row = -1;
        return hit;
    }
    hit.kind = rung->m_nKind;
    // A comment row gives -2 at any x, so a caller that cares how far right the point lies must
    // test x itself, as IsInsideNetwork does.
    hit.column = rung->IsCommentRow() ? -2 : ColumnFromPoint(x, y);
    return hit;
}

bool CLadderViewCore::IsInsideNetwork(int32_t x, int32_t y) const
{
    CLadderProgram* unit = GetProgram();
    const LadderHit hit = HitTest(x, y);
    // Only -3 is refused here; the rail (-1) and comment rows (-2) can lie inside a network.
    if (unit == nullptr || hit.row < 0 || hit.column < -2) {
        return false;
    }
    const int32_t network = unit->FindNetworkIndex(hit.row);
    if (network < 0) {
        return false;
    }
    const int32_t width = unit->GetNetworkWidth(network);
    if (width < -1) {
        return false;
    }
    if (hit.kind == kRowCells) {
        return hit.column <= width;
    }
    // A comment row has no column to compare, so x is held against the right edge of the network's
    // last column: width 9 and a cell of 73 give 11.3 x 73, about 824. A width of -1 leaves just
    // the rail.
    return x <= (width + 2.3) * LadderCellWidth();
}

// --- Scrolling to the cursor ------------------------------------------------------------

void CLadderViewCore::ScrollToCursor()
{
    m_pProgram = GetProgram();
    if (m_pProgram == nullptr) {
        return;
    }
    CLadderProgram& unit = *m_pProgram;
    // The order matters: the layout sets the tops that the scroll sizes and RowFromY read and may
    // move the cursor off a hidden row, and MoveScroll clamps to the new total. The cursor's rung
    // is therefore fetched only afterwards.
    LayoutRows(unit.m_bShowElementComments != 0, unit.m_bShowLineComments != 0, unit.m_bShowOutputComments != 0);
    UpdateScrollSizes(m_sizeTotal);
    const CLadderRung* cursor = unit.GetRung(unit.m_nCursorRow);
    if (cursor == nullptr) {
        return;
    }
    const int32_t a = unit.m_nCursorRow;
    // b is the first row in view and c the last; c is -1 when the window reaches below the rows.
    const int32_t b = RowFromY(m_nScrollY);
    const int32_t c = RowFromY(m_nScrollY + m_nClientHeight);
    const int32_t cursorTop = std::max(0, cursor->m_nTop);
    int32_t y = m_nScrollY;
    // The cursor on the last row in view comes up a row, unless that row is
    // also the first in view (a view not yet sized): it would go out of view.
    if (c >= 0 && a == c && a != b) {
        y = m_nScrollY + RowHeight();
    } else if ((c >= 0 && a > c) || (b >= 0 && a <= b) || b < 0) {
        // Puts the cursor row at the top edge. RowFromY then names the row above it as first in
        // view, so a repeated call does not scroll again; that is why a <= b can include b itself.
        y = cursorTop;
    }
    const double zoom = g_fLadderZoom;
    const int32_t column = unit.m_nCursorColumn;
    int32_t x = m_nScrollX;
    if (column == -1) {
        x = 0;
    } else if (column >= 0) {
        // The right edge of the cursor's column, the 94.9 being the rail: column 2 at zoom 1 gives
        // 313. It scrolls when this edge is past the window or the column's left edge is at or
        // before the scroll position. The new x then leaves the column about one rail width in
        // from the left.
        const int32_t right = static_cast<int32_t>((73.0 * column + 73.0) * zoom + 94.9 * zoom);
        if (right > m_nScrollX + m_nClientWidth || m_nScrollX >= right - 73.0 * zoom) {
            x = column * LadderCellWidth();
        }
    }
    MoveScroll(x, y);
}

// Nudges the view by one row's height when the cursor row is cut by an edge, using the tops as
// they stand. A row wholly out of view is not brought in; ScrollToCursor does that.
void CLadderViewCore::KeepCursorRowVisible()
{
    m_pProgram = GetProgram();
    const CLadderRung* rung = m_pProgram != nullptr ? m_pProgram->GetRung(m_pProgram->m_nCursorRow) : nullptr;
    if (rung == nullptr || rung->m_nTop < 0) {
        return;
    }
    const int32_t factor = m_pProgram->m_bShowElementComments ? 2 : 1;
    const int32_t band = rung->IsCellRung() ? LadderCellRowHeight() * factor : LadderCommentRowHeight(1);
    const int32_t top = rung->m_nTop;
    int32_t p = m_nScrollY;
    // Cut off at the bottom: with top 200, band 50 and a client height of 220 at scroll 0, the
    // view moves to 50 and the row shows whole.
    if (top < p + m_nClientHeight && top + band > p + m_nClientHeight) {
        p += band;
    }
    // Also applies when the row starts within a fifth of its height below the top edge, so that
    // some of the row above shows. Row 0 has none above it and is left out.
    if (p + band / 5 >= top && p < top + band && rung->m_nRow != 0) {
        p -= band;
    }
    MoveScroll(m_nScrollX, p);
}

// Works from the hit position, m_nHitRow and m_nHitColumn, not from the unit's cursor. Comment
// rows never scroll sideways here.
void CLadderViewCore::KeepCursorColumnVisible()
{
    m_pProgram = GetProgram();
    const CLadderRung* rung = m_pProgram != nullptr ? m_pProgram->GetRung(m_nHitRow) : nullptr;
    if (rung == nullptr || rung->IsCommentRow()) {
        return;
    }
    const CLadderCell* cell = rung->GetCell(m_nHitColumn);
    if (cell == nullptr) {
        return;
    }
    const int32_t w = LadderCellWidth();
    const int32_t p = m_nScrollX;
    const int32_t c = m_nClientWidth;
    if (IsCompareCell(cell->m_nKind) || IsBoxCell(cell->m_nKind)) {
        // The whole element, from its head to its last cell.
        const bool compare = IsCompareCell(cell->m_nKind);
        const int32_t headKind = compare ? kCellCompareHead : kCellBoxHead;
        int32_t head = m_nHitColumn;
        // The hit may be on a middle cell, so this walks left to the head, stopping at the first
        // cell if no head is found.
        while (rung->GetCell(head) != nullptr && rung->GetCell(head)->m_nKind != headKind &&
               rung->GetCell(head - 1) != nullptr) {
            --head;
        }
        int32_t cells = 0;
        for (int32_t column = head; const CLadderCell* part = rung->GetCell(column); ++column) {
            // A second head ends the element even without an end mark, so two adjoining boxes are
            // not measured as one. A cell marked m_bEnd is still counted.
            if (column > head && (part->m_nKind == headKind ||
                                  !(compare ? IsCompareCell(part->m_nKind) : IsBoxCell(part->m_nKind)))) {
                break;
            }
            ++cells;
            if (part->m_bEnd) {
                break;
            }
        }
        const int32_t left = static_cast<int32_t>((head + 1.3) * w);
        const int32_t right = left + cells * w;
        // An element that fills the window or more stays put, since showing one end would push the
        // other out.
        if (left <= p && right >= p + c) {
            return;
        }
        if (right - c - p > 0) {
            // Moves by whole cells, one more than the full cells missing: 32 units short with a
            // cell of 73 scrolls 73. The right end is tested first, the left only when the right
            // already fits.
            MoveScroll(p + ((right - c - p) / w + 1) * w, m_nScrollY);
        } else if (p - left > 0) {
            MoveScroll(p - ((p - left) / w + 1) * w, m_nScrollY);
        }
        return;
    }
    const bool rail = m_nHitColumn < 0;
    const int32_t left = rail ? 0 : static_cast<int32_t>((m_nHitColumn + 1.3) * w);
    const int32_t right = rail ? static_cast<int32_t>(w * 1.3) : left + w;
    // A single cell or the rail scrolls only when a window edge cuts or touches it, by one cell;
    // the rail at the left edge goes straight to 0.
    if (left < p + c && p + c <= right) {
        MoveScroll(p + w, m_nScrollY);
    } else if (left <= p && p < right) {
        MoveScroll(rail ? 0 : p - w, m_nScrollY);
    }
}

// --- Watched values ------------------------------------------------------------------------

void CLadderViewCore::SetMonitorValues(MonitorValueList values)
{
    // The current list must move to the previous one before it is replaced, or the last poll's
    // values would be lost.
    m_prevMonitorValues = std::move(m_monitorValues);
    m_monitorValues = std::move(values);
    InvalidateAll();
}

// Empties both lists, so the next poll starts with no previous values. Unlike SetMonitorValues, it
// asks for no repaint.
void CLadderViewCore::ClearMonitorValues()
{
    m_monitorValues.clear();
    m_prevMonitorValues.clear();
}
