/*
 * Turns each drawing call into a DrawOp appended to one list, which the query methods at the end
 * search in drawing order. The Do... overrides get a DrawOp from Make, already carrying the
 * drawing state of that moment, and add their own geometry or text. Text measurement rests on
 * LineHeight and CharWidth alone, so layouts come out the same on every machine. The list grows
 * until Clear empties it.
 */
#include "tests/support/RecordingDrawContext.h"

#include <algorithm>
#include <cstdlib>

CRecordingDrawContext::CRecordingDrawContext(const DrawDevice& device) : CDrawContext(device) {}

DrawDevice CRecordingDrawContext::ScreenDevice()
{
    // 1000 pixels over 265 mm gives 1000 * 25.4 / 265, about 95.8 dots per inch.
    DrawDevice d;
    d.widthPixels = 1000;
    d.heightPixels = 1000;
    d.widthMm = 265;
    d.heightMm = 265;
    return d;
}

DrawDevice CRecordingDrawContext::PrinterDevice(int32_t dpi)
{
    DrawDevice d;
    d.printing = true;
    d.widthMm = 210;
    d.heightMm = 297;
    d.dpiX = dpi;
    d.dpiY = dpi;
    // The fraction is cut off, not rounded: at 600 dpi, 210 mm gives 4960 pixels (from 4960.6) and
    // 297 mm gives 7015 (from 7015.7).
    d.widthPixels = static_cast<int32_t>(210 * dpi / 25.4);
    d.heightPixels = static_cast<int32_t>(297 * dpi / 25.4);
    return d;
}

DrawOp CRecordingDrawContext::Make(DrawOp::Kind kind) const
{
    // The state is copied by value, so selecting another pen or font later leaves operations
    // already recorded unchanged.
    DrawOp op;
    op.kind = kind;
    op.pen = GetPen();
    op.brush = GetBrush();
    op.font = GetFont();
    op.textColor = GetTextColor();
    op.bkMode = GetBkMode();
    return op;
}

void CRecordingDrawContext::DoLine(DrawPoint from, DrawPoint to)
{
    DrawOp op = Make(DrawOp::Kind::Line);
    op.points = {from, to};
    m_ops.push_back(std::move(op));
}

void CRecordingDrawContext::DoPolyline(const std::vector<DrawPoint>& points)
{
    DrawOp op = Make(DrawOp::Kind::Polyline);
    op.points = points;
    m_ops.push_back(std::move(op));
}

void CRecordingDrawContext::DoRectangle(const DrawRect& rect)
{
    DrawOp op = Make(DrawOp::Kind::Rectangle);
    op.rect = rect;
    m_ops.push_back(std::move(op));
}

void CRecordingDrawContext::DoPolygon(const std::vector<DrawPoint>& points)
{
    DrawOp op = Make(DrawOp::Kind::Polygon);
    op.points = points;
    m_ops.push_back(std::move(op));
}

void CRecordingDrawContext::DoEllipse(const DrawRect& rect)
{
    DrawOp op = Make(DrawOp::Kind::Ellipse);
    op.rect = rect;
    m_ops.push_back(std::move(op));
}

void CRecordingDrawContext::DoFillRect(const DrawRect& rect, const DrawBrush& brush)
{
    DrawOp op = Make(DrawOp::Kind::FillRect);
    op.rect = rect;
    // Replaces the selected brush that Make stored, since a fill paints with the brush it is
    // passed.
    op.brush = brush;
    m_ops.push_back(std::move(op));
}

void CRecordingDrawContext::DoCopyBitmap(const DrawRect& rect, const DrawBitmap& bitmap, bool inverted)
{
    DrawOp op = Make(DrawOp::Kind::Bitmap);
    op.rect = rect;
    op.bitmap = bitmap;
    op.inverted = inverted;
    m_ops.push_back(std::move(op));
}

