// The trend display as it is drawn, through the recording drawing context.

#include "monitor/ScopePainter.h"

#include "tests/support/RecordingDrawContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

namespace {

// Paints the trend display into a recording drawing context and compares the recorded operations
// with the geometry the model gives. SetUp() adds one model channel per curve in the same order,
// so channel i is drawn with the colour and limits of curves[i]. Paint() clears the recording
// first, so a test sees the last painting alone; the tests of the title, the value strip and the
// zero marker call those parts of the painter directly. Text widths depend on the selected font,
// so a test selects the painter's font before it measures.
class ScopePainterTest : public testing::Test {
protected:
    void SetUp() override
    {
        scope.SetClientSize(600, 300);
        curves.push_back({Rgb(255, 0, 0), "D0", 16, 0, 0.0F, 400.0F, 200.0F, 1.0F});
        curves.push_back({Rgb(0, 255, 0), "M0", 1, 0, 0.0F, 1500.0F, 750.0F, 1.0F});
        for (const GraphMonitorEntry& curve : curves) {
            scope.AddChannel(curve.colour);
        }
    }
    void Paint()
    {
        dc.Clear();
        CScopePainter(dc, scope, curves).Paint();
    }
    const DrawOp& Text(const std::string& text, DrawColor colour) const
    {
        // The colour is part of the search because the same text can be drawn more than once:
        // "0.0" is both a curve label and the first time label.
        for (const DrawOp& op : dc.Ops()) {
            if (op.kind == DrawOp::Kind::TextOut && op.text == text && op.textColor == colour) {
                return op;
            }
        }
        ADD_FAILURE() << "no text " << text;
        // An empty operation that outlives the call, so the returned reference stays valid after a
        // miss. It has no points, which is why callers reach the first one with at(0).
        static const DrawOp none;
        return none;
    }

    CScopeModel scope;
    std::vector<GraphMonitorEntry> curves;
    CRecordingDrawContext dc;
};

TEST_F(ScopePainterTest, PanelPlotAndGridInTheirColours)
{
    Paint();
    const std::vector<DrawOp> fills = dc.OpsOf(DrawOp::Kind::FillRect);
    // The order counts as much as the rectangles: the panel lies on the background and the plot on
    // the panel, so a larger fill drawn later would cover the smaller ones.
    ASSERT_GE(fills.size(), 3u);
    EXPECT_EQ(fills[0].rect, (DrawRect{0, 0, 600, 300}));
    EXPECT_EQ(fills[0].brush.color, CScopePainter::kBackground);
    EXPECT_EQ(fills[1].rect, scope.Panel());
    EXPECT_EQ(fills[1].brush.color, CScopePainter::kPanel);
    EXPECT_EQ(fills[2].rect, scope.Plot());
    EXPECT_EQ(fills[2].brush.color, CScopePainter::kPlot);
    const ScopeRect clip = CScopePainter::ClipRect(scope);
    EXPECT_TRUE(dc.HasLine({clip.left, scope.ZeroLine()}, {clip.right, scope.ZeroLine()}));
    std::set<int32_t> rows;
    std::set<int32_t> columns;
    for (const DrawOp& line : dc.OpsOf(DrawOp::Kind::Line)) {
        // Other lines are recorded as well, so the grid is picked out by its pen colour.
        if (line.pen.color != CScopePainter::kGrid) {
            continue;
        }
        for (const DrawPoint& point : line.points) {
            EXPECT_GE(point.x, clip.left);
            EXPECT_LE(point.x, clip.right);
            EXPECT_GE(point.y, clip.top);
            EXPECT_LE(point.y, clip.bottom);
        }
        (line.points[0].y == line.points[1].y ? rows : columns).insert(line.points[0].y == line.points[1].y
                                                                          ? line.points[0].y
                                                                          : line.points[0].x);
    }
    // A quarter of the plot apart from the zero line, and the plot's quarters.
    const int32_t quarter = scope.Plot().Height() / 4;
    const int32_t y0 = scope.ZeroLine();
    EXPECT_EQ(rows, (std::set<int32_t>{y0 - quarter, y0, y0 + quarter}));
    const std::vector<int32_t> vertical = scope.VerticalGridLines();
    EXPECT_EQ(columns, (std::set<int32_t>(vertical.begin(), vertical.end())));
}

TEST_F(ScopePainterTest, TracesAreColouredPolylinesInsideThePlot)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Values that have no place in the plot: the infinities and 1e12 must end at the edges and NaN
    // must still give a point, so both traces keep three points.
    scope.AddSample(0.0, {0, -inf});
    scope.AddSample(0.1, {200, std::numeric_limits<double>::quiet_NaN()});
    scope.AddSample(0.2, {1e12, inf});
    Paint();
    const std::vector<DrawOp> traces = dc.OpsOf(DrawOp::Kind::Polyline);
    ASSERT_EQ(traces.size(), 2u);
    const ScopeRect clip = CScopePainter::ClipRect(scope);
    for (std::size_t channel = 0; channel < traces.size(); ++channel) {
        // The trace's colour comes from the curve and its place in the list from the channel,
        // which ties the two orders together.
        EXPECT_EQ(traces[channel].pen, DrawPen::Solid(curves[channel].colour, 2));
        ASSERT_EQ(traces[channel].points.size(), 3u);
        for (const DrawPoint& point : traces[channel].points) {
            EXPECT_GE(point.x, clip.left);
            // Strictly less than on the right, while the other three edges may be touched.
            EXPECT_LT(point.x, clip.right);
            EXPECT_GE(point.y, clip.top);
            EXPECT_LE(point.y, clip.bottom);
        }
    }
    EXPECT_EQ(traces[0].points[0].y, scope.ZeroLine());
    // 200 is half of the curve's range of 400 and the zero line is at half height, so this sample
    // reaches the top and is held 2 pixels below it.
    EXPECT_EQ(traces[0].points[1].y, scope.Plot().top + 2);
    EXPECT_EQ(traces[1].points[0].y, scope.Plot().bottom - 2);
    EXPECT_EQ(traces[1].points[2].y, scope.Plot().top + 2);
    // One sample is no line yet.
    scope.Clear();
    scope.AddSample(0.0, {1, 1});
    Paint();
    EXPECT_TRUE(dc.OpsOf(DrawOp::Kind::Polyline).empty());
}

