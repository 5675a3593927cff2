// The ladder painter through the recording drawing context: symbol lines,
// texts, marks of watched values, comment layout, value texts and the keys
// under which values are found.

#include "LadderViewKit.h"

#include "app/MainFrameState.h"
#include "ladder/LadderPainter.h"
#include "tests/support/RecordingDrawContext.h"
#include "tests/support/RecordingFrame.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace laddertest;

namespace {

// One cell at zoom 1. Its middle height, 59 / 2 = 29, is where the connecting lines run in the
// coordinates below.
constexpr LadderRect kCell{0, 0, 74, 59};

// The painter reaches watched and simulated values through the frame, so a test changes the fakes
// and paints again to see the effect in the recorded operations.
class PainterTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The zoom is a global that outlives a test. The expected coordinates hold at 1.0, so it
        // is set before and put back after.
        g_fLadderZoom = 1.0f;
        frame.m_pActiveLadderLists = &lists;
        frame.m_pSimulatorDisplay = &display;
        painter.SetFrame(&frame);
    }
    void TearDown() override { g_fLadderZoom = 1.0f; }

    // The blue fills, as rectangles.
    std::vector<DrawRect> Marks() const
    {
        std::vector<DrawRect> marks;
        for (const DrawOp& op : dc.Ops()) {
            const bool blue = op.brush.color == kLadderBlue && op.brush.style == BrushStyle::Solid;
            // The missing outline and the solid blue brush tell a mark from other rectangles. The
            // fill of a selected cell matches as well.
            if (op.kind == DrawOp::Kind::Rectangle && op.pen.style == PenStyle::Null && blue) {
                marks.push_back(op.rect);
            }
        }
        return marks;
    }

    RecordingFrameState frame;
    FakeMonitorLists lists;
    FakeSimulatorDisplay display;
    CLadderPainter painter;
    CRecordingDrawContext dc;
};

TEST_F(PainterTest, OpenContactLinesOperandAndOnMark)
{
    painter.m_strOperand = "X000";
    painter.DrawOpenContact(dc, kCell, false, false);
    // The wires meet the two bars at x 29 and 44, and the bars reach ten pixels above and below
    // the wire at y 29.
    EXPECT_TRUE(dc.HasLine({0, 29}, {29, 29}));
    EXPECT_TRUE(dc.HasLine({29, 19}, {29, 39}));
    EXPECT_TRUE(dc.HasLine({44, 19}, {44, 39}));
    EXPECT_TRUE(dc.HasLine({44, 29}, {74, 29}));
    ASSERT_NE(dc.FindText("X000"), nullptr);
    EXPECT_EQ(dc.FindText("X000")->points[0], (DrawPoint{18, 2}));
    EXPECT_EQ(dc.FindText("X000")->font.face, "Times New Roman");
    EXPECT_TRUE(Marks().empty());  // nothing runs

    frame.m_bMonitoring = 1;
    // Exactly 1 counts as on. The value 2 leaves the contact unmarked, just as it reads OFF in the
    // value texts.
    for (const auto& [value, marked] : std::vector<std::pair<int32_t, bool>>{{1, true}, {2, false}, {0, false}}) {
        lists.current.clear();
        lists.Set("X000", value);
        dc.Clear();
        painter.DrawOpenContact(dc, kCell, false, false);
        EXPECT_EQ(Marks().size(), marked ? 1u : 0u) << value;
        if (marked) {
            // The mark fills the gap between the two bars.
            EXPECT_EQ(Marks()[0], (DrawRect{30, 19, 45, 39}));
        }
    }
}

TEST_F(PainterTest, ClosedContactMarksOnlyZeroBeforeItsLines)
{
    frame.m_bMonitoring = 1;
    painter.m_strOperand = "X001";
    // A closed contact conducts while its element is 0, so 0 is marked here and 1 is not.
    lists.Set("X001", 0);
    painter.DrawClosedContact(dc, kCell, false, false);
    ASSERT_EQ(Marks().size(), 1u);
    EXPECT_TRUE(dc.HasLine({30, 19}, {43, 39}));  // the slash
    EXPECT_EQ(dc.Ops().front().kind, DrawOp::Kind::Rectangle);  // the mark goes under the lines
    lists.current.clear();
    lists.Set("X001", 1);
    dc.Clear();
    painter.DrawClosedContact(dc, kCell, false, false);
    EXPECT_TRUE(Marks().empty());
}

