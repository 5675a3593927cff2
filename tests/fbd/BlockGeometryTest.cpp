// Block geometry: widths, pins and hits, chain heights and layout, the
// standard box and the comment band as drawn, and the values shown.

#include "fbd/blocks/BlockContext.h"
#include "fbd/blocks/OperationBox.h"
#include "tests/fbd/SimulatedValues.h"
#include "tests/support/DecimalCommaLocale.h"
#include "tests/support/RecordingDrawContext.h"
#include "tests/support/RecordingFrame.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

constexpr int32_t kChar = CFbdFixedBlockContext::kCharWidth;

// Gives each test a fixed block context with a known character width. The scope is declared after
// the context it refers to, so it is destroyed first. The frame stays unattached until a test sets
// m_pFrame.
class FbdGeometry : public testing::Test {
protected:
    CFbdFixedBlockContext m_context;
    CFbdBlockContextScope m_scope{m_context};
    RecordingFrameState m_frame;
};

TEST_F(FbdGeometry, WidthsOfTheLabelColumns)
{
    CFBDADD add;
    for (int32_t position : {0, 1, 100}) {
        add.SetOperand("", position);
    }
    // 15 for each empty label column plus 90 for the box with its two pin stubs.
    EXPECT_EQ(add.ComputeWidth(), 120);
    EXPECT_EQ(add.m_nLeftLabelWidth, 15);
    EXPECT_EQ(add.m_nRightLabelWidth, 15);

    add.SetOperand("D100", 1);
    add.SetOperand("X", 0);
    // The longest text decides a column's width: "D100" takes four characters plus 3, while "X"
    // beside it adds nothing. The right column is still empty and keeps 15.
    EXPECT_EQ(add.ComputeWidth(), 4 * kChar + 3 + 90 + 15);

    // While values show, a side with text leaves room for them.
    m_context.m_pFrame = &m_frame;
    m_frame.m_bMonitoring = 1;
    add.SetOperand("X", 1);
    add.ComputeWidth();
    // "X" alone needs one character, but a 16-bit value gets room for five. The right side has no
    // text and so reserves nothing.
    EXPECT_EQ(add.m_nLeftLabelWidth, 5 * kChar + 3);
    EXPECT_EQ(add.m_nRightLabelWidth, 15);
    add.Set32Bit(true);
    add.ComputeWidth();
    // The 32-bit form reserves ten characters instead of five, so a change of form needs the width
    // computed again.
    EXPECT_EQ(add.m_nLeftLabelWidth, 10 * kChar + 3);
}