TEST_F(ScopePainterTest, LabelsStandBesideAndUnderThePlot)
{
    Paint();
    // Measured with the font the labels are drawn in; with another one the extents and the ascent
    // would not fit the recorded positions.
    dc.SelectFont(CScopePainter::LabelFont());
    const DrawTextMetrics metrics = dc.GetTextMetrics();
    const ScopeRect& plot = scope.Plot();
    // Curve labels: right-aligned 2 pixels left of the plot, on their baselines.
    const std::vector<ScopeLabel> red = scope.CurveLabels(0, 2, 0, 400);
    ASSERT_EQ(red.size(), 3u);
    for (const ScopeLabel& label : red) {
        const DrawOp& op = Text(label.text, curves[0].colour);
        EXPECT_EQ(op.points.at(0).x + dc.GetTextExtent(label.text).cx, plot.left - 2) << label.text;
        // The model gives the baseline, while the text is drawn from its upper left corner, so the
        // ascent is taken off.
        EXPECT_EQ(op.points.at(0).y, label.at.y - metrics.ascent) << label.text;
        EXPECT_EQ(op.bkMode, BackgroundMode::Transparent);
    }
    // The second curve runs from 0 to 1500: its middle label is 750, and its upper one is 1500
    // shortened to 2K. Text() records a failure by itself if one is not there, so the return value
    // is not needed.
    Text("750", curves[1].colour);
    Text("2K", curves[1].colour);
    // Time labels in yellow from the plot's bottom + 2.
    const DrawOp& first = Text("0.0", CScopePainter::kTimeLabel);
    EXPECT_EQ(first.points.at(0), (DrawPoint{plot.left, plot.bottom + 2}));
    // The first label starts at the plot's left edge, the last ends at its right edge and the
    // middle one is centred, so the outer labels do not stick out past the plot.
    const DrawOp& last = Text("20.0", CScopePainter::kTimeLabel);
    EXPECT_EQ(last.points.at(0).x + dc.GetTextExtent("20.0").cx, plot.right);
    const DrawOp& middle = Text("10.0", CScopePainter::kTimeLabel);
    EXPECT_EQ(middle.points.at(0).x + dc.GetTextExtent("10.0").cx / 2, plot.left + plot.Width() / 2);
}

