#include "monitor/ScopePainter.h"

#include <algorithm>

const DrawFont& CScopePainter::LabelFont()
{
    static const DrawFont font = DrawFont::Face("Arial", 15, 0, 100);
    return font;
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
    const int32_t right = rect.right - 1;
    const int32_t bottom = rect.bottom - 1;
    m_dc.SelectPen(DrawPen::Solid(kDarkEdge));
    m_dc.MoveTo(rect.left, bottom);
    m_dc.LineTo(rect.left, rect.top);
    m_dc.LineTo(right, rect.top);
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
    m_dc.SelectPen(DrawPen::Solid(kGrid));
    for (const int32_t y : m_scope.HorizontalGridLines()) {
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
            point.x = std::clamp(point.x, clip.left, clip.right - 1);
        }
        m_dc.SelectPen(DrawPen::Solid(m_scope.ChannelColor(channel), kTraceWidth));
        m_dc.Polyline(points);
    }
}

void CScopePainter::DrawArrow(int32_t arrow)
{
    const std::array<ScopePoint, 3> corners = m_scope.ArrowCorners(arrow);
    m_dc.SelectPen(DrawPen::Null());
    m_dc.SelectBrush(DrawBrush::Solid(m_scope.HotArrow() == arrow ? kHotArrow : kArrow));
    m_dc.Polygon({corners.begin(), corners.end()});
}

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