void CRecordingDrawContext::DoTextOut(DrawPoint at, std::string_view text)
{
    DrawOp op = Make(DrawOp::Kind::TextOut);
    op.points = {at};
    // The view may not outlive the call, so the operation keeps its own copy of the characters.
    op.text = std::string(text);
    m_ops.push_back(std::move(op));
}

void CRecordingDrawContext::DoDrawText(const DrawRect& rect, std::string_view text, uint32_t format)
{
    DrawOp op = Make(DrawOp::Kind::DrawText);
    op.rect = rect;
    op.text = std::string(text);
    op.format = format;
    m_ops.push_back(std::move(op));
}

int32_t CRecordingDrawContext::LineHeight() const
{
    // The height may be negative, so its sign is dropped: -12 measures as 12.
    int32_t h = std::abs(GetFont().height);
    return h == 0 ? 16 : h;
}

int32_t CRecordingDrawContext::CharWidth() const
{
    int32_t w = std::abs(GetFont().width);
    // The floor of 1 keeps text from measuring zero wide: a height of 1 halves to 0. With width
    // and height both 0 the result is 16 / 2 = 8.
    return w != 0 ? w : std::max(1, LineHeight() / 2);
}

DrawSize CRecordingDrawContext::DoGetTextExtent(std::string_view text) const
{
    // An empty text is 0 wide but still one line tall, and line breaks in the text add no height.
    return {static_cast<int32_t>(text.size()) * CharWidth(), LineHeight()};
}

DrawTextMetrics CRecordingDrawContext::DoGetTextMetrics() const
{
    DrawTextMetrics tm;
    tm.height = LineHeight();
    tm.descent = tm.height / 5;
    // Taken as the remainder, so ascent and descent always add up to the height: 16 splits into 13
    // and 3.
    tm.ascent = tm.height - tm.descent;
    tm.averageCharWidth = CharWidth();
    tm.maxCharWidth = CharWidth() * 2;
    return tm;
}

std::vector<DrawOp> CRecordingDrawContext::OpsOf(DrawOp::Kind kind) const
{
    std::vector<DrawOp> found;
    for (const DrawOp& op : m_ops) {
        if (op.kind == kind) {
            found.push_back(op);
        }
    }
    return found;
}

bool CRecordingDrawContext::HasLine(DrawPoint from, DrawPoint to) const
{
    for (const DrawOp& op : m_ops) {
        // Direction counts: a line drawn from B to A does not match A to B. DoLine stores exactly
        // two points, so testing the kind first makes both indexes valid.
        if (op.kind == DrawOp::Kind::Line && op.points[0] == from && op.points[1] == to) {
            return true;
        }
    }
    return false;
}

bool CRecordingDrawContext::HasFill(const DrawRect& rect) const
{
    for (const DrawOp& op : m_ops) {
        // A rectangle with a null pen has no outline, so it counts as a fill. The brush is not
        // compared.
        bool fill = op.kind == DrawOp::Kind::FillRect ||
                    (op.kind == DrawOp::Kind::Rectangle && op.pen.style == PenStyle::Null);
        if (fill && op.rect == rect) {
            return true;
        }
    }
    return false;
}

const DrawOp* CRecordingDrawContext::FindText(std::string_view text) const
{
    for (const DrawOp& op : m_ops) {
        if ((op.kind == DrawOp::Kind::TextOut || op.kind == DrawOp::Kind::DrawText) && op.text == text) {
            // Points into m_ops, so further drawing or Clear can leave it dangling. The whole text
            // must match, not a part of it.
            return &op;
        }
    }
    return nullptr;
}

std::vector<std::string> CRecordingDrawContext::Texts() const
{
    std::vector<std::string> texts;
    for (const DrawOp& op : m_ops) {
        if (op.kind == DrawOp::Kind::TextOut || op.kind == DrawOp::Kind::DrawText) {
            texts.push_back(op.text);
        }
    }
    return texts;
}
