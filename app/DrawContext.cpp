/*
 * Keeps the drawing state and converts between logical and device coordinates through a window and
 * a viewport, each with an origin and an extent. The setters return the previous value, so a
 * caller can put it back, and SaveState and RestoreState do the same for the whole state. Changes
 * of mapping, pen or font are announced through StateChanged, while brush, colours, code page and
 * background mode are only stored. Drawing calls drop requests with nothing to draw and pass the
 * rest, still in logical coordinates, to the matching Do method.
 */
#include "app/DrawContext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// lround takes halves away from zero, 2.5 to 3 and -2.5 to -3, so both directions of an axis round
// alike.
int32_t RoundToInt(double value) { return static_cast<int32_t>(std::lround(value)); }

} // namespace

double DrawMapping::ScaleX() const
{
    // The sign is kept: extents of opposite sign give a negative scale, which turns the axis
    // round.
    return windowExt.cx == 0 ? 1.0 : static_cast<double>(viewportExt.cx) / windowExt.cx;
}

double DrawMapping::ScaleY() const
{
    return windowExt.cy == 0 ? 1.0 : static_cast<double>(viewportExt.cy) / windowExt.cy;
}

double DrawMapping::ToDeviceX(double x) const { return (x - windowOrg.x) * ScaleX() + viewportOrg.x; }
double DrawMapping::ToDeviceY(double y) const { return (y - windowOrg.y) * ScaleY() + viewportOrg.y; }

double DrawMapping::ToLogicalX(double x) const
{
    double scale = ScaleX();
    // A viewport extent can be rounded to 0 by FitIsotropic; a scale of 1 then avoids the division
    // by zero.
    return (x - viewportOrg.x) / (scale == 0 ? 1.0 : scale) + windowOrg.x;
}

double DrawMapping::ToLogicalY(double y) const
{
    double scale = ScaleY();
    return (y - viewportOrg.y) / (scale == 0 ? 1.0 : scale) + windowOrg.y;
}

CDrawContext::CDrawContext(const DrawDevice& device)
    : m_device(device), m_deviceClip{0, 0, device.widthPixels, device.heightPixels}
{
}

MapMode CDrawContext::SetMapMode(MapMode mode)
{
    MapMode old = m_state.mapping.mode;
    DrawMapping& m = m_state.mapping;
    // Set before the switch, because FitIsotropic does nothing unless the mode is already
    // Isotropic.
    m.mode = mode;
    switch (mode) {
    case MapMode::Text:
        m.windowExt = {1, 1};
        m.viewportExt = {1, 1};
        break;
    case MapMode::LoMetric:
        // 254 tenths of a millimetre make an inch.
        m.windowExt = {254, 254};
        // The negative extent makes y grow upwards: at 96 dpi and with both origins at 0, a
        // logical y of 254 lies at device y -96. The lower bound of 1 keeps the scale from
        // becoming 0.
        m.viewportExt = {std::max(1, m_device.dpiX), -std::max(1, m_device.dpiY)};
        break;
    case MapMode::Isotropic:
        FitIsotropic();
        break;
    // The extents of the previous mode stay until the caller sets others.
    case MapMode::Anisotropic:
        break;
    }
    StateChanged();
    return old;
}

DrawPoint CDrawContext::SetWindowOrg(int32_t x, int32_t y)
{
    DrawPoint old = m_state.mapping.windowOrg;
    m_state.mapping.windowOrg = {x, y};
    StateChanged();
    return old;
}

DrawPoint CDrawContext::SetViewportOrg(int32_t x, int32_t y)
{
    DrawPoint old = m_state.mapping.viewportOrg;
    m_state.mapping.viewportOrg = {x, y};
    StateChanged();
    return old;
}

DrawSize CDrawContext::SetWindowExt(int32_t cx, int32_t cy)
{
    DrawMapping& m = m_state.mapping;
    DrawSize old = m.windowExt;
    // The other modes have fixed extents, so the call changes nothing there; a zero extent is
    // ignored too.
    if ((m.mode == MapMode::Isotropic || m.mode == MapMode::Anisotropic) && cx != 0 && cy != 0) {
        m.windowExt = {cx, cy};
        // The fit overwrites the viewport extent and only shrinks it, so in Isotropic mode the
        // window extent should be set first and the viewport extent after it.
        FitIsotropic();
        StateChanged();
    }
    return old;
}

