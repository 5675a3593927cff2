// The trend display's samples and geometry without a window.

#include "monitor/ScopeModel.h"

#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks the trend display's model: the time window and its arrows, which samples are kept, how
// values become points in the plot, and the label texts. Geometry follows from SetClientSize(), so
// the tests that look at labels, arrows or points call it first. The window is four spans wide,
// which links the arrows, the time labels and the age at which samples are dropped. Setters and
// clicks report whether something changed. Texts() and Inside() are helpers that reduce labels to
// their strings and an arrow to a point within it.
std::vector<std::string> Texts(const std::vector<ScopeLabel>& labels)
{
    std::vector<std::string> texts;
    for (const ScopeLabel& label : labels) {
        texts.push_back(label.text);
    }
    return texts;
}

ScopePoint Inside(const std::array<ScopePoint, 3>& corners)
{
    // The mean of the three corners lies within the triangle, so the tests need not know where an
    // arrow stands.
    return {(corners[0].x + corners[1].x + corners[2].x) / 3, (corners[0].y + corners[1].y + corners[2].y) / 3};
}

TEST(ScopeModelTest, TheArrowsStretchTheTimeWindow)
{
    CScopeModel scope;
    scope.SetClientSize(600, 300);
    EXPECT_EQ(Texts(scope.TimeLabels()), (std::vector<std::string>{"0.0", "5.0", "10.0", "15.0", "20.0"}));
    const ScopePoint right = Inside(scope.ArrowCorners(CScopeModel::kRightArrow));
    const ScopePoint left = Inside(scope.ArrowCorners(CScopeModel::kLeftArrow));
    EXPECT_EQ(scope.ArrowAt(right), CScopeModel::kRightArrow);
    EXPECT_EQ(scope.ArrowAt(left), CScopeModel::kLeftArrow);
    EXPECT_EQ(scope.ArrowAt({10, 10}), CScopeModel::kNoArrow);
    // A click on the right arrow adds 0.1 to the span, so three make 5.0 into 5.3, and the last
    // label is 4 * 5.3 = 21.2.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(scope.OnClick(right));
    }
    EXPECT_EQ(Texts(scope.TimeLabels()), (std::vector<std::string>{"0.0", "5.3", "10.6", "15.9", "21.2"}));
    // 52 clicks bring 5.3 down to 0.1 and the other 48 must change nothing, since a span of 0 or
    // less would leave no window.
    for (int i = 0; i < 100; ++i) {
        scope.OnClick(left);
    }
    EXPECT_NEAR(scope.Span(), 0.1, 1e-9);
    EXPECT_FALSE(scope.OnClick({10, 10}));
}

TEST(ScopeModelTest, KeepsTheSamplesOfTheWindow)
{
    CScopeModel scope;
    // Samples from 0 to 25.0 go into a window of 4 * 5.0 = 20, so about the first 5 seconds must
    // be dropped. The lower bound of 19.8 catches dropping too many, and 1e-9 allows for the
    // rounding of k * 0.1.
    for (int k = 0; k <= 250; ++k) {
        scope.AddSample(k * 0.1, {});
    }
    EXPECT_LE(scope.NewestTime() - scope.OldestTime(), 20.0 + 1e-9);
    EXPECT_GT(scope.NewestTime() - scope.OldestTime(), 19.8);
}

