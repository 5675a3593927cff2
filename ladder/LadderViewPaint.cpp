// The ladder view's paint: the white area, the cell rows with their marks,
// comment rows, rails, vertical links, the cursor and the step numbers.
// Painting reads the unit and leaves its rows as they are.

#include "ladder/LadderViewCore.h"

#include "app/MainFrameCore.h"
#include "ladder/LadderGeometry.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderRung.h"
#include "program/ProjectFileVersion.h"
#include "program/ResourceTexts.h"

#include <algorithm>
#include <cstdio>

namespace {

// Paints the ladder view from the unit's rungs, in passes whose order decides what covers what.
// OnDraw takes the geometry, lays out the rows, picks the range of rows that meets the client area
// and hands each row to the method for its kind. The passes share that layout through m_nTop,
// where a negative value keeps a row out of most of them, and the view's cell width. Cursor, marks
// and numbers come last, on top of the bands. Painting is not free of side effects: it can move
// the unit's cursor and scroll the view.
constexpr DrawColor kEditedRowColor = Rgb(200, 200, 200);
constexpr DrawColor kFlaggedNetworkColor = Rgb(255, 255, 112);

// A row's band from x = -1 to the given right edge, filled with no outline.
void FillBand(CDrawContext& dc, int32_t right, int32_t top, int32_t bottom, DrawColor color)
{
    // The brush and pen that were selected before are put back at the end, so a caller's own
    // selection survives the call.
    const DrawBrush oldBrush = dc.SelectBrush(DrawBrush::Solid(color));
    const DrawPen oldPen = dc.SelectPen(DrawPen::Null());
    dc.Rectangle({-1, top, right, bottom});
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

// Pads to at least four digits: 7 gives "0007" and 12345 stays whole. Sixteen bytes hold any
// 32-bit value with its sign.
std::string StepText(int32_t step)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%.4d", step);
    return text;
}

// The first cell rung from the row on; null when only comment rows follow.
const CLadderRung* CellRungFrom(const CLadderProgram& unit, int32_t row)
{
    // A negative start counts as row 0; a start past the end skips the loop and gives null.
    for (int32_t r = std::max(row, 0); r < unit.RungCount(); ++r) {
        const CLadderRung* rung = unit.GetRung(r);
        if (rung != nullptr && rung->IsCellRung()) {
            return rung;
        }
    }
    return nullptr;
}

} // namespace

// Column c spans (c + 1.3) to (c + 2.3) cell widths, so this is the right edge of column
// m_nWidestRung plus one pixel. With m_nWidestRung 10 and cells 45 wide, 12.3 * 45 + 1 = 554.5,
// cut to 554.
int32_t CLadderViewCore::PaintedRowWidth() const
{
    return static_cast<int32_t>((m_nWidestRung + 2.3) * m_nCellWidth + 1);
}

// Stands in for the whole picture of a locked program. Without a resource text instance the text
// is empty and just the white area shows. Mode, colour and font are restored in reverse order.
void CLadderViewCore::DrawLockedNotice(CDrawContext& dc)
{
    const DrawRect client = ClientRect();
    dc.FillRect({client.left - 1, client.top - 1, client.right + 1, client.bottom + 1}, DrawBrush::Solid(kDrawWhite));
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    const DrawFont oldFont = dc.SelectFont(m_font);
    const DrawColor oldColor = dc.SetTextColor(Rgb(255, 0, 0));
    const BackgroundMode oldMode = dc.SetBkMode(BackgroundMode::Transparent);
    dc.TextOut((client.left + client.right) / 2, (client.top + client.bottom) / 2,
               texts != nullptr ? texts->LoadString(kStrProgramLocked) : std::string());
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
    dc.SelectFont(oldFont);
}