TEST_F(FbdGeometry, PinsAndTheirHits)
{
    CFBDADD add;
    add.SetPosition(100, 50);
    // The pins are measured from the left label column, so its width must be computed before they
    // are asked for.
    add.ComputeWidth();
    const int32_t l = add.m_nLeftLabelWidth;
    EXPECT_EQ(add.GetInputPinPos(), (DrawPoint{100 + l, 80}));
    // Stub 15, box 60 and stub 15 span 90 units starting at the input pin, so the outer end of the
    // output stub is at offset 89. The box's right edge, asked for next, is at 15 + 60 = 75.
    EXPECT_EQ(add.GetOutputPinPos(), (DrawPoint{100 + l + 89, 80}));
    EXPECT_EQ(add.GetRightPinPosition(), (DrawPoint{100 + l + 75, 80}));
    EXPECT_EQ(add.GetSecondInputPinPos(), (DrawPoint{-100, -100}));
    m_context.m_bShowComments = true;
    // Showing comments puts a band of 60 above the box and moves the pins from 80 to 140.
    EXPECT_EQ(add.GetInputPinPos(), (DrawPoint{100 + l, 140}));
    EXPECT_EQ(add.GetOutputPinPos(), (DrawPoint{100 + l + 89, 140}));
    // A pin is hit on its drawn stub and within 5 of its outer end, not on
    // the box's edge.
    const DrawPoint pin = add.GetInputPinPos();
    // Horizontally the hits run from 5 outside the pin to 14 inside; offset 15 is the box's left
    // edge. Vertically the range is half open, so 5 above hits and 5 below misses.
    EXPECT_TRUE(add.HitInputPin({pin.x - 5, pin.y}));
    EXPECT_FALSE(add.HitInputPin({pin.x - 6, pin.y}));
    EXPECT_TRUE(add.HitInputPin({pin.x, pin.y - 5}));
    EXPECT_TRUE(add.HitInputPin({pin.x + 7, pin.y}));
    EXPECT_TRUE(add.HitInputPin({pin.x + 14, pin.y}));
    EXPECT_FALSE(add.HitInputPin({pin.x + 15, pin.y}));
    EXPECT_FALSE(add.HitInputPin({pin.x, pin.y + 5}));
    const DrawPoint out = add.GetOutputPinPos();
    EXPECT_TRUE(add.HitOutputPin(out));
    EXPECT_TRUE(add.HitOutputPin({out.x - 7, out.y}));
    // The box's right edge lies 89 - 75 = 14 left of the output pin, so 13 is the last hit on the
    // stub. On the outer side 4 hits and 5 misses.
    EXPECT_TRUE(add.HitOutputPin({out.x - 13, out.y}));
    EXPECT_FALSE(add.HitOutputPin({out.x - 14, out.y}));
    EXPECT_TRUE(add.HitOutputPin({out.x + 4, out.y}));
    EXPECT_FALSE(add.HitOutputPin({out.x + 5, out.y}));
    EXPECT_FALSE(add.HitSecondInputPin(add.GetOutputPinPos()));

    // A box without a left operand keeps its pins on the fixed 15.
    CFBDALT alt;
    alt.SetPosition(0, 0);
    alt.ComputeWidth();
    // Comments are still on from above, so the row is 60 + 30 = 90. The output is again 89 to the
    // right of the input.
    EXPECT_EQ(alt.GetInputPinPos(), (DrawPoint{15, 90}));
    EXPECT_EQ(alt.GetOutputPinPos(), (DrawPoint{104, 90}));
}

TEST_F(FbdGeometry, ChainHeights)
{
    CFBDADD first;
    CFBDABSD second;
    CFBDDEC a;
    CFBDDEC b;
    second.m_pInput = &first;
    first.m_outputs = {&second};
    int32_t height = 0;
    EXPECT_TRUE(second.ComputeChainHeight(false, height));
    // Blocks joined in a line stand side by side, so the ADD's 120 is not added to the 150.
    EXPECT_EQ(height, 150);
    EXPECT_EQ(first.m_nChainHeight, 120);
    EXPECT_EQ(first.m_nHeight, 120);
    // The links are set in one direction only; neither DEC points back to its source for this
    // walk.
    second.m_outputs = {&a, &b};
    EXPECT_TRUE(second.ComputeChainHeight(false, height));
    EXPECT_EQ(height, 60);
    EXPECT_TRUE(second.ComputeChainHeight(true, height));
    // With true as the first argument the same chain comes out 60 higher.
    EXPECT_EQ(height, 120);
    // A loop of links, as a damaged file may hold, ends the walk.
    first.m_pInput = &second;
    EXPECT_TRUE(second.ComputeChainHeight(false, height));
    // The loop is undone here so that the next check depends on the visited mark alone.
    first.m_pInput = nullptr;
    second.m_bVisited = 1;
    // 7 is a marker: a block already visited answers false and must leave the caller's value
    // untouched.
    height = 7;
    EXPECT_FALSE(second.ComputeChainHeight(true, height));
    EXPECT_EQ(height, 7);
}

