#pragma once
// The trend display drawn through the drawing interface, in pixels of its
// client area: background, panel, the plot (grid and traces), the two
// arrows and the value and time labels. The window draws it into an
// off-screen image and copies that in one step, so ten redraws a second
// do not flicker.

#include "app/DrawContext.h"
#include "monitor/GraphMonitorEntry.h"
#include "monitor/ScopeModel.h"

#include <vector>

class CScopePainter {
public:
    static constexpr DrawColor kBackground = Rgb(0, 0, 0x33);
    static constexpr DrawColor kPanel = Rgb(0x22, 0x22, 0x44);
    static constexpr DrawColor kPlot = kDrawBlack;
    static constexpr DrawColor kGrid = Rgb(192, 192, 192);
    static constexpr DrawColor kLightEdge = kDrawWhite;
    static constexpr DrawColor kDarkEdge = Rgb(85, 85, 85);
    static constexpr DrawColor kArrow = Rgb(192, 192, 192);
    static constexpr DrawColor kHotArrow = Rgb(0, 255, 0);
    static constexpr DrawColor kTimeLabel = Rgb(255, 255, 0);
    static constexpr int32_t kTraceWidth = 2;

    // The curves give the value labels, one set each in its colour.
    CScopePainter(CDrawContext& dc, const CScopeModel& scope, const std::vector<GraphMonitorEntry>& curves)
        : m_dc(dc), m_scope(scope), m_curves(curves)
    {
    }

    // The whole control; the model's geometry must be of the client size.
    void Paint();
    void DrawPanel();
    void DrawGrid();
    void DrawTraces();
    void DrawArrow(int32_t arrow);
    void DrawLabels();
    // The parts the graph monitor leaves unused (see the model): the
    // title with bitmap 129 tiled on both sides, the value strip under the
    // panel, its readout box, and the zero marker (bitmap 130) in the
    // strip right of the plot, inverted when asked.
    void DrawTitle();
    void DrawValueStrip();
    void DrawReadout();
    void DrawZeroMarker(bool inverted);
    // The font of the value and time labels.
    static const DrawFont& LabelFont();
    static const DrawFont& TitleFont();
    static const DrawFont& ReadoutFont();
    static const DrawFont& StripFont();
    // The title's tile (bitmap 129), as high as the title band, and the
    // zero marker (bitmap 130), a green arrow pointing at the plot.
    static const DrawBitmap& TitleTile();
    static const DrawBitmap& ZeroMarkerBitmap();
    static constexpr int32_t kTitleHeight = 24;
    static constexpr DrawColor kTitle = kDrawWhite;
    static constexpr DrawColor kStripText = kDrawWhite;
    static constexpr DrawColor kReadoutBox = kDrawBlack;
    static constexpr DrawColor kReadoutText = Rgb(0, 255, 0);
    // The readout box as the strip's texts place it on this device.
    ScopeRect ReadoutRect();
    // The part of the plot the grid and the traces stay in.
    static ScopeRect ClipRect(const CScopeModel& scope);

private:
    void DrawEdges(const ScopeRect& rect);
    // Copies of `tile` side by side from `left` to `right`, the last one cut.
    void TileAcross(const DrawBitmap& tile, int32_t left, int32_t right, int32_t top);
    // A text whose anchor is its baseline (else its top), aligned by `align`.
    void DrawLabel(const ScopeLabel& label, bool baseline);

    CDrawContext& m_dc;
    const CScopeModel& m_scope;
    const std::vector<GraphMonitorEntry>& m_curves;
};
