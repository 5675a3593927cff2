#pragma once
// The trend display of the graph monitor without its window: a time
// window of samples of up to eight channels, and the geometry of the
// drawing (panel, plot, grid lines, trace points, label texts, the two
// arrows that stretch the time window). The window paints what this gives.

#include "app/DrawContext.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

using ScopePoint = DrawPoint;
using ScopeRect = DrawRect;

struct ScopeLabel {
    std::string text;
    ScopePoint at;
    int32_t align = 0;  // -1 left, 0 centre, 1 right
};

class CScopeModel {
public:
    CScopeModel();

    static constexpr int32_t kChannels = 8;
    static constexpr uint32_t kWhite = 0xFFFFFFu;
    enum Arrow : int32_t { kNoArrow = -1, kRightArrow = 2, kLeftArrow = 3 };

    // --- samples ------------------------------------------------------------------
    // One sample of all eight channels; samples older than the window go.
    void AddSample(double time, const std::array<double, kChannels>& values);
    void Clear();
    std::size_t SampleCount() const { return m_times.size(); }
    double OldestTime() const { return m_times.empty() ? 0.0 : m_times.front(); }
    double NewestTime() const { return m_times.empty() ? 0.0 : m_times.back(); }

    // --- channels -------------------------------------------------------------------
    int32_t AddChannel(uint32_t color);
    int32_t RemoveChannel(int32_t index);
    int32_t SetChannelColor(int32_t index, uint32_t color);
    int32_t ChannelCount() const { return m_nChannels; }
    uint32_t ChannelColor(int32_t index) const { return m_colors[static_cast<std::size_t>(index)]; }

    // --- scale and window --------------------------------------------------------------
    double Span() const { return m_dSpan; }
    double Top() const { return m_dTop; }
    void SetTop(double top) { m_dTop = top; }
    // Each true when the value changed (the display is then drawn again).
    bool SetSpan(double span);
    bool SetZeroLine(int32_t position, int32_t range);

    // --- geometry -----------------------------------------------------------------------
    void SetClientSize(int32_t width, int32_t height);
    const ScopeRect& Panel() const { return m_panel; }
    const ScopeRect& Plot() const { return m_plot; }
    int32_t ZeroLine() const;
    // The horizontal grid lines (the zero line first) and the vertical ones.
    std::vector<int32_t> HorizontalGridLines() const;
    std::vector<int32_t> VerticalGridLines() const;
    // The points of a channel's trace, held 2 pixels inside the plot.
    std::vector<ScopePoint> TracePoints(int32_t channel) const;
    std::array<ScopePoint, 3> ArrowCorners(int32_t arrow) const;
    // The arrow under a point, kNoArrow for none.
    int32_t ArrowAt(ScopePoint point) const;
    // A click: the right arrow lengthens the window by 0.1 s, the left one
    // shortens it, never below 0.1 s. True when the span changed.
    bool OnClick(ScopePoint point);
    // The arrow under the mouse is marked; true when the mark changed.
    bool OnMouseMove(ScopePoint point);
    int32_t HotArrow() const { return m_nHotArrow; }

    // --- labels --------------------------------------------------------------------------
    // A curve's value as a label: 0.1, 12, 2K, 3M, 1G.
    static std::string FormatValue(double value);
    std::vector<ScopeLabel> TimeLabels() const;
    // The middle, minimum and maximum labels of curve `index` of `count`.
    std::vector<ScopeLabel> CurveLabels(int32_t index, int32_t count, double minimum, double maximum) const;

    // --- title, value strip and readout, zero marker -------------------------------------
    // Parts of the control the graph monitor leaves unused: a title over
    // the top of the client area, a strip under the panel with a value
    // label, a readout box and a unit, and a marker of the zero line in the
    // strip right of the plot. Texts are code-page bytes.
    void SetTitle(std::string title) { m_strTitle = std::move(title); }
    void SetValueLabels(std::string label, std::string unit);
    void SetReadout(double value) { m_dReadout = value; }
    const std::string& Title() const { return m_strTitle; }
    const std::string& ValueLabel() const { return m_strValueLabel; }
    const std::string& Unit() const { return m_strUnit; }
    double Readout() const { return m_dReadout; }
    static std::string ReadoutText(double value);
    // The band of the title across the top of the client area, `height` high.
    ScopeRect TitleBand(int32_t height) const;
    // The band 5 to 56 pixels under the panel, as wide as the panel.
    ScopeRect ValueBand() const;
    // The readout box: from the value label's end + 20 to the unit's start
    // - 20, `height` high and centred in the value band.
    ScopeRect ReadoutBox(int32_t labelRight, int32_t unitLeft, int32_t height) const;
    // The strip right of the plot, and the top of a marker `height` high in
    // it: at the zero line's fraction of the strip's free height.
    ScopeRect MarkerStrip() const;
    int32_t ZeroMarkerTop(int32_t height) const;

private:
    std::deque<double> m_times;
    std::array<std::deque<double>, kChannels> m_values;
    std::array<uint32_t, kChannels> m_colors{kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite};
    int32_t m_nChannels = 0;
    double m_dSpan = 5.0;
    double m_dTop = 100.0;
    int32_t m_nZeroPos = 100;
    int32_t m_nZeroRange = 200;
    int32_t m_nHotArrow = kNoArrow;
    double m_dReadout = 0.0;
    std::string m_strTitle;
    std::string m_strValueLabel;
    std::string m_strUnit;
    ScopeRect m_client;
    ScopeRect m_panel;
    ScopeRect m_plot;
};