void CLadderViewCore::OnDraw(CDrawContext& dc)
{
    // Tested before any geometry is taken, so a locked unit is neither laid out nor painted.
    if (m_frame.IsProgramLocked(GetProgram())) {
        DrawLockedNotice(dc);
        return;
    }
    // Operands are ASCII; the comments are the project's own texts.
    dc.SetTextCodePage(platform::ProjectCodePage());
    m_painter.m_pen = DrawPen::Solid(kDrawBlack, 1);
    RecreateFont(400);
    if (!TakeUnitGeometry()) {
        return;
    }
    CLadderProgram& unit = *m_pProgram;
    // A negative widest rung means there is nothing to paint, and while printing this screen path
    // must stay out of the way. The geometry has already been taken at this point.
    if (m_nWidestRung < 0 || dc.IsPrinting() || m_bPrinting) {
        return;
    }
    UpdateScrollSizes(m_sizeTotal);
    dc.FillRect({-1, -1, m_sizeTotal.cx + 1, m_sizeTotal.cy + 1}, DrawBrush::Solid(kDrawWhite));
    // The hit position follows the cursor as it stood before this paint; ApplyPendingCursor may
    // still move the cursor further down.
    m_nHitRow = unit.m_nCursorRow;
    m_nHitColumn = unit.m_nCursorColumn;
    m_nHitRowKind = unit.m_nCursorRowKind;
    LayoutRows(unit.m_bShowElementComments != 0, unit.m_bShowLineComments != 0, unit.m_bShowOutputComments != 0);

    // Only the rows between the client area's top and bottom edges.
    const DrawRect client = ClientRect();
    const int32_t count = unit.RungCount();
    // A negative result means that no row was found at that height. At the top edge it makes the
    // whole unit the range, at the bottom edge it extends the range to the last row. Otherwise one
    // row above the top edge is included: with 8 rows, hits 5 and 9 give rows 4 to 7. An empty
    // unit gives last = -1, so no pass runs.
    int32_t first = RowFromY(client.top);
    int32_t last = RowFromY(client.bottom);
    const bool all = first < 0;
    if (all) {
        first = 0;
        last = count - 1;
    } else {
        first = std::max(0, first - 1);
        last = last < 0 ? count - 1 : std::min(last, count - 1);
    }
    auto rows = [&](auto&& draw) {
        for (int32_t row = first; row <= last; ++row) {
            draw(*unit.m_rungs[static_cast<std::size_t>(row)]);
        }
    };
    rows([&](const CLadderRung& rung) {
        if (rung.IsCellRung()) {
            DrawCellRow(dc, rung);
        }
    });
    rows([&](const CLadderRung& rung) {
        if (rung.m_nKind == kRowOutputComment && rung.m_nTop >= 0) {
            DrawOutputCommentRow(dc, rung);
        }
    });
    // The order matters here: output comment bands are already down, so the rails run over them,
    // while line comment bands are filled afterwards and cover the rails where they cross.
    DrawRails(dc, m_nCellWidth);
    rows([&](const CLadderRung& rung) {
        if (rung.m_nKind == kRowLineComment && rung.m_nTop >= 0) {
            DrawLineCommentRow(dc, rung);
        }
    });
    rows([&](const CLadderRung& rung) {
        if (rung.IsCellRung() && rung.m_nTop >= 0 && !(all && rung.m_nRow == count - 1)) {
            DrawVerticalLinks(dc, rung);
        }
    });
    // Has to come before DrawCursor, which then reads the new cursor position. A selection holds
    // the move back, and the mark stays set for a later paint.
    if (!m_bHasSelection && unit.m_bErrorMarked) {
        ApplyPendingCursor();
    }
    DrawCursor(dc, unit.m_nCursorRowKind, unit.m_nCursorRow, unit.m_nCursorColumn);
    DrawStepNumbers(dc);
}

void CLadderViewCore::ApplyPendingCursor()
{
    CLadderProgram* unit = GetProgram();
    if (unit == nullptr) {
        return;
    }
    // Cleared first, because the invalidation below leads to another paint, which would otherwise
    // jump to the error again and override any later cursor move.
    unit->m_bErrorMarked = 0;
    unit->m_nCursorRow = unit->m_nErrorRow;
    unit->m_nCursorColumn = unit->m_nErrorColumn;
    unit->m_nCursorRowKind = kRowCells;
    ScrollToCursor();
    InvalidateAll();
}