TEST_F(ScopePainterTest, TheArrowUnderTheMouseTurnsGreen)
{
    const auto arrowColours = [this] {
        std::vector<DrawColor> colours;
        for (const DrawOp& op : dc.OpsOf(DrawOp::Kind::Polygon)) {
            colours.push_back(op.brush.color);
        }
        return colours;
    };
    Paint();
    EXPECT_EQ(arrowColours(), (std::vector<DrawColor>{CScopePainter::kArrow, CScopePainter::kArrow}));
    const std::array<ScopePoint, 3> left = scope.ArrowCorners(CScopeModel::kLeftArrow);
    const ScopePoint inside{(left[0].x + left[1].x + left[2].x) / 3, (left[0].y + left[1].y + left[2].y) / 3};
    // True means that the arrow under the mouse has changed and a repaint is due. The second call
    // at the same place reports false, which spares a repaint for each small movement.
    EXPECT_TRUE(scope.OnMouseMove(inside));
    EXPECT_FALSE(scope.OnMouseMove(inside));
    Paint();
    // The right arrow is drawn first and the left one second, so the hot colour is expected at
    // index 1. The corner points checked next confirm that it is the left arrow.
    EXPECT_EQ(arrowColours(), (std::vector<DrawColor>{CScopePainter::kArrow, CScopePainter::kHotArrow}));
    EXPECT_EQ(dc.OpsOf(DrawOp::Kind::Polygon)[1].points,
              std::vector<DrawPoint>(left.begin(), left.end()));
    // Leaving the arrow is a change too, or it would stay green.
    EXPECT_TRUE(scope.OnMouseMove({0, 0}));
    EXPECT_EQ(scope.HotArrow(), CScopeModel::kNoArrow);
}

TEST_F(ScopePainterTest, TheTitleStandsCentredWithItsTileAcrossTheRestOfItsBand)
{
    scope.SetTitle("Level");
    CScopePainter(dc, scope, curves).DrawTitle();
    const DrawOp& title = Text("Level", CScopePainter::kTitle);
    EXPECT_EQ(title.font, CScopePainter::TitleFont());
    dc.SelectFont(CScopePainter::TitleFont());
    const DrawSize extent = dc.GetTextExtent("Level");
    // Centred in both directions: half of what the text leaves free of the 600 pixel width and of
    // the title band's height.
    EXPECT_EQ(title.points.at(0), (DrawPoint{(600 - extent.cx) / 2, (CScopePainter::kTitleHeight - extent.cy) / 2}));
    // The tiles cover the band left and right of the text, gap-free, the
    // last one on each side cut to what is left of it.
    const DrawBitmap& tile = CScopePainter::TitleTile();
    std::vector<DrawRect> covered;
    for (const DrawOp& op : dc.OpsOf(DrawOp::Kind::Bitmap)) {
        EXPECT_EQ(op.rect.top, 0);
        EXPECT_EQ(op.rect.Height(), tile.height);
        // A cut tile must still start with the tile's first pixel, so the pattern is cut at its
        // far side and not at its beginning.
        EXPECT_EQ(op.bitmap.pixels.front(), tile.pixels.front());
        EXPECT_FALSE(op.inverted);
        covered.push_back(op.rect);
    }
    // The tiles keep 4 pixels clear of the text on either side.
    const int32_t gapLeft = title.points[0].x - 4;
    const int32_t gapRight = title.points[0].x + extent.cx + 4;
    ASSERT_FALSE(covered.empty());
    EXPECT_EQ(covered.front().left, 0);
    EXPECT_EQ(covered.back().right, 600);
    for (std::size_t i = 1; i < covered.size(); ++i) {
        // Each tile starts where the one before it ended, with one jump from the left end of the
        // gap to its right end.
        EXPECT_EQ(covered[i].left, covered[i - 1].right == gapLeft ? gapRight : covered[i - 1].right) << i;
    }
    // The loop alone would also accept tiles that run straight on under the text. A tile that ends
    // exactly at the gap rules this out.
    EXPECT_TRUE(std::any_of(covered.begin(), covered.end(), [&](const DrawRect& r) { return r.right == gapLeft; }));
}

