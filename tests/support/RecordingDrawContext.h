#pragma once
// A drawing context that draws nothing and records every operation in
// logical units, with the pen, brush, font and colours in force, so tests
// can check a painter's coordinates exactly.
//
// Its texts measure as a fixed-pitch font: each byte is the font's width
// wide (half its height when the width is 0), and a line is the height
// tall (16 for a height of 0).

#include "app/DrawContext.h"

#include <string>
#include <vector>

struct DrawOp {
    enum class Kind { Line, Polyline, Rectangle, Polygon, Ellipse, FillRect, TextOut, DrawText, Bitmap };

    Kind kind = Kind::Line;
    std::vector<DrawPoint> points;  // line: from, to; polyline and polygon: the points
    DrawRect rect;                  // rectangle, ellipse, fill, DrawText, bitmap
    DrawBitmap bitmap;              // a bitmap copied
    bool inverted = false;
    std::string text;               // texts, as given
    uint32_t format = 0;            // DrawText
    DrawPen pen;
    DrawBrush brush;                // the fill brush of a fill, else the selected one
    DrawFont font;
    DrawColor textColor = kDrawBlack;
    BackgroundMode bkMode = BackgroundMode::Opaque;
};

class CRecordingDrawContext final : public CDrawContext {
public:
    explicit CRecordingDrawContext(const DrawDevice& device = ScreenDevice());
    static DrawDevice ScreenDevice();                 // 1000 x 1000 pixels at 96 dpi
    static DrawDevice PrinterDevice(int32_t dpi = 600); // an A4 page

    const std::vector<DrawOp>& Ops() const { return m_ops; }
    void Clear() { m_ops.clear(); }

    // The operations of one kind, and helpers for the common checks.
    std::vector<DrawOp> OpsOf(DrawOp::Kind kind) const;
    bool HasLine(DrawPoint from, DrawPoint to) const;
    bool HasFill(const DrawRect& rect) const;  // FillRect, or Rectangle with a null pen
    const DrawOp* FindText(std::string_view text) const;  // first TextOut or DrawText of it
    std::vector<std::string> Texts() const;

protected:
    void DoLine(DrawPoint from, DrawPoint to) override;
    void DoPolyline(const std::vector<DrawPoint>& points) override;
    void DoRectangle(const DrawRect& rect) override;
    void DoPolygon(const std::vector<DrawPoint>& points) override;
    void DoEllipse(const DrawRect& rect) override;
    void DoFillRect(const DrawRect& rect, const DrawBrush& brush) override;
    void DoTextOut(DrawPoint at, std::string_view text) override;
    void DoDrawText(const DrawRect& rect, std::string_view text, uint32_t format) override;
    DrawSize DoGetTextExtent(std::string_view text) const override;
    DrawTextMetrics DoGetTextMetrics() const override;
    void DoCopyBitmap(const DrawRect& rect, const DrawBitmap& bitmap, bool inverted) override;

private:
    DrawOp Make(DrawOp::Kind kind) const;
    int32_t CharWidth() const;
    int32_t LineHeight() const;

    std::vector<DrawOp> m_ops;
};