TEST_F(FbdGeometry, LayoutPlacesOutputsRightAndInputsLeft)
{
    CFBDADD head;
    CFBDADD middle;
    CFBDDEC upper;
    CFBDDEC lower;
    middle.m_pInput = &head;
    head.m_outputs = {&middle};
    upper.m_pInput = &middle;
    lower.m_pInput = &middle;
    middle.m_outputs = {&upper, &lower};
    // Layout stacks the blocks by their heights, so these have to be set first.
    for (CFBDBlock* block : std::initializer_list<CFBDBlock*>{&head, &middle, &upper, &lower}) {
        block->SetHeight(false);
    }
    // Passed by reference: it goes in as the place of the middle block and comes back as the left
    // edge of the leftmost block placed.
    int32_t x = 300;
    int32_t bottom = 0;
    int32_t right = 0;
    EXPECT_TRUE(middle.Layout(x, 20, bottom, right, false, false));
    EXPECT_EQ(middle.m_nX, 300);
    EXPECT_EQ(upper.m_nX, 300 + middle.ComputeWidth());
    EXPECT_EQ(upper.m_nY, 20);
    EXPECT_EQ(lower.m_nX, upper.m_nX);
    // The second output starts below the first one's 90 with a gap of 15, at 125.
    EXPECT_EQ(lower.m_nY, 20 + 90 + 15);
    EXPECT_EQ(head.m_nX, 300 - head.ComputeWidth());
    EXPECT_EQ(head.m_nY, 20);
    EXPECT_EQ(x, head.m_nX);
    // The lower output ends at 215, beyond the 20 + 120 = 140 where the middle ADD ends, so it
    // decides the bottom.
    EXPECT_EQ(bottom, 20 + 90 + 15 + 90);
    // Laid out once: a second walk stops at once.
    EXPECT_FALSE(middle.Layout(x, 20, bottom, right, false, false));
}

TEST_F(FbdGeometry, GateInputsGoOneBelowTheOther)
{
    CFBDBlock gate;
    // A plain block with this name and two linked inputs serves as the gate.
    gate.m_strName = "AND";
    CFBDADD upper;
    CFBDDEC lower;
    gate.m_pInput = &upper;
    gate.m_pInput2 = &lower;
    upper.m_outputs = {&gate};
    lower.m_outputs = {&gate};
    int32_t height = 0;
    gate.ComputeChainHeight(false, height);
    // Inputs of a gate are stacked, so here the heights do add up: 120 + 15 + 90 = 225.
    EXPECT_EQ(height, 120 + 90 + 15);
    lower.SetHeight(false);
    int32_t x = 400;
    int32_t bottom = 0;
    int32_t right = 1000;
    EXPECT_TRUE(gate.LayoutGateInputs(x, 10, bottom, right, false, true));
    EXPECT_EQ(upper.m_nY, 10);
    EXPECT_EQ(lower.m_nY, 10 + 120 + 15);
    // Each input ends at x = 400, so its own width decides where it begins and the left edges may
    // differ.
    EXPECT_EQ(upper.m_nX, 400 - upper.ComputeWidth());
    EXPECT_EQ(lower.m_nX, 400 - lower.ComputeWidth());
    EXPECT_EQ(x, std::min(upper.m_nX, lower.m_nX));
    EXPECT_EQ(bottom, 10 + 120 + 15 + 90);
}

TEST_F(FbdGeometry, RubberBandAndBoxHits)
{
    CFBDADD add;
    // The corners are given the wrong way round on purpose. IntersectsRect also has to put the
    // block's own rectangle in order, and the HitBox checks below rely on that.
    add.m_rcBox = {50, 40, 10, 20};
    EXPECT_TRUE(add.IntersectsRect(60, 0, 50, 20));  // edges touching count
    EXPECT_EQ(add.m_rcBox, (DrawRect{10, 20, 50, 40}));
    // The band begins at 51, one past the right edge at 50, whereas a band reaching 50 still
    // counted.
    EXPECT_FALSE(add.IntersectsRect(51, 0, 90, 90));
    EXPECT_FALSE(add.IntersectsRect(0, 41, 90, 90));
    // Unlike the band test, a point hit is half open: the left and top edges belong to the box,
    // the right edge 50 and the bottom edge 40 do not.
    EXPECT_TRUE(add.HitBox({10, 20}));
    EXPECT_FALSE(add.HitBox({50, 30}));
    EXPECT_FALSE(add.HitBox({20, 40}));
}