TEST_F(ScopePainterTest, TheValueStripAndItsReadoutLieInTheBandUnderThePanel)
{
    scope.SetValueLabels("Temp", "C");
    scope.SetReadout(12.3456);
    CScopePainter(dc, scope, curves).DrawValueStrip();
    CScopePainter(dc, scope, curves).DrawReadout();
    const ScopeRect& panel = scope.Panel();
    // The band starts 5 pixels under the panel and is 51 pixels high, as wide as the panel.
    const DrawRect band{panel.left, panel.bottom + 5, panel.right, panel.bottom + 56};
    const std::vector<DrawOp> fills = dc.OpsOf(DrawOp::Kind::FillRect);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].rect, band);
    EXPECT_EQ(fills[0].brush.color, CScopePainter::kPanel);
    dc.SelectFont(CScopePainter::StripFont());
    const DrawOp& label = Text("Temp", CScopePainter::kStripText);
    const DrawOp& unit = Text("C", CScopePainter::kStripText);
    EXPECT_EQ(label.points.at(0).x, band.left + 8);
    EXPECT_EQ(unit.points.at(0).x + dc.GetTextExtent("C").cx, band.right - 8);
    // The box from the label's end + 20 to the unit's start - 20, centred
    // in the band, black with a sunken edge.
    const DrawRect box = fills[1].rect;
    EXPECT_EQ(fills[1].brush.color, CScopePainter::kReadoutBox);
    EXPECT_EQ(box.left, label.points[0].x + dc.GetTextExtent("Temp").cx + 20);
    EXPECT_EQ(box.right, unit.points[0].x - 20);
    // An odd remainder cannot be halved evenly, so the space above and below may differ by one
    // pixel.
    EXPECT_LE(std::abs((box.top - band.top) - (band.bottom - box.bottom)), 1);
    const auto edgeColour = [this](DrawPoint from, DrawPoint to) {
        for (const DrawOp& line : dc.OpsOf(DrawOp::Kind::Line)) {
            // The points are compared in order, so an edge is found only if it was drawn in the
            // direction given: the left one upwards, the right one downwards.
            if (line.points == std::vector<DrawPoint>{from, to}) {
                return line.pen.color;
            }
        }
        ADD_FAILURE() << "no edge from " << from.x << "," << from.y;
        return DrawColor{};
    };
    // Dark on the left and light on the right makes the box look sunken. The ends are at bottom -
    // 1 and right - 1 because a rectangle's right and bottom lie just outside it.
    EXPECT_EQ(edgeColour({box.left, box.bottom - 1}, {box.left, box.top}), CScopePainter::kDarkEdge);
    EXPECT_EQ(edgeColour({box.right - 1, box.top}, {box.right - 1, box.bottom - 1}), CScopePainter::kLightEdge);
    const DrawOp& readout = Text("12.346", CScopePainter::kReadoutText);
    EXPECT_EQ(readout.font, CScopePainter::ReadoutFont());
    // The readout has a font of its own, so the strip's font selected above would give a wrong
    // extent here.
    dc.SelectFont(CScopePainter::ReadoutFont());
    const DrawSize extent = dc.GetTextExtent("12.346");
    EXPECT_EQ(readout.points.at(0).y, box.top + (box.Height() - extent.cy) / 2);
    EXPECT_GE(readout.points[0].x, box.left);
    EXPECT_LE(readout.points[0].x + extent.cx, box.right);
}

TEST_F(ScopePainterTest, TheZeroMarkerStandsAtTheZeroLinesFractionOfItsStrip)
{
    const ScopeRect& plot = scope.Plot();
    const DrawRect strip{plot.right + 8, plot.top, plot.right + 18, plot.bottom};
    const DrawBitmap& marker = CScopePainter::ZeroMarkerBitmap();
    // The marker's top can move over the strip's height less its own, so that it stays inside at
    // both ends.
    const int32_t free = strip.Height() - marker.height;
    struct Case {
        int32_t position;
        int32_t range;
        bool inverted;
        int32_t top;
    };
    // The top is strip.top + free * position / range: 100 / 200 is half way, 0 / 200 the upper
    // end, 3 / 3 the lower end and 1 / 4 a quarter. The inverted flag changes how the bitmap is
    // drawn, not where.
    for (const Case& c : {Case{100, 200, false, strip.top + free / 2}, Case{0, 200, true, strip.top},
                          Case{3, 3, false, strip.top + free}, Case{1, 4, true, strip.top + free / 4}}) {
        scope.SetZeroLine(c.position, c.range);
        // Without this the second case would find the fills and bitmaps of the first and the
        // counts of 1 would fail.
        dc.Clear();
        CScopePainter(dc, scope, curves).DrawZeroMarker(c.inverted);
        const std::vector<DrawOp> fills = dc.OpsOf(DrawOp::Kind::FillRect);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].rect, strip);
        EXPECT_EQ(fills[0].brush.color, CScopePainter::kPanel);
        EXPECT_TRUE(dc.HasLine({strip.left, strip.bottom - 1}, {strip.left, strip.top}));
        const std::vector<DrawOp> bitmaps = dc.OpsOf(DrawOp::Kind::Bitmap);
        ASSERT_EQ(bitmaps.size(), 1u);
        EXPECT_EQ(bitmaps[0].rect, (DrawRect{strip.left, c.top, strip.left + marker.width, c.top + marker.height}))
            << c.position << "/" << c.range;
        EXPECT_EQ(bitmaps[0].inverted, c.inverted);
        EXPECT_EQ(bitmaps[0].bitmap, marker);
    }
}

} // namespace