TEST_F(PainterTest, RisingEdgeIsMarkedOnlyAfterAZeroToOneChange)
{
    frame.m_bMonitoring = 1;
    painter.m_strOperand = "M5";
    lists.Set("M5", 1);
    painter.DrawRisingEdgeContact(dc, kCell, false, false);
    EXPECT_TRUE(Marks().empty()) << "the first paint after monitoring starts has no previous list";
    // Previous 0 and current 1 make the edge. With the previous value set to 1 below, the element
    // is merely on and the mark goes away.
    lists.SetPrevious("M5", 0);
    dc.Clear();
    painter.DrawRisingEdgeContact(dc, kCell, false, false);
    EXPECT_EQ(Marks().size(), 1u);
    lists.previous[0].nValue = 1;
    dc.Clear();
    painter.DrawRisingEdgeContact(dc, kCell, false, false);
    EXPECT_TRUE(Marks().empty());

    // The simulator's edge reads the previous scan's bit.
    frame.m_bMonitoring = 0;
    frame.m_bSimulating = 1;
    // The simulator's image is addressed by kind, number and width, where width 0 is a bit.
    display.Set("M", 5, 0, 1);
    display.previousBits[{'M', 5}] = 0;
    dc.Clear();
    painter.DrawRisingEdgeContact(dc, kCell, false, false);
    EXPECT_EQ(Marks().size(), 1u);
    // X10 is octal, so the image holds it under number 8. A falling edge needs the previous bit at
    // 1 and the present one at 0.
    painter.m_strOperand = "X10";
    display.Set("X", 8, 0, 0);
    display.previousBits[{'X', 8}] = 1;
    dc.Clear();
    painter.DrawFallingEdgeContact(dc, kCell, false, false);
    EXPECT_EQ(Marks().size(), 1u);
}

TEST_F(PainterTest, BracketsOfBoxesAndComparisons)
{
    painter.DrawLeftBracket(dc, 0, 0, 74, 59);
    painter.DrawRightBracket(dc, 0, 0, 74, 59);
    // The first four strokes are the left bracket and its wire, the last four the right one. The
    // lower right stroke ends at x 70, one pixel beyond the vertical at 69, while the upper one
    // stops at 69.
    const std::vector<std::pair<DrawPoint, DrawPoint>> lines = {
        {{0, 29}, {5, 29}},   {{5, 19}, {5, 39}},   {{5, 19}, {10, 19}},  {{5, 39}, {10, 39}},
        {{65, 19}, {69, 19}}, {{69, 19}, {69, 39}}, {{65, 39}, {70, 39}}, {{69, 29}, {74, 29}},
    };
    // With the counts equal and each expected line found, no extra stroke can slip in.
    ASSERT_EQ(dc.OpsOf(DrawOp::Kind::Line).size(), lines.size());
    for (const auto& [from, to] : lines) {
        EXPECT_TRUE(dc.HasLine(from, to)) << from.x << "," << from.y << " - " << to.x << "," << to.y;
    }
}

