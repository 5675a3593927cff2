// The SFC symbol painter through the recording drawing context: each
// symbol's lines and boxes in the cell, the number and comment texts, the
// highlight frame and the live state of a step while monitoring or
// simulating.

#include "sfc/SfcPainter.h"

#include "app/MainFrameState.h"
#include "tests/support/RecordingDrawContext.h"
#include "tests/support/RecordingFrame.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Draws each symbol of the chart into a small cell through CSfcPainter and checks the operations a
// recording context kept. The fixture hands the painter the addresses of a frame state, a
// simulator display and a list of polled values, so a test changes those and draws again to get
// another live state. Most tests set the painter's number or flags, draw once and compare boxes,
// lines, texts and pens. The last part reads operands through the same painter and logs the
// accesses made on the display.
constexpr DrawRect kCell{0, 0, 100, 25};

// A display holding bits by letter and number.
class StepDisplay : public ISimulatorDisplay {
public:
    // Answers a read of width 0 from the map, keyed like "S30". Any other width or an unlisted bit
    // fails and leaves value as it was, so a stored 0 stays distinct from a missing bit.
    bool ReadElementValue(const std::string& letter, int32_t number, int32_t& value, int32_t width) const override
    {
        const auto found = bits.find(letter + std::to_string(number));
        if (width != 0 || found == bits.end())
            return false;
        value = found->second;
        return true;
    }
    int32_t ReadPreviousScanBit(char, int32_t) const override { return -1; }
    std::map<std::string, int32_t> bits;
};

class SfcPainterTest : public testing::Test {
protected:
    // The painter gets addresses, so flags and values a test changes after this point count at its
    // next draw.
    void SetUp() override
    {
        frame.m_pSimulatorDisplay = &display;
        painter.SetFrame(&frame);
        painter.SetMonitorValues(&values);
    }

    // Keeps the drawing order, so comparing with a list also checks which box came first.
    std::vector<DrawRect> Boxes() const
    {
        std::vector<DrawRect> boxes;
        for (const DrawOp& op : dc.OpsOf(DrawOp::Kind::Rectangle))
            boxes.push_back(op.rect);
        return boxes;
    }
    // The pens of the boxes drawn over the rectangle.
    std::vector<DrawPen> PensOf(const DrawRect& rect) const
    {
        std::vector<DrawPen> pens;
        for (const DrawOp& op : dc.OpsOf(DrawOp::Kind::Rectangle))
            if (op.rect == rect)
                pens.push_back(op.pen);
        return pens;
    }

    // The painter is declared after the frame, display and values it points at, and is therefore
    // destroyed before them.
    RecordingFrameState frame;
    StepDisplay display;
    MonitorValueList values;
    CSfcPainter painter;
    CRecordingDrawContext dc;
};

TEST_F(SfcPainterTest, InitialStepBoxesNumberAndStem)
{
    painter.m_strNumber = "0";
    painter.DrawInitialStep(dc, kCell, false);
    EXPECT_EQ(Boxes(), (std::vector<DrawRect>{{1, 1, 25, 25}, {3, 3, 23, 23}}));
    // The stem runs from y 25 to the bottom of the cell. In a cell 25 high its length is zero; the
    // 50 high cell of the next test gives 25 to 50.
    EXPECT_TRUE(dc.HasLine({12, 25}, {12, 25}));
    const DrawOp* number = dc.FindText("0");
    ASSERT_NE(number, nullptr);
    // Mode 0 in (25, 0, 100, 25): from the left edge, centred vertically.
    const DrawSize extent = dc.GetTextExtent("0");
    EXPECT_EQ(number->rect, (DrawRect{25, 12 - extent.cy / 2, 25 + extent.cx, 12 - extent.cy / 2 + extent.cy}));
    EXPECT_EQ(number->format, 0u);
    // Drawing uses up the number, so it has to be set again before each draw that should show one.
    EXPECT_TRUE(painter.m_strNumber.empty());
}