TEST_F(FbdGeometry, OperandLabelHits)
{
    CFBDADD add;
    add.SetPosition(100, 50);
    add.ComputeWidth();
    DrawPoint at;
    int32_t width = 0;
    int32_t position = -1;
    // A font height may be negative, so its size is taken without the sign.
    const int32_t h = std::abs(m_context.GetOperandFont().height);
    // "??" at position 0 ends 15 left of the box, on row 60 of the box.
    const int32_t edge = 100 + add.m_nLeftLabelWidth;
    ASSERT_TRUE(add.HitTestOperand({edge - 1, 110}, at, width, position));
    EXPECT_EQ(position, 0);
    EXPECT_EQ(width, 86);
    EXPECT_EQ(at, (DrawPoint{edge - 86, 110 - h / 2 - 1}));
    ASSERT_TRUE(add.HitTestOperand({edge - 2 * kChar, 140}, at, width, position));
    EXPECT_EQ(position, 1);
    EXPECT_FALSE(add.HitTestOperand({edge, 110}, at, width, position));
    const int32_t boxRight = edge + 15 + 60;
    // On the right the label begins where the 15 long stub ends, so offset 15 is inside and 14 is
    // still the stub.
    ASSERT_TRUE(add.HitTestOperand({boxRight + 15, 110}, at, width, position));
    EXPECT_EQ(position, 100);
    EXPECT_EQ(at, (DrawPoint{boxRight + 15, 110 - h / 2 - 1}));
    EXPECT_FALSE(add.HitTestOperand({boxRight + 14, 110}, at, width, position));
}

// A label's hit rectangle reaches h/2 + 1 above and below its row, h the
// text height, whether h is even or odd, and ends before its right edge:
// on a standard box, on a flow box and on a pointer block alike.
TEST(FbdGeometryRows, OperandLabelHitRowsFollowTheTextHeight)
{
    const struct {
        const char* statement;
        int32_t row;  // of the label at position 0, the box at (100, 50) without comments
    } blocks[] = {{"ADD D0 D1 D2", 110}, {"FOR K5", 80}, {"CALL P10", 110}};
    const struct {
        int32_t dx;  // from the label's right edge
        int32_t dy;  // from its row
        // With height 14 or 15, h / 2 + 1 is 8 in integer arithmetic. The rows from -8 to 7
        // therefore hit at both sizes, and 8 is already outside.
        bool hit;
    } probes[] = {{-1, -8, true}, {-1, -9, false}, {-1, 7, true}, {-1, 8, false}, {0, 0, false}};
    for (int32_t dpi : {96, 100}) {  // operand text 14 and 15 high
        CFbdFixedBlockContext context(dpi);
        CFbdBlockContextScope scope(context);
        // The statements stand for the three ways of drawing a box, whose first label is 60, 30
        // and 60 below the top.
        for (const auto& b : blocks) {
            std::unique_ptr<CFBDBlock> block = CreateBlockForStatement(b.statement);
            ASSERT_NE(block, nullptr) << b.statement;
            block->SetPosition(100, 50);
            block->SetHeight(false);
            CRecordingDrawContext dc;
            // Drawing fills m_rcBox, from which the label's edge is taken on the next line; before
            // it the rectangle would not match this position.
            block->Draw(dc);
            const int32_t edge = block->m_rcBox.left - 15;
            for (const auto& p : probes) {
                DrawPoint at;
                int32_t width = 0;
                int32_t position = -1;
                EXPECT_EQ(block->HitTestOperand({edge + p.dx, b.row + p.dy}, at, width, position), p.hit)
                    << b.statement << " at " << dpi << " dpi, " << p.dx << " " << p.dy;
            }
        }
    }
}