TEST_F(PainterTest, TimerCoilShowsItsSetValueAndItsCurrentValue)
{
    painter.m_strOperand = "T0 K10";
    frame.m_bMonitoring = 1;
    // The key with ';' holds the timer's current value; plain T0 would be its contact state.
    lists.Set(";T0", 7);
    painter.DrawOutputCoil(dc, kCell, false, false, false);
    ASSERT_NE(dc.FindText("("), nullptr);
    EXPECT_EQ(dc.FindText("(")->points[0], (DrawPoint{4, 14}));
    EXPECT_EQ(dc.FindText(")")->points[0], (DrawPoint{64, 14}));
    EXPECT_EQ(dc.FindText("(")->font.height, 26);
    EXPECT_EQ(dc.FindText("T0")->points[0], (DrawPoint{12, 19}));
    // The set value is split from the operand and centred in the 14 pixels above the brackets,
    // while T0 stands between them. The current value goes below, at y 39.
    const DrawOp* set = dc.FindText("K10");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->kind, DrawOp::Kind::DrawText);
    EXPECT_EQ(set->rect, (DrawRect{0, 0, 74, 14}));
    EXPECT_EQ(set->format, kDrawTextCenter);
    EXPECT_EQ(set->font.weight, 550);
    const DrawOp* value = dc.FindText("7");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->points[0], (DrawPoint{1, 39}));
    EXPECT_EQ(value->textColor, kLadderValueColor);
    EXPECT_EQ(value->font.weight, 700);

    // OUT Y0 has no set value; its brackets turn blue when Y0 is on.
    dc.Clear();
    painter.m_strOperand = "Y000";
    lists.Set("Y000", 1);
    painter.DrawOutputCoil(dc, kCell, false, false, false);
    EXPECT_EQ(dc.OpsOf(DrawOp::Kind::DrawText).size(), 0u);
    // The two marks lie behind the brackets and leave the space between them, where the operand
    // stands, unfilled.
    EXPECT_EQ(Marks(), (std::vector<DrawRect>{{0, 14, 12, 43}, {64, 14, 74, 43}}));
    // OUTI marks a coil that is off.
    dc.Clear();
    painter.DrawClosedOutputCoil(dc, kCell, false, false, false);
    EXPECT_TRUE(Marks().empty());
}

TEST_F(PainterTest, SelectedCellsAreFilledBlueWhole)
{
    // Nothing is monitored here, so the one blue rectangle is the selection. It covers the full
    // cell, unlike the marks for an element's state.
    painter.DrawEmptyCell(dc, kCell, true);
    EXPECT_EQ(Marks(), (std::vector<DrawRect>{{0, 0, 74, 59}}));
}

TEST_F(PainterTest, CommentsWrapAtTenBytesWithoutSplittingCharacters)
{
    painter.m_strOperand = "X000";
    // Twenty-six letters make lines of 10, 10 and 6 bytes. The lines lie 11 pixels apart, starting
    // at y 52 under the contact, which is why the cell is 117 high.
    painter.m_strComment = "abcdefghijklmnopqrstuvwxyz";
    painter.DrawOpenContact(dc, LadderRect{0, 0, 74, 117}, true, false);
    const std::vector<std::pair<std::string, DrawPoint>> lines = {
        {"abcdefghij", {4, 52}}, {"klmnopqrst", {4, 63}}, {"uvwxyz", {4, 74}}};
    for (const auto& [text, at] : lines) {
        const DrawOp* op = dc.FindText(text);
        ASSERT_NE(op, nullptr) << text;
        EXPECT_EQ(op->points[0], at) << text;
        EXPECT_EQ(op->textColor, kLadderCommentColor);
        EXPECT_EQ(op->font.height, 14);
        EXPECT_EQ(op->font.weight, 400);
    }
    // The comment weight for printing also switches the comment colour to black.
    painter.m_nCommentWeight = kPrintCommentWeight;
    dc.Clear();
    painter.DrawOpenContact(dc, LadderRect{0, 0, 74, 117}, true, false);
    EXPECT_EQ(dc.FindText("uvwxyz")->textColor, kDrawBlack);

    // Twelve two-byte characters. After the leading "a" the text has 25 bytes, and the tenth byte
    // would be the first half of a character. The first line therefore stops at 9, the next takes
    // five whole characters and the last the remaining 6 bytes.
    const std::string chars = "\xB0\xA1\xB0\xA2\xB0\xA3\xB0\xA4\xB0\xA5\xB0\xA6\xB0\xA7\xB0\xA8\xB0\xA9\xB0\xAA\xB0\xAB\xB0\xAC";
    auto sizes = [](const std::vector<std::string>& parts) {
        std::vector<std::size_t> result;
        for (const std::string& part : parts)
            result.push_back(part.size());
        return result;
    };
    EXPECT_EQ(sizes(CLadderPainter::CutCommentLines("a" + chars, kCellOpenContact)),
              (std::vector<std::size_t>{9, 10, 6}));
    // A pointer label has room for 14 bytes a line instead of 10, so 26 letters give 14 and 12.
    EXPECT_EQ(sizes(CLadderPainter::CutCommentLines("abcdefghijklmnopqrstuvwxyz", kCellPointerLabel)),
              (std::vector<std::size_t>{14, 12}));
    EXPECT_TRUE(CLadderPainter::CutCommentLines("", kCellOpenContact).empty());
    // Long texts and a lone lead byte at the end: the last line takes the rest.
    const std::vector<std::string> cut = CLadderPainter::CutCommentLines(std::string(2000, 'x') + "\xB0", 3);
    EXPECT_EQ(cut.size(), 201u);
    EXPECT_EQ(cut.back(), "\xB0");
}