void CLadderViewCore::DrawCellRow(CDrawContext& dc, const CLadderRung& rung)
{
    if (rung.m_cells.empty() || m_pProgram == nullptr) {
        return;
    }
    const CLadderProgram& unit = *m_pProgram;
    const int32_t bottom = rung.m_nTop + LadderCellRowHeight() * m_nRowHeightFactor + 1;
    // The grey band spans the full painted width and the network colour goes over it just as far
    // as this row's own cells. A short row that is both edited and flagged therefore keeps grey at
    // its right end. The cells are drawn last, since both bands are opaque.
    if (unit.FindCompileRangeIndex(rung.m_nRow) != -1) {
        FillBand(dc, PaintedRowWidth(), rung.m_nTop, bottom, kEditedRowColor);
    }
    const int32_t compiled = unit.FindCompiledNetworkIndex(rung.m_nRow);
    if (compiled != -1 && unit.m_compiledNetworks[static_cast<std::size_t>(compiled)].error == 1) {
        // Ends at the right edge of column CellCount() - 2: 12 cells of width 45 give 12.3 * 45 +
        // 1, cut to 554.
        FillBand(dc, static_cast<int32_t>((rung.CellCount() - 2 + 2.3) * m_nCellWidth + 1), rung.m_nTop, bottom,
                 kFlaggedNetworkColor);
    }
    for (const auto& cell : rung.m_cells) {
        cell.Draw(dc, m_painter, rung, m_pComments);
    }
}

// A comment row's band: white, grey while edited, blue while selected,
// and its text in the comment colour.
int32_t CLadderViewCore::CommentBandRight() const
{
    // The print weight of the comment painter doubles as the sign that this is print output; the
    // band is then two pixels narrower.
    return PaintedRowWidth() - (m_painter.m_nCommentWeight == kPrintCommentWeight ? 2 : 0);
}

void CLadderViewCore::DrawCommentBand(CDrawContext& dc, const CLadderRung& rung, int32_t bottom, int32_t textRight,
                                      const std::string& text, uint32_t format)
{
    // Callers must have checked m_pProgram, which is used here without a test.
    const bool printing = m_painter.m_nCommentWeight == kPrintCommentWeight;
    const int32_t right = CommentBandRight();
    const bool edited = m_pProgram->FindCompileRangeIndex(rung.m_nRow) != -1;
    FillBand(dc, right, rung.m_nTop, bottom, edited ? kEditedRowColor : kDrawWhite);
    // The selection fills the same rectangle again, so blue replaces the grey of an edited row.
    // The text has to follow both fills.
    if (rung.m_bSelected) {
        FillBand(dc, right, rung.m_nTop, bottom, kLadderBlue);
    }
    const DrawFont oldFont = dc.SelectFont(m_font);
    const DrawColor oldColor = dc.SetTextColor(printing ? kDrawBlack : kLadderCommentColor);
    const BackgroundMode oldMode = dc.SetBkMode(BackgroundMode::Transparent);
    dc.DrawText({-1, rung.m_nTop, textRight, bottom}, text, format);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
    dc.SelectFont(oldFont);
}

void CLadderViewCore::DrawLineCommentRow(CDrawContext& dc, const CLadderRung& rung)
{
    // The unit's last row is never drawn as a comment, whatever its kind.
    if (m_pProgram == nullptr || rung.m_nRow == m_pProgram->RungCount() - 1) {
        return;
    }
    int32_t lines = 1;
    const std::string text = WrapComment(rung.m_strLineComment, &lines);
    // The height follows the wrapped line count, 18 units a line before zoom: 3 lines at zoom 1.25
    // give 67.5 + 1, cut to 68.
    const int32_t bottom = rung.m_nTop + static_cast<int32_t>(lines * g_fLadderZoom * 18.0 + 1);
    DrawCommentBand(dc, rung, bottom, CommentBandRight(), text, 0);
}

