// The element monitor window's rules: start elements, rows by kind and
// model line, the range in view, the reads against the fake PLC on a
// pseudo-terminal and from the display copy, and the row texts.

#include "tests/link/LinkFixture.h"

#include "monitor/ElementMonitorDlgModel.h"

#include <bit>

namespace {

using Frame = std::vector<uint8_t>;

// Sets a start element and a range of rows in the monitor window, refreshes it, and checks both
// the request frames that reach the fake PLC and the texts in the rows. Start must come before a
// refresh, because OnStart labels the rows and SetView decides which of them are read. The frame's
// flags choose the model line, and with it the element ranges, and whether the values come over
// the link or from the display copy. The Refresh helper returns the frames of one refresh in the
// order sent.
class ElementMonitorTest : public LinkTest {
protected:
    // Started on `start` with rows `top` to `last` in view.
    int32_t Start(const std::string& start, int32_t top, int32_t last)
    {
        window.m_strStart = start;
        const int32_t message = window.OnStart();
        // The second argument is two less than the number of rows in view: rows 0 to 10 are passed
        // as 9.
        window.SetView(top, last - top - 1);
        return message;
    }
    std::vector<Frame> Refresh()
    {
        plc.ClearLog();
        window.Refresh();
        std::vector<Frame> frames;
        for (const FakePlcRequest& request : plc.Log()) {
            frames.push_back(request.frame);
        }
        return frames;
    }
    const std::string& Cell(int32_t row, int32_t column) const
    {
        // Column 1 is the label and column 2 the bits. Column 3 holds a register's value or a
        // timer's preset, and column 4 the current value of a timer or counter.
        return window.Rows()[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }

    CElementMonitorDlgModel window{frame};
};

TEST_F(ElementMonitorTest, ChecksTheStartElementAndFindsItsRow)
{
    frame.m_bSimulating = 1;
    struct Case {
        const char* start;
        bool jqx;
        int32_t message;
        int32_t row;
        const char* firstLabel;
    };
    // X is octal, so X8 is refused. M has ten relays to a row, so M12 is in row 1. The JQX timers
    // jump from T39 to T196, which refuses T100 and puts T200 in row 40 + 4 = 44. D8000 follows
    // 512 ordinary registers there. Z and V take turns, so V3 is in row 2 * 3 + 1 = 7. Case and
    // outer blanks do not matter.
    const Case cases[] = {
        {"T100", true, kMsgStartElementInvalid, -1, ""},  {"T200", true, 0, 44, "T0"},
        {"X8", false, kMsgStartElementInvalid, -1, ""},   {"x7", false, 0, 0, "X000"},
        {"M8005", false, 0, 0, "M8000"},                  {"M7685", false, kMsgStartElementInvalid, -1, ""},
        {"", false, kMsgStartElementEmpty, -1, ""},       {" m12 ", false, 0, 1, "M0"},
        {"D12345678901234567890", false, kMsgStartElementInvalid, -1, ""},
        {"DX", false, kMsgStartElementInvalid, -1, ""},   {"D8000", true, 0, 512, "D0"},
        {"C210", true, kMsgStartElementInvalid, -1, ""},  {"C230", true, 0, 10, "C220"},
        {"V3", false, 0, 7, "Z0"},
    };
    for (const Case& c : cases) {
        frame.m_bJQXModel = c.jqx ? 1 : 0;
        window.m_strStart = c.start;
        EXPECT_EQ(window.OnStart(), c.message) << c.start;
        if (c.message == 0) {
            EXPECT_EQ(window.StartRow(), c.row) << c.start;
            EXPECT_EQ(Cell(0, 1), c.firstLabel) << c.start;
        } else {
            // A refused start leaves no row labelled, not even those of the case before.
            EXPECT_EQ(window.LastLabelledRow(), -1) << c.start;
        }
    }
    frame.m_bJQXModel = 0;
    window.m_strStart = "M8005";
    window.OnStart();
    // Ten relays to a row: 8000 + 51 * 10 = 8510.
    EXPECT_EQ(Cell(51, 1), "M8510");
    EXPECT_EQ(window.LastLabelledRow(), 51);
    frame.m_bJQXModel = 1;
    window.m_strStart = "T200";
    window.OnStart();
    EXPECT_EQ(Cell(39, 1), "T39");
    EXPECT_EQ(Cell(40, 1), "T196");
    // Row 40 is T196, so row 99 is T196 + 59 = T255.
    EXPECT_EQ(window.LastLabelledRow(), 99);
    EXPECT_EQ(CElementMonitorDlgModel::SpacedDigits("abcdefgh"), " a b c d     e f g h");
}

TEST_F(ElementMonitorTest, ReadsRelaysBlockByBlock)
{
    Connect();
    ASSERT_EQ(Start("M1500", 150, 179), 0);
    plc.SetCoil(1992, true);  // M1480
    plc.SetCoil(7424, true);  // M1536
    const auto frames = Refresh();
    ASSERT_EQ(frames.size(), 2u);
    // The relays lie in two address blocks that meet at M1536, so the view needs two reads. The
    // first asks for 0x38 = 56 coils from 0x07C8 = 1992. It begins at M1480, above the view, where
    // the distance to the block's end is a multiple of 8; from M1500 it would be 36.
    EXPECT_EQ(frames[0], (Frame{0x01, 0x01, 0x07, 0xC8, 0x00, 0x38, 0xBD, 0x52}));
    // The second read starts at 0x1D00 = 7424 for M1536 and takes 0x0108 = 264 coils, which ends
    // at M1799.
    EXPECT_EQ(frames[1], (Frame{0x01, 0x01, 0x1D, 0x00, 0x01, 0x08, 0x3A, 0x30}));
    EXPECT_EQ(window.FirstElement(), 1480);
    EXPECT_EQ(window.LastElement(), 1799);
    // The lowest relay of a row stands at the right, so M1480 is the last digit. In row 153 M1536
    // is the seventh from the right.
    EXPECT_EQ(Cell(148, 2), " 0 0 0 0     0 0 0 0     0 1");
    EXPECT_EQ(Cell(153, 2), " 0 0 0 1     0 0 0 0     0 0");
    EXPECT_TRUE(window.IsRunning());

    // The end of the block: the read stops at M7679.
    ASSERT_EQ(Start("M7600", 760, 767), 0);
    const auto last = Refresh();
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ((7680 - window.FirstElement()) % 8, 0);
    EXPECT_EQ(last[0], BuildReadBitsFrame(1, 7424 + window.FirstElement() - 1536, 7680 - window.FirstElement()));
}

TEST_F(ElementMonitorTest, ReadsCountersAndJqxTimersInParts)
{
    Connect();
    ASSERT_EQ(Start("C200", 0, 30), 0);
    plc.SetRegister(17096, 0x0005);
    plc.SetRegister(17097, 0x0001);
    auto frames = Refresh();
    // These counters are 32 bits wide, so 31 rows need 31 coils but 62 registers in either
    // register read.
    EXPECT_EQ(frames, (std::vector<Frame>{BuildReadBitsFrame(1, 3784, 31), BuildReadRegistersFrame(1, 17096, 62),
                                          BuildReadRegistersFrame(1, 26464, 62)}));
    // The low word comes first: 5 + 1 * 65536 = 65541.
    EXPECT_EQ(Cell(0, 4), "65541");

    frame.m_bJQXModel = 1;
    ASSERT_EQ(Start("T30", 30, 49), 0);
    plc.SetRegister(16384 + 197, 1234);
    frames = Refresh();
    // Rows 30 to 39 are T30 to T39 and rows 40 to 49 are T196 to T205. The gap splits the view,
    // and both parts get their own three reads.
    EXPECT_EQ(frames, (std::vector<Frame>{BuildReadBitsFrame(1, 3072 + 30, 10), BuildReadRegistersFrame(1, 16384 + 30, 10),
                                          BuildReadRegistersFrame(1, 25752 + 30, 10), BuildReadBitsFrame(1, 3072 + 196, 10),
                                          BuildReadRegistersFrame(1, 16384 + 196, 10),
                                          BuildReadRegistersFrame(1, 25752 + 196, 10)}));
    EXPECT_EQ(Cell(41, 1), "T197");
    EXPECT_EQ(Cell(41, 4), "1234");
}

TEST_F(ElementMonitorTest, ReadsIndexRegistersInOneRequestAndPairsTheZRows)
{
    Connect();
    ASSERT_EQ(Start("V3", 4, 12), 0);
    const uint32_t bits = std::bit_cast<uint32_t>(1.5f);
    // 1.5 is 0x3FC00000 as a float. Its low word 0x0000 goes to Z1 in row 2 and its high word
    // 0x3FC0 to V1 in row 3, so the Z row shows the number and the V row stays blank.
    plc.SetRegister(25720 + 2, static_cast<uint16_t>(bits));
    plc.SetRegister(25721 + 2, static_cast<uint16_t>(bits >> 16));
    window.m_nFormat = CElementMonitorDlgModel::kFormatFloat;
    const auto frames = Refresh();
    ASSERT_EQ(frames.size(), 1u);
    // The view covers rows 4 to 12, yet the request takes 0x20 = 32 registers from 0x6478 = 25720.
    // That is why row 2, outside the view, has a value as well.
    EXPECT_EQ(frames[0], (Frame{0x01, 0x03, 0x64, 0x78, 0x00, 0x20, 0xDB, 0x3B}));
    EXPECT_EQ(Cell(2, 3), "1.50000e+00");
    EXPECT_EQ(Cell(3, 3), "");
    EXPECT_FALSE(window.IsRadixEnabled());
}

TEST_F(ElementMonitorTest, PairsDataRegistersFromTheFirstInView)
{
    Connect();
    plc.SetRegister(17208 + 1, 0xFFFF);
    plc.SetRegister(17208 + 2, 0x0001);
    window.m_nFormat = CElementMonitorDlgModel::kFormat32;
    ASSERT_EQ(Start("D0", 0, 10), 0);
    Refresh();
    // D0 and D1 form 0xFFFF0000, which is -65536 as a signed number.
    EXPECT_EQ(Cell(0, 3), "-65536");
    EXPECT_EQ(Cell(1, 3), "");
    window.SetView(1, 9);
    Refresh();
    // With D1 at the top the pairs shift by one: D1 and D2 form 0x0001FFFF = 131071. The bits
    // beside it remain those of D1 alone.
    EXPECT_EQ(Cell(1, 3), "131071");
    EXPECT_EQ(Cell(1, 2), " 1 1 1 1     1 1 1 1     1 1 1 1     1 1 1 1");
    window.m_nFormat = CElementMonitorDlgModel::kFormat16;
    window.m_nRadix = 1;
    // A change of format needs no new read; ShowRows builds the texts again from the values
    // already held.
    window.ShowRows();
    EXPECT_EQ(Cell(1, 3), "FFFF");
}

TEST_F(ElementMonitorTest, AFailedReadStopsAndKeepsTheRows)
{
    Connect();
    // Keeps the case without an answer from waiting for the usual timeout.
    frame.m_pLink->SetReplyTimeout(150);
    plc.SetRegister(17208, 7);
    for (const FakePlcFault fault : {FakePlcFault::NoAnswer, FakePlcFault::BadCrc, FakePlcFault::Exception,
                                     FakePlcFault::CutShort}) {
        // The fault before stopped the window, so it is started again and read once without a
        // fault. That gives the 7 which the failed read must leave in place.
        ASSERT_EQ(Start("D0", 0, 10), 0);
        Refresh();
        EXPECT_EQ(Cell(0, 3), "7");
        plc.InjectFault(fault, 1);
        Refresh();
        EXPECT_FALSE(window.IsRunning());
        EXPECT_EQ(Cell(0, 3), "7");
    }
    // Nothing labelled in view: nothing is read.
    window.m_strStart = "Q1";
    window.OnStart();
    EXPECT_TRUE(Refresh().empty());
}

TEST_F(ElementMonitorTest, ReadsTheDisplayCopyWhileSimulating)
{
    // There is no Connect in this test: the values can come from nowhere but the published image,
    // which must be there before the refresh.
    frame.m_bSimulating = 1;
    PlcMemoryImage image;
    image.m_timerValues[5] = 300;
    image.m_timerPresets[5] = 500;
    frame.m_plcDisplay.Publish(image);
    ASSERT_EQ(Start("T5", 5, 10), 0);
    window.Refresh();
    EXPECT_EQ(Cell(5, 3), "500");
    EXPECT_EQ(Cell(5, 4), "300");
}

} // namespace