DrawSize CDrawContext::SetViewportExt(int32_t cx, int32_t cy)
{
    DrawMapping& m = m_state.mapping;
    DrawSize old = m.viewportExt;
    if ((m.mode == MapMode::Isotropic || m.mode == MapMode::Anisotropic) && cx != 0 && cy != 0) {
        m.viewportExt = {cx, cy};
        FitIsotropic();
        StateChanged();
    }
    return old;
}

// Shrinks the larger of the two viewport extents so that one logical unit
// is as long on both axes, keeping each axis's direction.
void CDrawContext::FitIsotropic()
{
    DrawMapping& m = m_state.mapping;
    if (m.mode != MapMode::Isotropic) {
        return;
    }
    double sx = std::abs(m.ScaleX());
    double sy = std::abs(m.ScaleY());
    // A window of 100 by 100 on a viewport of 400 by 200 has scales 4 and 2, so the viewport width
    // becomes 100 * 2 = 200. Equal scales need no change.
    if (sx > sy) {
        int32_t cx = RoundToInt(std::abs(static_cast<double>(m.windowExt.cx)) * sy);
        m.viewportExt.cx = (m.viewportExt.cx < 0) != (m.windowExt.cx < 0) ? -cx : cx;
    } else if (sy > sx) {
        int32_t cy = RoundToInt(std::abs(static_cast<double>(m.windowExt.cy)) * sx);
        m.viewportExt.cy = (m.viewportExt.cy < 0) != (m.windowExt.cy < 0) ? -cy : cy;
    }
}

DrawPoint CDrawContext::LogicalToDevice(DrawPoint p) const
{
    const DrawMapping& m = m_state.mapping;
    return {RoundToInt(m.ToDeviceX(p.x)), RoundToInt(m.ToDeviceY(p.y))};
}

DrawPoint CDrawContext::DeviceToLogical(DrawPoint p) const
{
    const DrawMapping& m = m_state.mapping;
    return {RoundToInt(m.ToLogicalX(p.x)), RoundToInt(m.ToLogicalY(p.y))};
}

int32_t CDrawContext::LogicalToDeviceX(int32_t length) const
{
    // A length ignores the origins and comes out without a sign: 254 in LoMetric at 96 dpi gives
    // 96 pixels.
    return RoundToInt(std::abs(length * m_state.mapping.ScaleX()));
}

int32_t CDrawContext::LogicalToDeviceY(int32_t length) const
{
    return RoundToInt(std::abs(length * m_state.mapping.ScaleY()));
}

int32_t CDrawContext::DeviceToLogicalX(int32_t length) const
{
    double scale = std::abs(m_state.mapping.ScaleX());
    // Only the scale loses its sign here, so a negative length stays negative.
    return RoundToInt(length / (scale == 0 ? 1.0 : scale));
}

int32_t CDrawContext::DeviceToLogicalY(int32_t length) const
{
    double scale = std::abs(m_state.mapping.ScaleY());
    return RoundToInt(length / (scale == 0 ? 1.0 : scale));
}

DrawRect CDrawContext::GetClipBox() const
{
    DrawPoint a = DeviceToLogical({m_deviceClip.left, m_deviceClip.top});
    DrawPoint b = DeviceToLogical({m_deviceClip.right, m_deviceClip.bottom});
    // Left and right are put in order, but top and bottom keep the device's order: where y grows
    // upwards, top is the larger number.
    return {std::min(a.x, b.x), a.y, std::max(a.x, b.x), b.y};
}

DrawPen CDrawContext::SelectPen(const DrawPen& pen)
{
    DrawPen old = m_state.pen;
    m_state.pen = pen;
    StateChanged();
    return old;
}

DrawBrush CDrawContext::SelectBrush(const DrawBrush& brush)
{
    DrawBrush old = m_state.brush;
    m_state.brush = brush;
    return old;
}

DrawFont CDrawContext::SelectFont(const DrawFont& font)
{
    DrawFont old = m_state.font;
    m_state.font = font;
    StateChanged();
    return old;
}

DrawColor CDrawContext::SetTextColor(DrawColor color)
{
    DrawColor old = m_state.textColor;
    m_state.textColor = color;
    return old;
}

