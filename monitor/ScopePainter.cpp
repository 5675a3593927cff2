/*
 * Draws the scope model's geometry through a device context, back to front. Paint covers the
 * client area with background, panel, grid, traces, arrows and labels, so the title and the zero
 * marker, which lie in that area, must be drawn after it. The value strip and its readout lie
 * below the panel and have their own calls. The drawing helpers change pens, brushes and fonts
 * freely, while the methods that call them hold a state guard.
 */
#include "monitor/ScopePainter.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cstdlib>

const DrawFont& CScopePainter::LabelFont()
{
    // Built on first use and kept until the program ends, so the returned reference stays valid;
    // the other fonts and both bitmaps work the same way.
    static const DrawFont font = DrawFont::Face("Arial", 15, 0, 100);
    return font;
}

const DrawFont& CScopePainter::TitleFont()
{
    static const DrawFont font = DrawFont::Face(platform::Utf8ToGbk("宋体"), 18, 0, 700);
    return font;
}

// 12 points are 16 pixels on a screen of 96 dots an inch.
const DrawFont& CScopePainter::ReadoutFont()
{
    static const DrawFont font = DrawFont::Face("FixedSys", -16);
    return font;
}

const DrawFont& CScopePainter::StripFont()
{
    static const DrawFont font = DrawFont::Face("Times New Roman", -16);
    return font;
}

const DrawBitmap& CScopePainter::TitleTile()
{
    // A band darker at its edges than in its middle, with a light dot in
    // every fourth row and column.
    static const DrawBitmap tile = [] {
        DrawBitmap bitmap{8, kTitleHeight, {}};
        for (int32_t y = 0; y < bitmap.height; ++y) {
            // The depth is the distance from the middle row in half rows. At a height of 24 the
            // edge rows have depth 23 and shade 50, the middle ones depth 1 and shade 94. The
            // shade is unsigned, so the height must not exceed 49 or it wraps.
            const uint32_t depth = static_cast<uint32_t>(std::abs(2 * y - (bitmap.height - 1)));
            const uint32_t shade = 0x60 - depth * 2;
            for (int32_t x = 0; x < bitmap.width; ++x) {
                // The dots repeat every 4 pixels and the tile is 8 wide, so the pattern runs on
                // unbroken from tile to tile.
                const bool dot = y % 4 == 1 && x % 4 == 1;
                bitmap.pixels.push_back(dot ? Rgb(0x88, 0x88, 0xCC) : Rgb(shade / 2, shade / 2, shade));
            }
        }
        return bitmap;
    }();
    return tile;
}

const DrawBitmap& CScopePainter::ZeroMarkerBitmap()
{
    // A triangle on the panel's colour, its point at the left, one pixel in.
    static const DrawBitmap marker = [] {
        DrawBitmap bitmap{10, 9, {}};
        for (int32_t y = 0; y < bitmap.height; ++y) {
            // The middle row fills columns 1 to 8, and each row away from it starts two columns
            // later. Rows 0 and 8 would start at 9 and stay blank.
            const int32_t from = 1 + 2 * std::abs(y - bitmap.height / 2);
            for (int32_t x = 0; x < bitmap.width; ++x) {
                bitmap.pixels.push_back(x >= from && x < bitmap.width - 1 ? kReadoutText : kPanel);
            }
        }
        return bitmap;
    }();
    return marker;
}

ScopeRect CScopePainter::ClipRect(const CScopeModel& scope)
{
    const ScopeRect& plot = scope.Plot();
    return {plot.left + 2, plot.top + 2, plot.right - 2, plot.bottom - 2};
}

void CScopePainter::Paint()
{
    CDrawStateGuard guard(m_dc);
    const ScopeRect& panel = m_scope.Panel();
    // The 3 pixels are the margin SetClientSize leaves round the panel, so this fills the whole
    // client area.
    m_dc.FillRect({panel.left - 3, panel.top - 3, panel.right + 3, panel.bottom + 3}, DrawBrush::Solid(kBackground));
    DrawPanel();
    DrawGrid();
    DrawTraces();
    DrawArrow(CScopeModel::kRightArrow);
    DrawArrow(CScopeModel::kLeftArrow);
    DrawLabels();
}

