#pragma once
// The drawing interface over a QPainter: the window, an off-screen image
// and the printer all draw through it. Every logical point is mapped to a
// device point here and the painter itself stays untransformed, so texts
// read upright on pages whose y runs upwards.

#include "app/DrawContext.h"

#include <QFont>
#include <QFontMetricsF>

#include <deque>

class QPainter;
class QPaintDevice;

class CQtDrawContext final : public CDrawContext {
public:
    // The painter must be active on its device; it is used with the
    // transform it has (the identity for a widget, an image or a printer).
    CQtDrawContext(QPainter& painter, bool printing);

    static DrawDevice DescribeDevice(const QPaintDevice& device, bool printing);
    // The Qt font a font description gives at the current mapping.
    QFont DeviceFont() const;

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
    void StateChanged() override;

private:
    QPointF Map(DrawPoint p) const;
    QRectF MapRect(const DrawRect& rect) const;
    void ApplyPen();
    void ApplyBrush(const DrawBrush& brush);
    QFont Font() const;  // made afresh
    QString Shown(std::string_view text) const;  // in the text code page
    const QFontMetricsF& Metrics() const;
    double DevicePenWidth() const;

    // Fonts made at one scale, by their description: painters switch
    // between a few fonts for every cell.
    struct CachedFont {
        DrawFont font;
        double scaleX;
        double scaleY;
        QFont qfont;
        QFontMetricsF metrics;
    };
    const CachedFont& Current() const;

    QPainter& m_painter;
    mutable std::deque<CachedFont> m_fonts;
    mutable const CachedFont* m_pCurrent = nullptr;
};