TEST_F(PainterTest, ValueTextsFollowWidthAndHexRules)
{
    struct Case {
        int32_t value;
        std::string operand;
        bool doubleWord;
        bool floating;
        bool hex;
        std::string text;
    };
    // A word shows the low 16 bits with their sign: 70000 is 0x11170, of which 0x1170 = 4464
    // remains, and -5 is fffb in hex. Double words keep the full value. Floating values take the
    // 32 bits as an IEEE float, with three digits after the point. Counters from C200 on are 32
    // bits wide whatever the flags say, so C199 shows 4464 and C200 shows 70000. Bit elements read
    // ON for 1 and OFF for 2.
    const Case cases[] = {
        {-5, "D0", false, false, false, "-5"},
        {-5, "D0", false, false, true, "fffb"},
        {70000, "D0", true, false, false, "70000"},
        {70000, "D0", true, false, true, "11170"},
        {70000, "D0", false, false, false, "4464"},
        {0x42F6E979, "D0", false, true, false, "1.234e+02"},  // 123.456
        {static_cast<int32_t>(0xC2F6E979u), "D0", false, true, false, "-1.234e+02"},
        {70000, "C199", false, false, false, "4464"},
        {70000, "C200", false, false, false, "70000"},
        {1, "M10", false, false, false, "ON"},
        {2, "Y000", false, false, false, "OFF"},
    };
    for (const Case& c : cases) {
        painter.m_bDoubleWord = c.doubleWord;
        painter.m_bFloat = c.floating;
        EXPECT_EQ(painter.OperandValueText(c.value, c.operand, LadderValueCell::CompareOperand, c.hex), c.text)
            << c.value << " " << c.operand;
    }
    painter.m_bFloat = true;
    painter.m_strMnemonic = "FLT";
    // FLT converts an integer, so its source is shown as a word even though the floating flag is
    // set.
    EXPECT_EQ(painter.OperandValueText(70000, "D0", LadderValueCell::BoxOperand, false), "4464");
    // The result cell is floating. The bits of 70000 make a tiny number, so the check asks just
    // for the point after the first digit.
    EXPECT_EQ(painter.OperandValueText(70000, "D0", LadderValueCell::BoxEnd, false).substr(1, 1), ".");
    EXPECT_EQ(CLadderPainter::CoilValueText(70000, "C210", false), "70000");
    // The hex form is cut to a word too: 0x11170 becomes 1170.
    EXPECT_EQ(CLadderPainter::CoilValueText(70000, "T5", true), "1170");
}

TEST(LadderKeyTest, MonitorAndSimulatorKeysSpellElementsAsTheListsDo)
{
    struct Case {
        std::string operand;
        int32_t kind;
        bool wide;
        std::string monitor;
        std::string simulator;
    };
    // A ';' asks for the current value of a timer or counter and '#' for a 32-bit value. T5 as a
    // contact is a state, while T5 in a coil with K10 is a current value. The two sides differ for
    // an indexed timer, where the simulator's key has no ';', and for C200, which it marks as
    // 32-bit even when wide is false. Constants and pointers give an empty key because there is no
    // value to look up.
    const Case cases[] = {
        {"T5", kCellOpenContact, false, "T5", "T5"},
        {"T5 K10", kCellCoil, false, ";T5", ";T5"},
        {"D0", 14, true, "#D0", "#D0"},
        {"D0", 14, false, "D0", "D0"},
        {"D100V1", 14, false, "D100V1", "D100V1"},
        {"T5V1", 14, false, ";T5V1", "T5V1"},
        {"K4M0", 14, false, "K4M0", "K4M0"},
        {"K4M0V1", 14, true, "#K4M0V1", "#K4M0V1"},
        {"H10V2", 14, false, "H10V2", "V2"},  // the simulator passes H over
        {"C199", 14, false, ";C199", ";C199"},
        {"C200", 14, false, ";C200", "#C200"},
        {"K10", 14, false, "", ""},
        {"P5", 14, false, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CLadderPainter::MonitorKey(c.operand, c.kind, c.wide), c.monitor) << c.operand;
        EXPECT_EQ(CLadderPainter::SimulatorKey(c.operand, c.kind, c.wide), c.simulator) << c.operand;
    }
}