TEST_F(SfcPainterTest, StepDrawsWithTheOutlinePenAndFailedStepsShowAQuestionMark)
{
    // An unusual pen is selected first to show that the outline ignores it and that it is selected
    // again afterwards.
    dc.SelectPen(DrawPen::Solid(Rgb(9, 9, 9), 3));
    painter.m_strNumber = "20";
    painter.DrawStep(dc, {0, 0, 100, 50}, true);
    EXPECT_EQ(Boxes(), (std::vector<DrawRect>{{1, 1, 25, 25}}));
    EXPECT_EQ(dc.OpsOf(DrawOp::Kind::Rectangle)[0].pen, DrawPen::Solid(kDrawBlack, 0));
    EXPECT_NE(dc.FindText("?20"), nullptr);
    EXPECT_TRUE(dc.HasLine({12, 25}, {12, 50}));
    EXPECT_EQ(dc.GetPen(), DrawPen::Solid(Rgb(9, 9, 9), 3));

    // Without clearing, the "?20" of the step would still be found and the jump's check below
    // would fail.
    dc.Clear();
    painter.m_strNumber = "20";
    painter.DrawJump(dc, kCell);
    EXPECT_NE(dc.FindText("20"), nullptr);
    EXPECT_EQ(dc.FindText("?20"), nullptr);
}

TEST_F(SfcPainterTest, SymbolLinesAtTheirPlaces)
{
    // One symbol by its kind number, with the complete set of lines expected for it.
    struct Case {
        int32_t kind;
        std::vector<std::pair<DrawPoint, DrawPoint>> lines;
    };
    // The cell's middle is 12, from 25 / 2 in integers. The double rails of kinds 16 to 21 lie two
    // units either side of it, at 10 and 14. Some verticals overshoot the cell: kind 19 runs from
    // 26 to -1, one unit past both edges.
    const Case cases[] = {
        {2, {{{12, 0}, {12, 26}}, {{0, 12}, {25, 12}}}},
        {3, {{{12, 0}, {12, 17}}, {{3, 8}, {12, 16}}, {{21, 8}, {12, 16}}}},
        {4, {{{12, 0}, {12, 8}}, {{5, 8}, {13, 16}}, {{19, 8}, {11, 16}}, {{5, 8}, {19, 8}}}},
        {9, {{{12, 0}, {12, 25}}}},
        {10, {{{0, 12}, {100, 12}}, {{12, 12}, {12, 0}}}},
        {11, {{{0, 12}, {100, 12}}, {{12, 12}, {12, 25}}}},
        {12, {{{0, 12}, {100, 12}}}},
        {13, {{{12, 12}, {100, 12}}, {{12, 0}, {12, 26}}}},
        {14, {{{0, 12}, {12, 12}}, {{12, 12}, {12, 0}}}},
        {15, {{{0, 12}, {12, 12}}, {{12, 12}, {12, 25}}}},
        {16, {{{0, 10}, {100, 10}}, {{0, 14}, {100, 14}}, {{12, 0}, {12, 10}}}},
        {17, {{{0, 10}, {100, 10}}, {{0, 14}, {100, 14}}, {{12, 25}, {12, 14}}}},
        {18, {{{0, 10}, {100, 10}}, {{0, 14}, {100, 14}}}},
        {19, {{{12, 10}, {100, 10}}, {{12, 14}, {100, 14}}, {{12, 26}, {12, -1}}}},
        {20, {{{0, 10}, {12, 10}}, {{0, 14}, {12, 14}}, {{12, 14}, {12, 0}}}},
        {21, {{{0, 10}, {12, 10}}, {{0, 14}, {12, 14}}, {{12, 10}, {12, 25}}}},
    };
    for (const Case& c : cases) {
        dc.Clear();
        painter.DrawKind(dc, c.kind, kCell, false);
        const auto lines = dc.OpsOf(DrawOp::Kind::Line);
        // The count catches surplus lines and the loop below catches missing ones; the drawing
        // order does not matter.
        EXPECT_EQ(lines.size(), c.lines.size()) << "kind " << c.kind;
        for (const auto& [from, to] : c.lines)
            EXPECT_TRUE(dc.HasLine(from, to)) << "kind " << c.kind << " (" << from.x << ", " << from.y << ")";
    }
    // A kind without a symbol draws nothing.
    for (int32_t kind : {5, 8, 24, -1}) {
        dc.Clear();
        painter.DrawKind(dc, kind, kCell, false);
        EXPECT_TRUE(dc.Ops().empty()) << kind;
    }
}