TEST_F(FbdGeometry, StandardBoxAsDrawn)
{
    CFBDADD add;
    add.SetPosition(100, 50);
    add.SetOperand("D0", 0);
    add.SetOperandFlag(0, 0);
    add.SetHeight(false);
    CRecordingDrawContext dc;
    add.Draw(dc);
    const int32_t l = add.m_nLeftLabelWidth;
    // The label column and then the 15 long input stub come before the box.
    const int32_t left = 100 + l + 15;
    EXPECT_EQ(add.m_rcBox, (DrawRect{left, 50, left + 60, 170}));
    const std::vector<DrawOp> boxes = dc.OpsOf(DrawOp::Kind::Rectangle);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rect, add.m_rcBox);
    EXPECT_EQ(boxes[0].pen, m_context.GetBoxPen());
    EXPECT_EQ(boxes[0].brush.style, BrushStyle::Null);
    EXPECT_TRUE(dc.HasLine({100 + l, 80}, {left, 80}));
    EXPECT_TRUE(dc.HasLine({left + 60, 80}, {left + 75, 80}));
    EXPECT_TRUE(dc.HasLine({100 + l, 110}, {100 + l + 14, 110}));
    EXPECT_TRUE(dc.HasLine({100 + l, 140}, {100 + l + 14, 140}));
    EXPECT_TRUE(dc.HasLine({left + 61, 110}, {left + 75, 110}));
    // ADD has two operands on the left but one on the right, so the row at 140 gets no right stub.
    EXPECT_FALSE(dc.HasLine({left + 61, 140}, {left + 75, 140}));

    const DrawOp* name = dc.FindText("ADD");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->rect, (DrawRect{left, 50, left + 60, 80}));
    EXPECT_EQ(name->font, m_context.GetNameFont());
    const DrawOp* in = dc.FindText("IN");
    ASSERT_NE(in, nullptr);
    // Pin labels stand 2 inside the box: 15 + 2 from the input pin here, and 60 - 2 for the right
    // edge of OUT.
    EXPECT_EQ(in->rect.left, 100 + l + 17);
    EXPECT_EQ(in->font, m_context.GetPinLabelFont());
    const DrawOp* out = dc.FindText("OUT");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->rect.right, left + 58);
    EXPECT_NE(out->format & kDrawTextRight, 0u);

    std::vector<DrawOp> unset;
    for (const DrawOp& op : dc.OpsOf(DrawOp::Kind::DrawText)) {
        if (op.text == "??") {
            unset.push_back(op);
        }
    }
    ASSERT_EQ(unset.size(), 2u);
    EXPECT_EQ(unset[0].textColor, Rgb(255, 0, 0));
    // The left label comes first in drawing order. Its rectangle reaches 10 above and below its
    // row at 140 and is aligned right, towards the box.
    EXPECT_EQ(unset[0].rect, (DrawRect{100, 130, 100 + l, 150}));
    EXPECT_NE(unset[0].format & kDrawTextRight, 0u);
    EXPECT_EQ(unset[1].rect, (DrawRect{left + 75, 100, left + 75 + add.m_nRightLabelWidth, 120}));
    const DrawOp* set = dc.FindText("D0");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->textColor, m_context.GetOperandColor());
    EXPECT_EQ(set->font, m_context.GetOperandFont());
    EXPECT_EQ(dc.GetPen(), DrawPen());  // what was selected is back

    add.m_bSelected = 1;
    // Without clearing, rectangle 0 would still be the one from the first drawing, with the
    // ordinary pen.
    dc.Clear();
    add.Draw(dc);
    EXPECT_EQ(dc.OpsOf(DrawOp::Kind::Rectangle)[0].pen, m_context.GetSelectedBoxPen());
}