TEST_F(PainterTest, SimulatorReadsElementsThroughItsImage)
{
    frame.m_bSimulating = 1;
    int32_t value = 0;
    // V1 holds 3, so D10V1 reads D13.
    display.Set("V", 1, 16, 3);
    display.Set("D", 13, 16, 42);
    EXPECT_TRUE(painter.ReadSimulatorElement("D10V1", value));
    EXPECT_EQ(value, 42);
    // The octal number is converted before the index is added: X10 is 8, and Z1 = 1 makes it input
    // 9.
    display.Set("Z", 1, 16, 1);
    display.Set("X", 9, 0, 1);
    EXPECT_TRUE(painter.ReadSimulatorElement("X10Z1", value));
    EXPECT_EQ(display.reads.back(), "X:9:0");
    // A 32-bit element takes its index from Z1 read as 32 bits, here 2, which leads to D2. V1
    // cannot index a 32-bit element, so #D0V1 fails although V1 has a value.
    display.Set("Z", 1, 32, 2);
    display.Set("D", 2, 32, 99);
    EXPECT_FALSE(painter.ReadSimulatorElement("#D0V1", value));
    EXPECT_TRUE(painter.ReadSimulatorElement("#D0Z1", value));
    EXPECT_EQ(value, 99);
    // A bit group is looked up under its whole text, '#' included, with number 0 when it has no
    // index.
    display.Set("#K8M0", 0, 1, 255);
    EXPECT_TRUE(painter.ReadSimulatorElement("#K8M0", value));
    display.Set("K4M0", 2, 1, 6);
    // An indexed group keeps its name, and the index value goes into the number: V0 = 2 reads
    // entry 2 of K4M0.
    display.Set("V", 0, 16, 2);
    EXPECT_TRUE(painter.ReadSimulatorElement("K4M0V0", value));
    EXPECT_EQ(value, 6);
    // Forms the image does not hold, and damaged keys.
    for (const std::string key : {"", "D", "K10", "E1.5", "X8", "D99999999999", "D10V", ";K4M0", "DV1"}) {
        EXPECT_FALSE(painter.ReadSimulatorElement(key, value)) << key;
    }
    // C200 in a comparison reads as a 32-bit counter, C199 as a word.
    display.Set("C", 200, 32, 100000);
    display.Set("C", 199, 16, 5);
    EXPECT_TRUE(painter.LookupSimulatorValue("C200", 14, value));
    EXPECT_EQ(value, 100000);
    EXPECT_TRUE(painter.LookupSimulatorValue("C199", 14, value));
    EXPECT_EQ(value, 5);
}