TEST_F(SfcPainterTest, BlocksAreABoxWithTheirLetter)
{
    // The failed flag is set for both blocks, yet no question mark may appear: the letter stays as
    // it is.
    painter.DrawKind(dc, 22, kCell, true);
    painter.DrawKind(dc, 23, kCell, true);
    EXPECT_EQ(Boxes(), (std::vector<DrawRect>{{1, 1, 25, 25}, {1, 1, 25, 25}}));
    ASSERT_NE(dc.FindText("L"), nullptr);
    EXPECT_EQ(dc.FindText("L")->points[0], (DrawPoint{8, 5}));
    ASSERT_NE(dc.FindText("B"), nullptr);
    EXPECT_EQ(dc.FindText("?"), nullptr);
}

TEST_F(SfcPainterTest, HighlightFillsTheCellBlueAndDrawsTheSymbolTransparent)
{
    painter.m_bHighlight = 1;
    painter.m_strNumber = "5";
    painter.DrawInitialStep(dc, kCell, false);
    const auto boxes = dc.OpsOf(DrawOp::Kind::Rectangle);
    // Three boxes: the fill of the cell, then the outer and inner box of the step. The fill must
    // come first, and the other two need the null brush, or they would cover the blue.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].rect, kCell);
    EXPECT_EQ(boxes[0].brush, DrawBrush::Solid(kSfcBlue));
    EXPECT_EQ(boxes[1].brush.style, BrushStyle::Null);
    EXPECT_EQ(dc.FindText("5")->bkMode, BackgroundMode::Transparent);
    // Both put back afterwards.
    EXPECT_EQ(dc.GetBrush(), DrawBrush{});
    EXPECT_EQ(dc.GetBkMode(), BackgroundMode::Opaque);
}

TEST_F(SfcPainterTest, CommentRowsOfFourteenBytesOnCharacterBoundaries)
{
    painter.m_bShowComments = 1;
    painter.m_strComment = std::string(50, 'a');
    painter.m_strNumber = "20";
    // The 50 bytes split into 14 + 14 + 14 + 8, one row every 16 units from y 27. The number is
    // not among the TextOut operations, so these are the comment rows alone.
    painter.DrawStep(dc, {0, 0, 100, 100}, false);
    std::vector<std::pair<size_t, DrawPoint>> rows;
    for (const DrawOp& op : dc.OpsOf(DrawOp::Kind::TextOut)) {
        rows.emplace_back(op.text.size(), op.points[0]);
        EXPECT_EQ(op.font.face, "Times New Roman");
        EXPECT_EQ(op.font.height, 15);
    }
    EXPECT_EQ(rows, (std::vector<std::pair<size_t, DrawPoint>>{
                        {14, {14, 27}}, {14, {14, 43}}, {14, {14, 59}}, {8, {14, 75}}}));

    EXPECT_EQ(CSfcPainter::CommentRows(std::string(14, 'a'), 0, 100).size(), 1u);
    EXPECT_TRUE(CSfcPainter::CommentRows("", 0, 100).empty());
    // Thirteen letters and a two-byte character: the character starts row 2.
    const std::string mixed = std::string(13, 'a') + "\xD6\xD0" + "b";
    // The literal is split before the b because b is a hex digit and would otherwise be taken into
    // the escape \xD0.
    EXPECT_EQ(CSfcPainter::CommentRows(mixed, 0, 100),
              (std::vector<std::string>{std::string(13, 'a'), "\xD6\xD0" "b"}));
    // A comment ending in a lone lead byte is read no further than its end.
    const std::string cut = std::string(14, 'a') + "\xD6";
    EXPECT_EQ(CSfcPainter::CommentRows(cut, 0, 100), (std::vector<std::string>{std::string(14, 'a'), "\xD6"}));
    // Rows stop at the rectangle's bottom.
    EXPECT_EQ(CSfcPainter::CommentRows(std::string(50, 'a'), 0, 20).size(), 2u);
}