TEST_F(FbdGeometry, BoxesWithoutASideDrawNoStubThere)
{
    CFBDDTLK2 box;
    box.SetPosition(0, 0);
    box.SetHeight(false);
    CRecordingDrawContext dc;
    box.Draw(dc);
    EXPECT_EQ(box.m_rcBox.Height(), 150);
    EXPECT_NE(dc.FindText("OUT"), nullptr);
    const int32_t right = box.m_rcBox.right;
    EXPECT_TRUE(dc.HasLine({right, 30}, {right + 15, 30}));
    for (const DrawOp& op : dc.OpsOf(DrawOp::Kind::Line)) {
        // The output line starts exactly at the right edge and passes. An operand stub on the
        // right would start one further, as at left + 61 in the standard box, and fail.
        EXPECT_LE(op.points[0].x, right) << "no right stub";
    }
}

TEST_F(FbdGeometry, CommentsWrapAtSixteenColumns)
{
    m_context.m_bShowComments = true;
    struct Case {
        std::string comment;
        std::string drawn;
    };
    // Leading line breaks fill the text up to four lines, so a short comment sits next to the box.
    // Twenty letters break after 16 and get two breaks in front; 17 stay on one line and get
    // three.
    const Case cases[] = {
        {"ABCDEFGHIJKLMNOPQRST", "\r\n\r\nABCDEFGHIJKLMNOP\r\nQRST"},
        {"ABCDEFGHIJKLMNOPQ", "\r\n\r\n\r\nABCDEFGHIJKLMNOPQ"},
        {"AB\r\nCD", "\r\n\r\nAB\r\nCD"},
        // Eight double-byte characters fill a line.
        {std::string(18, '\xB0'), "\r\n\r\n" + std::string(16, '\xB0') + "\r\n" + std::string(2, '\xB0')},
        {"", "\r\n\r\n\r\n"},
    };
    for (const Case& c : cases) {
        CFBDADD add;
        add.SetPosition(10, 20);
        add.SetComment(c.comment);
        add.SetHeight(true);
        CRecordingDrawContext dc;
        add.Draw(dc);
        const std::vector<DrawOp> texts = dc.OpsOf(DrawOp::Kind::DrawText);
        ASSERT_FALSE(texts.empty());
        // The comment is the last text drawn, so it can be found even when it is empty.
        const DrawOp& comment = texts.back();
        EXPECT_EQ(comment.text, c.drawn) << c.comment;
        EXPECT_EQ(comment.textColor, Rgb(0, 128, 128));
        EXPECT_EQ(comment.font, m_context.GetCommentFont());
        // The band takes the 60 above the box, here 20 to 80, so the box itself starts at 80.
        EXPECT_EQ(comment.rect, (DrawRect{10 + add.m_nLeftLabelWidth - 11, 20, 10 + add.m_nWidth, 80}));
        EXPECT_EQ(add.m_rcBox.top, 80);
    }
}

// --- Values -------------------------------------------------------------------------------

class FbdValues : public FbdGeometry {
protected:
    void Simulate(const std::function<void(PlcMemoryImage&)>& fill) { SimulateValues(m_context, m_frame, fill); }
};

TEST_F(FbdValues, NoneWithoutMonitoringOrSimulating)
{
    CFBDADD add;
    // No frame is attached yet, and the answer must be an empty text rather than a failure.
    EXPECT_EQ(add.FormatMonitorValue("D0", false), "");
    m_context.m_pFrame = &m_frame;
    EXPECT_EQ(add.FormatMonitorValue("D0", false), "");
    m_frame.m_bSimulating = 1;
    // A letter without a number names no register, so it has no value even while simulating.
    EXPECT_EQ(add.FormatMonitorValue("D", false), "");
    EXPECT_EQ(add.FormatMonitorValue("D0", false), "0");
}