void CLadderViewCore::DrawOutputCommentRow(CDrawContext& dc, const CLadderRung& rung)
{
    if (m_pProgram == nullptr || rung.m_nRow == m_pProgram->RungCount() - 1) {
        return;
    }
    // Other comment rows in between are skipped. With no cell row below there is no output to
    // align to, and nothing is drawn.
    const CLadderRung* below = CellRungFrom(*m_pProgram, rung.m_nRow + 1);
    if (below == nullptr || below->m_cells.empty()) {
        return;
    }
    const int32_t bottom = rung.m_nTop + static_cast<int32_t>(g_fLadderZoom * 18.0 + 1);
    // Right-aligned, so that it ends at the output it describes.
    const int32_t textRight = static_cast<int32_t>((below->CellCount() - 2 + 2.3) * m_nCellWidth - 2);
    DrawCommentBand(dc, rung, bottom, textRight, rung.m_strOutputComment, kDrawTextRight);
}

void CLadderViewCore::DrawRails(CDrawContext& dc, int32_t cellWidth)
{
    const DrawPen old = dc.SelectPen(DrawPen::Solid(kDrawBlack, 0));
    // Down to the end of the scroll area, which tall comment rows lengthen.
    const int32_t bottom = std::max(m_nRowHeightFactor * m_nRows * LadderCellRowHeight(), m_sizeTotal.cy);
    const int32_t left = m_nRailWidth;
    const int32_t right = m_nRailWidth + (m_nWidestRung + 1) * cellWidth;
    dc.Line(left, 0, left, bottom);
    dc.Line(right, 0, right, bottom);
    dc.SelectPen(old);
}

void CLadderViewCore::DrawVerticalLinks(CDrawContext& dc, const CLadderRung& rung)
{
    // The painter gets the address of the view's font, not a copy, so it must be set before the
    // links are drawn and the font must outlive its use.
    m_painter.m_pFont = &m_font;
    for (std::size_t i = 0; i < rung.m_linkFlags.size(); ++i) {
        if (rung.m_linkFlags[i] == 1) {
            // Flags are stored one ahead of the columns: index 0 is column -1, the strip left of
            // the first cell, and index 3 is column 2.
            m_painter.DrawVerticalLink(dc, rung, static_cast<int32_t>(i) - 1);
        }
    }
}