TEST_F(PainterTest, BoxStateShowsWideResultsAndNoTextOperandValues)
{
    frame.m_bMonitoring = 1;
    // A MUL box: 16-bit sources, a 32-bit result.
    lists.Set("D0", 70000);
    // D0 is a source and is cut to a word, 4464. The result is looked up under #D4 and shown whole
    // as 70000.
    lists.Set("#D4", 70000);
    painter.m_strOperand = "MUL";
    // The cells must be painted from head to end. The head stores the mnemonic in the painter, and
    // the following cells take from it how wide their values are.
    painter.DrawInstructionHead(dc, kCell, false, false);
    painter.m_strOperand = "D0";
    painter.DrawInstructionOperand(dc, LadderRect{73, 0, 147, 59}, false, false, false);
    painter.m_strOperand = "D4";
    painter.DrawInstructionEnd(dc, LadderRect{146, 0, 220, 59}, false, false, false);
    EXPECT_NE(dc.FindText("4464"), nullptr);
    EXPECT_NE(dc.FindText("70000"), nullptr);
    // The end cell clears what the head stored; otherwise the next box or comparison would inherit
    // this one's width and mnemonic.
    EXPECT_FALSE(painter.m_bDoubleWord);
    EXPECT_TRUE(painter.m_strMnemonic.empty());

    // ASC shows no value in its middle cells, and one in its last.
    dc.Clear();
    // The list gets an entry with the same name as the text operand, to prove that the middle cell
    // does not look it up.
    lists.Set("ABCDEFGH", 1);
    painter.m_strOperand = "ASC";
    painter.DrawInstructionHead(dc, kCell, false, false);
    painter.m_strOperand = "ABCDEFGH";
    painter.DrawInstructionOperand(dc, LadderRect{73, 0, 147, 59}, false, false, false);
    // The two texts are the mnemonic and the operand. A third would be a value shown for the
    // characters.
    EXPECT_EQ(dc.OpsOf(DrawOp::Kind::TextOut).size(), 2u);
    painter.m_strOperand = "D0";
    painter.DrawInstructionEnd(dc, LadderRect{146, 0, 220, 59}, false, false, false);
    EXPECT_NE(dc.FindText("4464"), nullptr);

    // A D>= comparison is 32-bit until its end.
    painter.m_strOperand = "D>=";
    painter.DrawCompareHead(dc, kCell, false, false);
    EXPECT_TRUE(painter.m_bDoubleWord);
    painter.m_strOperand = "D0";
    painter.DrawCompareEnd(dc, kCell, false, false, false);
    EXPECT_FALSE(painter.m_bDoubleWord);
}

TEST_F(PainterTest, LookupsFindNothingWithoutAnActiveLadderView)
{
    frame.m_bMonitoring = 1;
    lists.Set("X000", 1);
    // A long key is cut to eleven bytes; twelve bytes without a
    // terminator are read no further.
    MonitorValueEntry full = MakeMonitorValue("ABCDEFGHIJKLMN", 3);
    EXPECT_EQ(MonitorValueName(full), "ABCDEFGHIJK");
    std::memset(full.szName, 'D', sizeof(full.szName));
    EXPECT_EQ(MonitorValueName(full), std::string(12, 'D'));
    // The entry without a terminator goes to the front, so the lookups below have to get past it:
    // D1 must not match its run of D's, and X000 behind it must still be found.
    lists.current.insert(lists.current.begin(), full);
    int32_t value = 0;
    EXPECT_FALSE(painter.LookupMonitorValue("D1", 14, value));
    EXPECT_TRUE(painter.LookupMonitorValue("X000", 3, value));
    // The entries stay in the list but no longer count. A current lookup then fails, and a
    // previous one gives -1, which is neither 0 nor 1 and so cannot look like an edge.
    lists.active = false;
    EXPECT_FALSE(painter.LookupMonitorValue("X000", 3, value));
    EXPECT_EQ(painter.LookupPreviousMonitorValue("X000"), -1);
    frame.m_pActiveLadderLists = nullptr;
    EXPECT_FALSE(painter.LookupMonitorValue("X000", 3, value));
}

// Aliases live in the document, so this test uses the fixture that has one instead of the
// painter's bare frame.
class PainterDocumentTest : public LadderViewTest {};

TEST_F(PainterDocumentTest, PointerLabelsShowTheirAlias)
{
    frame.m_pDoc->m_aliases.push_back(PLabelAlias{12, "START"});
    CLadderPainter painter;
    painter.SetFrame(&frame);
    CRecordingDrawContext dc;
    painter.m_strOperand = "P12";
    painter.DrawPointerLabel(dc, kCell, false, false);
    EXPECT_NE(dc.FindText("START"), nullptr);
    EXPECT_EQ(dc.FindText("START")->points[0], (DrawPoint{1, 2}));
    dc.Clear();
    painter.m_strOperand = "I12";
    painter.DrawPointerLabel(dc, kCell, false, false);
    EXPECT_NE(dc.FindText("I12"), nullptr);
}

} // namespace