TEST_F(FbdValues, WordsCountersAndHex)
{
    Simulate([](PlcMemoryImage& image) {
        image.m_dataRegisters[0] = -1;
        // The counters up to C199 are shown as signed 16-bit words, so 0xFFFF reads -1. From C200
        // on they have 32 bits, and 0x12345 reads 74565.
        image.m_counterValues[199] = 0xFFFF;
        image.m_counterValues[200] = 0x12345;
    });
    CFBDADD add;
    EXPECT_EQ(add.FormatMonitorValue("D0", false), "-1");
    EXPECT_EQ(add.FormatMonitorValue("C199", false), "-1");
    EXPECT_EQ(add.FormatMonitorValue("C200", false), "74565");
    m_frame.m_bHexDisplay = 1;
    // In hex the same register shows its 16-bit pattern, so -1 becomes FFFF without extension to
    // 32 bits.
    EXPECT_EQ(add.FormatMonitorValue("D0", false), "FFFF");
    EXPECT_EQ(add.FormatMonitorValue("C200", false), "12345");
}

TEST_F(FbdValues, FloatingPointBlocksReadThirtyTwoBits)
{
    const uint32_t bits = std::bit_cast<uint32_t>(1.5f);
    Simulate([&](PlcMemoryImage& image) {
        // 1.5 is 0x3FC00000 as a float. The low word 0x0000 goes to D0 and the high word 0x3FC0 to
        // D1, so reading D0 alone would give zero.
        image.m_dataRegisters[0] = static_cast<int16_t>(bits & 0xFFFF);
        image.m_dataRegisters[1] = static_cast<int16_t>(bits >> 16);
    });
    CFBDDACOS acos;
    EXPECT_EQ(acos.FormatMonitorValue("D0", false), "1.50000e+00");
    DecimalCommaLocale comma;
    // The decimal point must not follow the locale. Where no such locale can be set, the repeat is
    // skipped.
    if (comma.Active()) {
        EXPECT_EQ(acos.FormatMonitorValue("D0", false), "1.50000e+00");
    }
}

TEST_F(FbdValues, PolledValuesWhileMonitoring)
{
    m_context.m_pFrame = &m_frame;
    m_frame.m_bMonitoring = 1;
    CFBDADD add;
    // Monitoring alone gives no value; there must be polled results as well.
    EXPECT_EQ(add.FormatMonitorValue("D0", false), "");
    m_context.m_bHasResults = true;
    // The prefix belongs to the key: a 32-bit value is stored under "#D2" and a timer's value
    // under ";T3", while D0 and M5 stand bare. 65535 is shown as the signed word -1.
    m_context.m_results = {{"D0", 65535}, {"#D2", 70000}, {";T3", 12}, {"M5", 1}};
    EXPECT_EQ(add.FormatMonitorValue("D0", false), "-1");
    EXPECT_EQ(add.FormatMonitorValue("T3", false), "12");
    EXPECT_EQ(add.FormatMonitorValue("M5", false), "1");
    EXPECT_EQ(add.FormatMonitorValue("D1", false), "");
    // In the 32-bit form the block looks for "#D2", and 70000 is shown uncut although it exceeds
    // 16 bits.
    add.Set32Bit(true);
    EXPECT_EQ(add.FormatMonitorValue("D2", false), "70000");

    add.SetOperand("D0", 0);
    add.SetPosition(0, 0);
    // Back to the 16-bit form, since D0 was polled under its bare name.
    add.Set32Bit(false);
    CRecordingDrawContext dc;
    add.Draw(dc);
    const DrawOp* value = dc.FindText("-1");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->textColor, m_context.GetMonitorValueColor());
    EXPECT_EQ(value->rect.top, 60 + 5);
    // Drawing also keeps the shown text in the block, by operand position.
    EXPECT_EQ(add.m_strLeftValue[0], "-1");
}

} // namespace