platform::CodePage CDrawContext::SetTextCodePage(platform::CodePage page)
{
    const platform::CodePage old = m_state.textCodePage;
    m_state.textCodePage = page;
    return old;
}

DrawColor CDrawContext::SetBkColor(DrawColor color)
{
    DrawColor old = m_state.bkColor;
    m_state.bkColor = color;
    return old;
}

BackgroundMode CDrawContext::SetBkMode(BackgroundMode mode)
{
    BackgroundMode old = m_state.bkMode;
    m_state.bkMode = mode;
    return old;
}

// States nest as a stack; the current position is outside them and is not brought back by
// RestoreState.
void CDrawContext::SaveState() { m_saved.push_back(m_state); }

void CDrawContext::RestoreState()
{
    // A restore without a matching save changes nothing.
    if (m_saved.empty()) {
        return;
    }
    m_state = m_saved.back();
    m_saved.pop_back();
    StateChanged();
}

void CDrawContext::MoveTo(int32_t x, int32_t y) { m_position = {x, y}; }

void CDrawContext::LineTo(int32_t x, int32_t y)
{
    DrawPoint to{x, y};
    if (m_state.pen.style != PenStyle::Null) {
        DoLine(m_position, to);
    }
    // The position moves even with a null pen, so the next line starts at the right point.
    m_position = to;
}

void CDrawContext::Polyline(const std::vector<DrawPoint>& points)
{
    // A single point makes no line; the current position is neither used nor moved.
    if (points.size() >= 2 && m_state.pen.style != PenStyle::Null) {
        DoPolyline(points);
    }
}

void CDrawContext::Rectangle(const DrawRect& rect) { DoRectangle(rect); }

void CDrawContext::Polygon(const std::vector<DrawPoint>& points)
{
    // The pen is not tested here, as a null pen still leaves the inside to the brush.
    if (points.size() >= 2) {
        DoPolygon(points);
    }
}

void CDrawContext::Ellipse(const DrawRect& rect) { DoEllipse(rect); }

void CDrawContext::FillRect(const DrawRect& rect, const DrawBrush& brush)
{
    // Uses the brush passed in and leaves the selected one as it is.
    if (brush.style != BrushStyle::Null) {
        DoFillRect(rect, brush);
    }
}

DrawBitmap DrawBitmap::LeftPart(int32_t columns) const
{
    if (columns >= width) {
        return *this;
    }
    // A negative count gives a bitmap of width 0, which CopyBitmap then ignores.
    DrawBitmap part{std::max(columns, 0), height, {}};
    part.pixels.reserve(static_cast<std::size_t>(part.width * height));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < part.width; ++x) {
            part.pixels.push_back(At(x, y));
        }
    }
    return part;
}

void CDrawContext::CopyBitmap(int32_t x, int32_t y, const DrawBitmap& bitmap, bool inverted)
{
    // The pixel count must fit the size exactly; the factors are widened first so that their
    // product cannot overflow an int.
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.pixels.size() != static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height)) {
        return;
    }
    // Each bitmap pixel covers one logical unit, so the mapping decides its size on the device.
    DoCopyBitmap({x, y, x + bitmap.width, y + bitmap.height}, bitmap, inverted);
}

void CDrawContext::TextOut(int32_t x, int32_t y, std::string_view text)
{
    if (!text.empty()) {
        DoTextOut({x, y}, text);
    }
}

void CDrawContext::DrawText(const DrawRect& rect, std::string_view text, uint32_t format)
{
    if (!text.empty()) {
        DoDrawText(rect, text, format);
    }
}

DrawSize CDrawContext::GetTextExtent(std::string_view text) const { return DoGetTextExtent(text); }

DrawTextMetrics CDrawContext::GetTextMetrics() const { return DoGetTextMetrics(); }

std::vector<std::string_view> SplitDrawTextLines(std::string_view text, uint32_t format)
{
    // The lines are views into text, so its characters must outlive them.
    std::vector<std::string_view> lines;
    if ((format & kDrawTextSingleLine) != 0) {
        // Line breaks stay inside the one line.
        lines.push_back(text);
        return lines;
    }
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(text.substr(start, i - start));
            // "\r\n" counts as one break, a lone "\r" or "\n" as one each.
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    // The rest is added even when empty: "a\r\nb\n" gives "a", "b" and "", and an empty text gives
    // one empty line.
    lines.push_back(text.substr(start));
    return lines;
}