void CScopePainter::DrawEdges(const ScopeRect& rect)
{
    // The rectangle's right and bottom lie just outside it, so the edge lines run one pixel
    // further in.
    const int32_t right = rect.right - 1;
    const int32_t bottom = rect.bottom - 1;
    m_dc.SelectPen(DrawPen::Solid(kDarkEdge));
    m_dc.MoveTo(rect.left, bottom);
    m_dc.LineTo(rect.left, rect.top);
    m_dc.LineTo(right, rect.top);
    // The light lines go on from the top right corner where the dark ones stopped; nothing may
    // move the position in between.
    m_dc.SelectPen(DrawPen::Solid(kLightEdge));
    m_dc.LineTo(right, bottom);
    m_dc.LineTo(rect.left, bottom);
}

void CScopePainter::DrawPanel()
{
    m_dc.FillRect(m_scope.Panel(), DrawBrush::Solid(kPanel));
    DrawEdges(m_scope.Panel());
}

void CScopePainter::DrawGrid()
{
    const ScopeRect& plot = m_scope.Plot();
    m_dc.FillRect(plot, DrawBrush::Solid(kPlot));
    DrawEdges(plot);
    const ScopeRect clip = ClipRect(m_scope);
    // DrawEdges leaves its light pen selected, so the grid pen has to be chosen after it.
    m_dc.SelectPen(DrawPen::Solid(kGrid));
    for (const int32_t y : m_scope.HorizontalGridLines()) {
        // The zero line comes unchecked from the model and can lie on the plot's edge or outside
        // it.
        if (y >= clip.top && y < clip.bottom) {
            m_dc.Line(clip.left, y, clip.right, y);
        }
    }
    for (const int32_t x : m_scope.VerticalGridLines()) {
        m_dc.Line(x, clip.top, x, clip.bottom);
    }
}

void CScopePainter::DrawTraces()
{
    const ScopeRect clip = ClipRect(m_scope);
    for (int32_t channel = 0; channel < m_scope.ChannelCount(); ++channel) {
        std::vector<ScopePoint> points = m_scope.TracePoints(channel);
        if (points.size() < 2) {
            continue;
        }
        // The plot's first pixels are its edge: the trace starts inside it.
        for (ScopePoint& point : points) {
            // This also holds back points right of the plot, which the model gives after the span
            // has been shortened.
            point.x = std::clamp(point.x, clip.left, clip.right - 1);
        }
        m_dc.SelectPen(DrawPen::Solid(m_scope.ChannelColor(channel), kTraceWidth));
        m_dc.Polyline(points);
    }
}

void CScopePainter::DrawArrow(int32_t arrow)
{
    // ArrowAt tests these same corners, so the drawn shape and the area that takes clicks agree.
    const std::array<ScopePoint, 3> corners = m_scope.ArrowCorners(arrow);
    m_dc.SelectPen(DrawPen::Null());
    m_dc.SelectBrush(DrawBrush::Solid(m_scope.HotArrow() == arrow ? kHotArrow : kArrow));
    m_dc.Polygon({corners.begin(), corners.end()});
}

// The text is measured in the font selected at the time, so the caller must select it first. A
// right-aligned text 30 wide at x 41 starts at 11. With baseline set, the y given is the baseline,
// and the ascent is taken off to get the text's top.
void CScopePainter::DrawLabel(const ScopeLabel& label, bool baseline)
{
    const DrawSize extent = m_dc.GetTextExtent(label.text);
    int32_t x = label.at.x;
    if (label.align > 0) {
        x -= extent.cx;
    } else if (label.align == 0) {
        x -= extent.cx / 2;
    }
    const int32_t y = baseline ? label.at.y - m_dc.GetTextMetrics().ascent : label.at.y;
    m_dc.TextOut(x, y, label.text);
}

void CScopePainter::DrawLabels()
{
    m_dc.SelectFont(LabelFont());
    m_dc.SetBkMode(BackgroundMode::Transparent);
    const int32_t count = static_cast<int32_t>(m_curves.size());
    for (int32_t i = 0; i < count; ++i) {
        const GraphMonitorEntry& curve = m_curves[static_cast<std::size_t>(i)];
        m_dc.SetTextColor(curve.colour);
        for (const ScopeLabel& label : m_scope.CurveLabels(i, count, curve.minimum, curve.maximum)) {
            DrawLabel(label, true);
        }
    }
    m_dc.SetTextColor(kTimeLabel);
    for (const ScopeLabel& label : m_scope.TimeLabels()) {
        DrawLabel(label, false);
    }
}