TEST(ScopeModelTest, TracesStayInsideThePlot)
{
    CScopeModel scope;
    scope.SetClientSize(600, 300);
    ASSERT_EQ(scope.AddChannel(0x0000FF), 1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // With the zero line at half height, 100 lies a quarter of the plot above it and 200 at the
    // top. Larger values and the infinities are held 2 pixels inside the edges, and NaN is drawn
    // on the zero line. Each sample keeps its point, so the trace has no gaps.
    const double samples[] = {0, 100, 200, 1e9, -1e9, nan, inf, -inf};
    for (std::size_t k = 0; k < std::size(samples); ++k) {
        scope.AddSample(0.1 * static_cast<double>(k), {samples[k]});
    }
    const std::vector<ScopePoint> points = scope.TracePoints(0);
    ASSERT_EQ(points.size(), std::size(samples));
    const ScopeRect& plot = scope.Plot();
    const int32_t y0 = scope.ZeroLine();
    EXPECT_EQ(points[0].y, y0);
    EXPECT_EQ(points[0].x, plot.left);
    EXPECT_EQ(points[1].y, y0 - plot.Height() / 4);
    // 200 reaches the plot's top edge (the zero line is at half height).
    EXPECT_EQ(points[2].y, plot.top + 2);
    EXPECT_EQ(points[3].y, plot.top + 2);
    EXPECT_EQ(points[4].y, plot.bottom - 2);
    EXPECT_EQ(points[5].y, y0);
    for (const ScopePoint& point : points) {
        EXPECT_GE(point.y, plot.top + 2);
        EXPECT_LE(point.y, plot.bottom - 2);
    }
    EXPECT_TRUE(scope.TracePoints(1).empty());
}

TEST(ScopeModelTest, LabelsAndChannels)
{
    // Thousands, millions and billions are shown as whole numbers, and a half goes to the even
    // neighbour: 1.5 gives 2K, but -2.5 gives -2M.
    EXPECT_EQ(CScopeModel::FormatValue(1500), "2K");
    EXPECT_EQ(CScopeModel::FormatValue(0.125), "0.1");
    EXPECT_EQ(CScopeModel::FormatValue(400), "400");
    EXPECT_EQ(CScopeModel::FormatValue(-2.5e6), "-2M");
    EXPECT_EQ(CScopeModel::FormatValue(3e9), "3G");
    CScopeModel scope;
    scope.SetClientSize(600, 300);
    EXPECT_EQ(Texts(scope.CurveLabels(0, 1, 0, 400)), (std::vector<std::string>{"200", "0.0", "400"}));
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(scope.AddChannel(static_cast<uint32_t>(i)), 1);
    }
    // Eight channels are the limit, and a ninth is refused with 0.
    EXPECT_EQ(scope.AddChannel(0x123456), 0);
    EXPECT_EQ(scope.ChannelCount(), 8);
    // The channels behind the removed one move up: index 2 now has the colour 3 that was added at
    // index 3. Index 7 is then past the end and reads as white.
    EXPECT_EQ(scope.RemoveChannel(2), 1);
    EXPECT_EQ(scope.ChannelColor(2), 3u);
    EXPECT_EQ(scope.ChannelColor(7), CScopeModel::kWhite);
    EXPECT_EQ(scope.RemoveChannel(8), 0);
    EXPECT_EQ(scope.HorizontalGridLines().front(), scope.ZeroLine());
    EXPECT_EQ(scope.VerticalGridLines().size(), 3u);
}

TEST(ScopeModelTest, SpanZeroLineAndTextsOfTheFurtherParts)
{
    CScopeModel scope;
    scope.SetClientSize(600, 300);
    // The model holds its texts in GBK, while the literals here are UTF-8, so they are converted
    // before the comparison.
    EXPECT_EQ(scope.Title(), platform::Utf8ToGbk("示波器"));
    EXPECT_EQ(scope.ValueLabel(), platform::Utf8ToGbk("数值"));
    EXPECT_EQ(scope.Unit(), platform::Utf8ToGbk("度"));
    EXPECT_EQ(scope.Readout(), 0.0);
    // Each setter tells whether the display has to be drawn again.
    EXPECT_FALSE(scope.SetSpan(5.0));
    EXPECT_TRUE(scope.SetSpan(2.5));
    EXPECT_EQ(Texts(scope.TimeLabels()).back(), "10.0");
    EXPECT_FALSE(scope.SetZeroLine(100, 200));
    // The line lies at position / range of the plot's height from its top: 100 / 400 is a quarter
    // and 50 / 400 an eighth. The default is 100 / 200, which is why setting that pair just before
    // reports no change.
    EXPECT_TRUE(scope.SetZeroLine(100, 400));
    EXPECT_EQ(scope.ZeroLine(), scope.Plot().top + scope.Plot().Height() / 4);
    EXPECT_TRUE(scope.SetZeroLine(50, 400));
    // A range of nothing or less would divide by it: refused, kept.
    EXPECT_FALSE(scope.SetZeroLine(1, 0));
    EXPECT_FALSE(scope.SetZeroLine(1, -2));
    EXPECT_EQ(scope.ZeroLine(), scope.Plot().top + scope.Plot().Height() / 8);
    for (const auto& [value, text] : std::vector<std::pair<double, std::string>>{
             {0.0, "0.000"}, {12.3456, "12.346"}, {-1.5, "-1.500"}, {123456.0, "123456.000"}}) {
        EXPECT_EQ(CScopeModel::ReadoutText(value), text);
    }
}

} // namespace