TEST_F(SfcPainterTest, ActiveStepsShowBlueWhileMonitoringOrSimulating)
{
    // Clears the recorder before each draw, so the pens counted afterwards belong to the newest
    // symbol.
    const auto draw = [this](bool initial, const std::string& number) {
        dc.Clear();
        painter.m_strNumber = number;
        if (initial)
            painter.DrawInitialStep(dc, kCell, false);
        else
            painter.DrawStep(dc, kCell, false);
    };
    values.push_back(MakeMonitorValue("S20", 1));
    values.push_back(MakeMonitorValue("S21", 2));
    values.push_back(MakeMonitorValue("S0", 1));
    // Not monitoring: the list is not consulted.
    draw(false, "20");
    // One pen on the box means the black outline alone; an active step gets a second rectangle
    // over it.
    EXPECT_EQ(PensOf({1, 1, 25, 25}).size(), 1u);

    frame.m_bMonitoring = 1;
    draw(false, "20");
    // The blue frame comes after the black outline. It is 2 wide on a step, while an initial step
    // gets width 1 on both of its boxes.
    EXPECT_EQ(PensOf({1, 1, 25, 25}), (std::vector<DrawPen>{DrawPen::Solid(kDrawBlack, 0), DrawPen::Solid(kSfcBlue, 2)}));
    draw(true, "0");
    EXPECT_EQ(PensOf({3, 3, 23, 23}).back(), DrawPen::Solid(kSfcBlue, 1));
    EXPECT_EQ(PensOf({1, 1, 25, 25}).back(), DrawPen::Solid(kSfcBlue, 1));
    for (const char* number : {"21", "22"}) {  // 2, and not listed (-1)
        draw(false, number);
        EXPECT_EQ(PensOf({1, 1, 25, 25}).size(), 1u) << number;
    }
    EXPECT_EQ(painter.GetMonitoredValue("S22"), -1);

    // From here the state comes from the display's bits instead of the polled list.
    frame.m_bMonitoring = 0;
    frame.m_bSimulating = 1;
    display.bits["S30"] = 1;
    display.bits["S31"] = 0;
    draw(false, "30");
    EXPECT_EQ(PensOf({1, 1, 25, 25}).back(), DrawPen::Solid(kSfcBlue, 2));
    draw(false, "31");
    EXPECT_EQ(PensOf({1, 1, 25, 25}).size(), 1u);
    draw(false, "20");  // the polled list is not the simulator's
    EXPECT_EQ(PensOf({1, 1, 25, 25}).size(), 1u);

    int32_t value = 0;
    // A letter without a number is no operand, so the read fails. S30 succeeds although the wide
    // flag is set, which shows it is still read with width 0, the one width this display answers.
    EXPECT_FALSE(painter.ReadOperandValue("S", &value, true));
    EXPECT_TRUE(painter.ReadOperandValue("S30", &value, true));
    EXPECT_EQ(value, 1);
}

// The painter's reader is the shared one, and its wide flag reads a Z
// index of a digit group as the 32-bit pair; a V index stays 16 bits.
TEST(SfcPainterReads, TheWideFlagWidensAZIndex)
{
    // Logs each read as letter@number/width and answers 1, so a failed lookup never cuts a
    // sequence of reads short.
    class ReadLog : public ISimulatorDisplay {
    public:
        bool ReadElementValue(const std::string& letter, int32_t number, int32_t& value, int32_t width) const override
        {
            reads.push_back(letter + "@" + std::to_string(number) + "/" + std::to_string(width));
            value = 1;
            return true;
        }
        int32_t ReadPreviousScanBit(char, int32_t) const override { return -1; }
        // Mutable because the logging happens inside a const method.
        mutable std::vector<std::string> reads;
    };
    // For K4M0Z1 the index is read first, 32 bits wide with the flag and 16 without, and then the
    // digit group. The second read is the same in both cases.
    const struct {
        const char* operand;
        bool wide;
        std::vector<std::string> reads;
    } cases[] = {
        {"S20", true, {"S@20/0"}},
        {"K4M0Z1", true, {"Z@1/32", "K4M0@1/1"}},
        {"K4M0Z1", false, {"Z@1/16", "K4M0@1/1"}},
        {"K4M0V1", true, {"V@1/16", "K4M0@1/1"}},
    };
    for (const auto& c : cases) {
        // A fresh log, frame and painter for each case keep the reads of one operand out of the
        // next comparison.
        ReadLog log;
        RecordingFrameState frame;
        frame.m_pSimulatorDisplay = &log;
        CSfcPainter painter;
        painter.SetFrame(&frame);
        int32_t value = 0;
        EXPECT_TRUE(painter.ReadOperandValue(c.operand, &value, c.wide)) << c.operand;
        EXPECT_EQ(log.reads, c.reads) << c.operand << " " << c.wide;
    }
}

TEST_F(SfcPainterTest, EmptyNumberLeavesTheRightBlank)
{
    // The number was never set, and no DrawText is issued at all, not even one with an empty text.
    painter.DrawStep(dc, kCell, false);
    EXPECT_TRUE(dc.OpsOf(DrawOp::Kind::DrawText).empty());
}

} // namespace