void CScopePainter::TileAcross(const DrawBitmap& tile, int32_t left, int32_t right, int32_t top)
{
    for (int32_t x = left; x < right; x += tile.width) {
        // The last tile is cut to fit: from 0 to 20, tiles 8 wide go to 0 and 8, and the left 4
        // columns to 16. Nothing is drawn when right is not beyond left, as with a title wider
        // than its band.
        m_dc.CopyBitmap(x, top, right - x < tile.width ? tile.LeftPart(right - x) : tile);
    }
}

void CScopePainter::DrawTitle()
{
    CDrawStateGuard guard(m_dc);
    const ScopeRect band = m_scope.TitleBand(kTitleHeight);
    m_dc.SelectFont(TitleFont());
    const DrawSize extent = m_dc.GetTextExtent(m_scope.Title());
    const int32_t left = band.left + (band.Width() - extent.cx) / 2;
    // Clears the gap of 4 pixels on each side of the text, which the tiles leave open.
    m_dc.FillRect(band, DrawBrush::Solid(kBackground));
    TileAcross(TitleTile(), band.left, left - 4, band.top);
    TileAcross(TitleTile(), left + extent.cx + 4, band.right, band.top);
    m_dc.SetBkMode(BackgroundMode::Transparent);
    m_dc.SetTextColor(kTitle);
    m_dc.TextOut(left, band.top + (band.Height() - extent.cy) / 2, m_scope.Title());
}

ScopeRect CScopePainter::ReadoutRect()
{
    CDrawStateGuard guard(m_dc);
    const ScopeRect band = m_scope.ValueBand();
    m_dc.SelectFont(StripFont());
    // The margin of 8 and the strip font must match DrawValueStrip, or the box would no longer
    // keep its 20 pixels from the texts. For a band from 3 to 397, a label 32 wide and a unit 16
    // wide, the box runs from 63 to 353.
    const int32_t labelRight = band.left + 8 + m_dc.GetTextExtent(m_scope.ValueLabel()).cx;
    const int32_t unitLeft = band.right - 8 - m_dc.GetTextExtent(m_scope.Unit()).cx;
    m_dc.SelectFont(ReadoutFont());
    return m_scope.ReadoutBox(labelRight, unitLeft, m_dc.GetTextMetrics().height + 6);
}

void CScopePainter::DrawValueStrip()
{
    CDrawStateGuard guard(m_dc);
    const ScopeRect band = m_scope.ValueBand();
    // The fill covers the readout box as well, so DrawReadout has to follow.
    m_dc.FillRect(band, DrawBrush::Solid(kPanel));
    DrawEdges(band);
    m_dc.SelectFont(StripFont());
    m_dc.SetBkMode(BackgroundMode::Transparent);
    m_dc.SetTextColor(kStripText);
    const int32_t top = band.top + (band.Height() - m_dc.GetTextMetrics().height) / 2;
    m_dc.TextOut(band.left + 8, top, m_scope.ValueLabel());
    m_dc.TextOut(band.right - 8 - m_dc.GetTextExtent(m_scope.Unit()).cx, top, m_scope.Unit());
}

void CScopePainter::DrawReadout()
{
    const ScopeRect box = ReadoutRect();
    CDrawStateGuard guard(m_dc);
    m_dc.FillRect(box, DrawBrush::Solid(kReadoutBox));
    DrawEdges(box);
    m_dc.SelectFont(ReadoutFont());
    m_dc.SetBkMode(BackgroundMode::Transparent);
    m_dc.SetTextColor(kReadoutText);
    const std::string text = CScopeModel::ReadoutText(m_scope.Readout());
    const DrawSize extent = m_dc.GetTextExtent(text);
    // Aligned to the right, so the last decimal stays in place while the number of digits changes.
    m_dc.TextOut(box.right - 4 - extent.cx, box.top + (box.Height() - extent.cy) / 2, text);
}

void CScopePainter::DrawZeroMarker(bool inverted)
{
    CDrawStateGuard guard(m_dc);
    const ScopeRect strip = m_scope.MarkerStrip();
    // Refilling the strip removes the marker from its former place, so this can be called alone
    // after the zero line moves.
    m_dc.FillRect(strip, DrawBrush::Solid(kPanel));
    DrawEdges(strip);
    const DrawBitmap& marker = ZeroMarkerBitmap();
    // The marker is as wide as the strip and covers its side edges in those rows.
    m_dc.CopyBitmap(strip.left, m_scope.ZeroMarkerTop(marker.height), marker, inverted);
}