void CLadderViewCore::DrawCursor(CDrawContext& dc, int32_t rowKind, int32_t row, int32_t column)
{
    if (m_pProgram == nullptr) {
        return;
    }
    CLadderProgram& unit = *m_pProgram;
    const CLadderRung* rung = unit.GetRung(row);
    if (rung == nullptr || rung->m_nTop < 0) {
        return;
    }
    const int32_t w = m_nCellWidth;
    const int32_t t = rung->m_nTop;
    DrawRect frame;
    // The row's actual kind also counts, so a cursor still marked as standing on cells gets a
    // full-width frame on a comment row.
    if (rowKind != kRowCells || rung->IsCommentRow()) {
        const int32_t cells = unit.GetRungCellCount(row);
        if (cells <= 0) {
            return;
        }
        frame.left = 0;
        frame.right = static_cast<int32_t>((cells + 0.3) * w + 1);
        frame.top = t;
        frame.bottom = rung->m_nKind == kRowLineComment
                           ? t + static_cast<int32_t>(CountCommentLines(rung->m_strLineComment) * g_fLadderZoom * 18.0)
                           : t + static_cast<int32_t>(g_fLadderZoom * 18.0);
    } else {
        if (rung->m_cells.empty()) {
            return;
        }
        frame.top = t;
        frame.bottom = t + LadderCellRowHeight() * m_nRowHeightFactor;
        const CLadderCell* cell = rung->GetCell(column);
        const int32_t kind = cell != nullptr ? cell->m_nKind : kCellEmpty;
        // Column -1 is the strip in front of the first cell, 1.3 cell widths wide.
        if (column < 0) {
            frame.left = 0;
            frame.right = static_cast<int32_t>(w * 1.3 + 1);
        } else if (kind >= kCellCompareHead && kind <= kCellCompareSecond) {
            // The whole comparison; the cursor goes to its head.
            int32_t head = column;
            while (head >= 0 && rung->GetCell(head) != nullptr && rung->GetCell(head)->m_nKind != kCellCompareHead) {
                --head;
            }
            // When the walk back finds no head, the frame starts at the cursor's own column
            // instead.
            if (head < 0 || rung->GetCell(head) == nullptr) {
                head = column;
            }
            int32_t cells = 0;
            // Counts parts up to the second operand cell that carries the end mark, or to the end
            // of the row if none does. A head at column 3 with 4 parts of width 45 gives left 193
            // and right 193 + 180 + 1 = 374.
            for (int32_t c = head; const CLadderCell* part = rung->GetCell(c); ++c) {
                ++cells;
                if (part->m_nKind == kCellCompareSecond && part->m_bEnd) {
                    break;
                }
            }
            frame.left = static_cast<int32_t>((head + 1.3) * w);
            frame.right = frame.left + cells * w + 1;
            // Writes to the unit while painting, so later commands see the cursor on the head even
            // if it was placed on another part.
            unit.m_nCursorColumn = head;
        } else if (kind >= kCellBoxHead && kind <= kCellBoxLast) {
            // The box stands at the row's end; it runs back to its head.
            const int32_t n = rung->CellCount();
            int32_t k = 0;
            for (int32_t i = n - 1; i >= 0; --i) {
                ++k;
                if (rung->m_cells[static_cast<std::size_t>(i)].m_nKind == kCellBoxHead) {
                    break;
                }
            }
            frame.left = static_cast<int32_t>((n - k - 1 + 1.3) * w);
            frame.right = frame.left + k * w + 1;
            unit.m_nCursorColumn = n - k - 1;
        } else {
            frame.left = static_cast<int32_t>((column + 1.3) * w);
            frame.right = frame.left + w + 1;
        }
    }
    const DrawPen oldPen = dc.SelectPen(m_penCursor);
    // A null brush makes Rectangle draw just the outline, leaving the cells under the frame
    // visible.
    const DrawBrush oldBrush = dc.SelectBrush(DrawBrush::Null());
    const BackgroundMode oldMode = dc.SetBkMode(BackgroundMode::Transparent);
    dc.Rectangle(frame);
    dc.SetBkMode(oldMode);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

void CLadderViewCore::DrawStepNumbers(CDrawContext& dc)
{
    if (g_nProjectFileVersion < 2 || m_pProgram == nullptr) {
        return;
    }
    const CLadderProgram& unit = *m_pProgram;
    const DrawPen oldPen = dc.SelectPen(DrawPen::Solid(kDrawBlack, 0));
    const DrawFont oldFont = dc.SelectFont(m_font);
    const BackgroundMode oldMode = dc.SetBkMode(BackgroundMode::Transparent);
    // Both offsets are cut to whole pixels: a rail at 58 gives x = 34, and zoom 1.25 puts the
    // number 36 below the row's top.
    const int32_t x = static_cast<int32_t>(m_nRailWidth * 0.6153846153846154 - 1);
    const int32_t middle = static_cast<int32_t>(g_fLadderZoom * 29.2);
    // Numbers outside the client area are not written: a large unit has
    // thousands of them.
    const DrawRect client = ClientRect();
    auto write = [&](const CLadderRung* rung, int32_t step) {
        // A number that starts less than a font height above the client area is still partly
        // visible, so it is written. With the client top at 100, an offset of 36 and a font height
        // of 16, rows from top 48 on qualify.
        if (rung != nullptr && rung->m_nTop >= 0 && rung->m_nTop + middle >= client.top - m_font.height &&
            rung->m_nTop <= client.bottom) {
            dc.TextOut(x, rung->m_nTop + middle, StepText(step));
        }
    };
    const int32_t count = unit.RungCount();
    for (const CompiledNetwork& network : unit.m_compiledNetworks) {
        // The number goes beside the network's first cell row, so leading comment rows carry none.
        write(CellRungFrom(unit, network.first), network.firstStep);
        // A network that ends just above the unit's last row also numbers that row, with the step
        // after its own last one. In a unit of 10 rows, a network with last = 8 and lastStep = 41
        // puts 0042 at row 9.
        if (network.last == count - 2) {
            write(unit.GetRung(count - 1), network.lastStep + 1);
        }
    }
    dc.SetBkMode(oldMode);
    dc.SelectFont(oldFont);
    dc.SelectPen(oldPen);
}
