/*
 * Holds recent samples as one queue of times beside a value queue for each channel, and turns them
 * into plot pixels, label texts and arrow hits. SetClientSize lays out the panel and plot
 * rectangles, and the other geometry is worked out from them on each call. Grid, traces, curve
 * labels and zero marker share the zero position as a fraction of a height. The span is a quarter
 * of the time window, so it sets both which samples AddSample drops and how TracePoints scales
 * time.
 */
#include "monitor/ScopeModel.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kSpanStep = 0.1;
constexpr double kMinimumSpan = 0.1;

// The text is cut at 63 characters, so a huge value printed with "%.3f" loses its end instead of
// overrunning the buffer.
std::string Printed(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

CScopeModel::CScopeModel()
    : m_strTitle(platform::Utf8ToGbk("示波器")),
      m_strValueLabel(platform::Utf8ToGbk("数值")),
      m_strUnit(platform::Utf8ToGbk("度"))
{
}

void CScopeModel::AddSample(double time, const std::array<double, kChannels>& values)
{
    m_times.push_back(time);
    for (std::size_t k = 0; k < kChannels; ++k) {
        m_values[k].push_back(values[k]);
    }
    // Times and values are dropped together, because TracePoints pairs them by index. With a span
    // of 5 the window is 20: a sample at 21 drops those before 1 and keeps one at exactly 1. Only
    // the front is compared, so times must come in rising order.
    while (!m_times.empty() && m_times.back() - m_times.front() > 4 * m_dSpan) {
        m_times.pop_front();
        for (std::deque<double>& channel : m_values) {
            channel.pop_front();
        }
    }
}

void CScopeModel::Clear()
{
    m_times.clear();
    for (std::deque<double>& channel : m_values) {
        channel.clear();
    }
}

int32_t CScopeModel::AddChannel(uint32_t color)
{
    if (m_nChannels >= kChannels) {
        return 0;
    }
    // AddSample stores all eight channels whatever the count, so a channel added late shows its
    // earlier samples at once.
    m_colors[static_cast<std::size_t>(m_nChannels++)] = color;
    return 1;
}

int32_t CScopeModel::RemoveChannel(int32_t index)
{
    if (index < 0 || index >= kChannels) {
        return 0;
    }
    // The colours after the removed one move down a place; for index 7 the copied range is empty
    // and only the last slot turns white.
    std::copy(m_colors.begin() + index + 1, m_colors.end(), m_colors.begin() + index);
    m_colors.back() = kWhite;
    m_nChannels = std::max(m_nChannels - 1, 0);
    return 1;
}

int32_t CScopeModel::SetChannelColor(int32_t index, uint32_t color)
{
    if (index < 0 || index >= kChannels) {
        return 0;
    }
    m_colors[static_cast<std::size_t>(index)] = color;
    return 1;
}

bool CScopeModel::SetSpan(double span)
{
    if (span == m_dSpan) {
        return false;
    }
    m_dSpan = span;
    return true;
}

bool CScopeModel::SetZeroLine(int32_t position, int32_t range)
{
    // A range of 0 would divide by it.
    if ((position == m_nZeroPos && range == m_nZeroRange) || range <= 0) {
        return false;
    }
    m_nZeroPos = position;
    m_nZeroRange = range;
    return true;
}

void CScopeModel::SetValueLabels(std::string label, std::string unit)
{
    m_strValueLabel = std::move(label);
    m_strUnit = std::move(unit);
}

std::string CScopeModel::ReadoutText(double value) { return Printed("%.3f", value); }

ScopeRect CScopeModel::TitleBand(int32_t height) const { return {m_client.left, m_client.top, m_client.right, height}; }

ScopeRect CScopeModel::ValueBand() const
{
    return {m_panel.left, m_panel.bottom + 5, m_panel.right, m_panel.bottom + 56};
}

ScopeRect CScopeModel::ReadoutBox(int32_t labelRight, int32_t unitLeft, int32_t height) const
{
    const ScopeRect band = ValueBand();
    const int32_t top = band.top + (band.Height() - height) / 2;
    return {labelRight + 20, top, unitLeft - 20, top + height};
}

ScopeRect CScopeModel::MarkerStrip() const { return {m_plot.right + 8, m_plot.top, m_plot.right + 18, m_plot.bottom}; }

int32_t CScopeModel::ZeroMarkerTop(int32_t height) const
{
    const ScopeRect strip = MarkerStrip();
    // Multiplying before dividing keeps the fraction: 200 free pixels at 100 of 200 give 100. A
    // strip lower than the marker has no free height and puts it at the top.
    return strip.top + std::max(strip.Height() - height, 0) * m_nZeroPos / m_nZeroRange;
}

void CScopeModel::SetClientSize(int32_t width, int32_t height)
{
    m_client = {0, 0, width, height};
    m_panel = {3, 3, width - 3, height - 3};
    // The margins hold the value labels at the left, the marker strip at the right and the time
    // labels and arrows below. A client of 400 x 300 gives a plot from (43, 8) to (374, 272).
    m_plot = {m_panel.left + 40, m_panel.top + 5, m_panel.right - 23, m_panel.bottom - 25};
}

int32_t CScopeModel::ZeroLine() const { return m_plot.top + m_plot.Height() * m_nZeroPos / m_nZeroRange; }

std::vector<int32_t> CScopeModel::HorizontalGridLines() const
{
    const int32_t y0 = ZeroLine();
    // With the plot from 8 to 272 and the zero line at 140, a quarter is 66 and the result is 140,
    // 206, 74, 140: lines on the plot's edges drop out, and the n = 0 pass repeats the zero line.
    // The first entry is not checked against the plot.
    const int32_t quarter = m_plot.Height() / 4;
    std::vector<int32_t> lines = {y0};
    for (int32_t i = 1; i <= 3; ++i) {
        if (y0 + i * quarter < m_plot.bottom) {
            lines.push_back(y0 + i * quarter);
        }
    }
    for (int32_t n = 3; n >= 0; --n) {
        if (y0 - n * quarter > m_plot.top) {
            lines.push_back(y0 - n * quarter);
        }
    }
    return lines;
}

std::vector<int32_t> CScopeModel::VerticalGridLines() const
{
    return {m_plot.left + m_plot.Width() / 4, m_plot.left + m_plot.Width() * 2 / 4, m_plot.left + m_plot.Width() * 3 / 4};
}

std::vector<ScopePoint> CScopeModel::TracePoints(int32_t channel) const
{
    std::vector<ScopePoint> points;
    if (channel < 0 || channel >= m_nChannels || m_times.empty()) {
        return points;
    }
    const double window = 4 * m_dSpan;
    const double height = m_plot.Height();
    const double y0 = ZeroLine();
    const double low = m_plot.top + 2;
    const double high = m_plot.bottom - 2;
    const std::deque<double>& values = m_values[static_cast<std::size_t>(channel)];
    points.reserve(m_times.size());
    for (std::size_t k = 0; k < m_times.size(); ++k) {
        // Time counts from the oldest sample kept, so a trace grows from the left edge and scrolls
        // once the window is full. After the span shrinks, points can lie right of the plot until
        // the next AddSample.
        const double x = (m_times[k] - m_times.front()) / window * m_plot.Width() + m_plot.left;
        // The plot's height stands for four times the top, so a value equal to the top lies one
        // grid quarter above zero: for 100 of 100, 140 - 100 / 400 * 264 = 74.
        double y = y0 - values[k] / (4 * m_dTop) * height;
        // NaN, infinite and far-out values are held inside like large ones,
        // before any conversion to pixels.
        if (std::isnan(y)) {
            // std::clamp would let a NaN through to the integer conversion; a value of 0 with a
            // top of 0 gives one too.
            y = y0;
        }
        y = std::clamp(std::trunc(y), low, high);
        points.push_back({static_cast<int32_t>(std::clamp(x, -1e6, 1e6)), static_cast<int32_t>(y)});
    }
    return points;
}

std::array<ScopePoint, 3> CScopeModel::ArrowCorners(int32_t arrow) const
{
    const int32_t b = m_plot.bottom;
    const int32_t c = m_plot.right + 13;
    if (arrow == kRightArrow) {
        return {ScopePoint{c + 8, b + 10}, ScopePoint{c + 1, b + 15}, ScopePoint{c + 1, b + 5}};
    }
    return {ScopePoint{c - 8, b + 10}, ScopePoint{c - 1, b + 15}, ScopePoint{c - 1, b + 5}};
}

int32_t CScopeModel::ArrowAt(ScopePoint point) const
{
    for (const int32_t arrow : {kRightArrow, kLeftArrow}) {
        const std::array<ScopePoint, 3> t = ArrowCorners(arrow);
        // The cross product's sign tells on which side of an edge the point lies. The two arrows
        // are mirror images and run round in opposite directions, so inside means no mixed signs,
        // whichever sign it is; a point on an edge counts as inside.
        const auto side = [&](ScopePoint a, ScopePoint b) {
            return (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
        };
        const int32_t d1 = side(t[0], t[1]);
        const int32_t d2 = side(t[1], t[2]);
        const int32_t d3 = side(t[2], t[0]);
        const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
        const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(negative && positive)) {
            return arrow;
        }
    }
    return kNoArrow;
}

bool CScopeModel::OnClick(ScopePoint point)
{
    const double before = m_dSpan;
    switch (ArrowAt(point)) {
    // One step moves the end of the time axis by 0.4, four spans. At the minimum a left click
    // changes nothing and returns false.
    case kRightArrow: m_dSpan += kSpanStep; break;
    case kLeftArrow: m_dSpan = std::max(m_dSpan - kSpanStep, kMinimumSpan); break;
    default: break;
    }
    return m_dSpan != before;
}

bool CScopeModel::OnMouseMove(ScopePoint point)
{
    const int32_t arrow = ArrowAt(point);
    if (arrow == m_nHotArrow) {
        return false;
    }
    m_nHotArrow = arrow;
    return true;
}

std::string CScopeModel::FormatValue(double value)
{
    const double a = std::fabs(value);
    if (std::isnan(a)) {
        return "0.0";
    }
    // The unit is chosen before rounding, so 999.7 gives "1000" and not "1K". The sign stays:
    // -3000000 gives "-3M".
    if (a < 1) {
        return Printed("%.1f", value);
    }
    if (a < 1e3) {
        return Printed("%.0f", value);
    }
    if (a < 1e6) {
        return Printed("%.0fK", value * 1e-3);
    }
    if (a < 1e9) {
        return Printed("%.0fM", value * 1e-6);
    }
    return Printed("%.0fG", value * 1e-9);
}

std::vector<ScopeLabel> CScopeModel::TimeLabels() const
{
    const int32_t y = m_plot.bottom + 2;
    // The end labels are aligned inwards to stay within the plot's width. The texts are offsets
    // from the left edge: a span of 5 gives 0.0, 5.0, 10.0, 15.0 and 20.0.
    std::vector<ScopeLabel> labels = {{"0.0", {m_plot.left, y}, -1}};
    for (int32_t i = 1; i <= 3; ++i) {
        labels.push_back({Printed("%.1f", i * m_dSpan), {m_plot.left + i * m_plot.Width() / 4, y}, 0});
    }
    labels.push_back({Printed("%.1f", 4 * m_dSpan), {m_plot.right, y}, 1});
    return labels;
}

std::vector<ScopeLabel> CScopeModel::CurveLabels(int32_t index, int32_t count, double minimum, double maximum) const
{
    const int32_t h = m_plot.Height();
    // Each curve's labels sit 10 pixels below those of the curve before. With the zero line at 140
    // and two curves, the middle labels are at 140 and 150. The minimum block is shifted up by the
    // curve count, so its last line stays at the same height however many curves there are.
    const int32_t s = ZeroLine() + 10 * (index + 1);
    const int32_t x = m_plot.left - 2;
    std::vector<ScopeLabel> labels;
    if (s < m_plot.bottom) {
        labels.push_back({FormatValue((minimum + maximum) / 2), {x, s - 5 * count}, 1});
    }
    labels.push_back({FormatValue(minimum), {x, h / 2 + s - 10 * count + 6}, 1});
    labels.push_back({FormatValue(maximum), {x, s - h / 2 + 4}, 1});
    return labels;
}
