// The graph monitor's rules: curves, their colours, rows and scaling, the
// curve dialog's checks, and samples read from the fake PLC on a
// pseudo-terminal or from the simulator's display copy, timed by a fake
// clock.

#include "tests/link/LinkFixture.h"
#include "tests/support/FakeClock.h"

#include "ladder/LadderValueSource.h"
#include "monitor/GraphMonitorDlgModel.h"
#include "tests/support/RecordingFrame.h"

#include <bit>
#include <cmath>

namespace {

// Records where the request object's failures went and what the element
// set opener was asked.
class GraphFrame : public RecordingFrameState, public IElementSetDialog {
public:
    // The texts come in GBK and are kept as UTF-8. One entry is added per message, so a test can
    // count the failures reported.
    void ShowLinkMessage(const std::string& text) override { linkMessages.push_back(platform::GbkToUtf8(text)); }
    void OpenElementSet(const std::string&, const std::string&) override { ++elementSetOpened; }
    std::vector<std::string> linkMessages;
    int elementSetOpened = 0;
};

// The user's OK on the dialog as it stands, after `edit` changed its pages.
CGraphMonitorDlgModel::CurveDialogRunner Confirm(std::function<void(CCurveDlgModel&)> edit = {})
{
    // The lambda holds its own copy of `edit`, as the runner is called after this function has
    // returned. The edit comes after OnInitDialog, which fills the pages with their starting
    // texts, and before OnOK, which checks them. An empty `edit` is skipped because calling an
    // empty std::function throws. OnOK gives 0 when it accepts and a message number otherwise, so
    // a refused dialog counts as not confirmed.
    return [edit](CCurveDlgModel& dialog) {
        dialog.OnInitDialog();
        if (edit) {
            edit(dialog);
        }
        return dialog.OnOK() == 0;
    };
}

bool Cancel(CCurveDlgModel&) { return false; }

// These tests use their own frame, `state`, in place of the base fixture's `frame`, because they
// need its recorded messages and its count of opened dialogs. The fake PLC still comes from the
// base.
class GraphMonitorTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        // Done after the base set-up, so that `state` is the frame registered last.
        SetMainFrameState(&state);
        state.m_pElementSetDialog = &state;
    }
    void TearDown() override
    {
        // The link holds a pointer to `state` and is open on the fake PLC's device, so it is
        // closed before the base takes down its part.
        state.m_pLink.reset();
        LinkTest::TearDown();
    }
    // Puts a link on `state`. The connected flag is set only once the port is open: a failed
    // ASSERT leaves this helper at once, though not the test that called it.
    void ConnectState()
    {
        state.m_pLink = std::make_unique<CPlcLink>(&state);
        ASSERT_TRUE(state.m_pLink->InitComm(plc.DevicePath(), plc.Format(), 150, CPlcLink::kBufferSize,
                                            CPlcLink::kBufferSize));
        state.m_bConnected = 1;
    }
    // Takes the colour at the index of the present curve count, as the window does for its own
    // curves, so it must not be called once the palette is used up. AddCurveRow returns 1 for a
    // row added and 0 for one refused.
    void AddCurve(CGraphMonitorDlgModel& window, const std::string& element, int32_t bits, int32_t format,
                  float maximum, float minimum)
    {
        ASSERT_EQ(window.AddCurveRow(CGraphMonitorDlgModel::kCurveColours[window.m_entries.size()], element, bits,
                                     format, maximum, minimum, true),
                  1);
    }
    std::string Cell(const CGraphMonitorDlgModel& window, int32_t row, int32_t column) const
    {
        // The list keeps its texts in GBK, while the expected strings here are UTF-8. Columns 1 to
        // 5 are element, bits, format, maximum and minimum.
        return platform::GbkToUtf8(window.m_list.GetText(row, column));
    }
    // The last sample of a curve as the display draws it.
    ScopePoint LastPoint(CGraphMonitorDlgModel& window, int32_t channel)
    {
        // Points are worked out for the present client size, so it is set before they are asked
        // for. A curve without samples gives -1, -1, which matches no position expected inside the
        // plot.
        window.m_scope.SetClientSize(600, 300);
        const std::vector<ScopePoint> points = window.m_scope.TracePoints(channel);
        return points.empty() ? ScopePoint{-1, -1} : points.back();
    }

    GraphFrame state;
    // Time moves only when a test moves it, so many seconds of samples take no waiting and the
    // sample times are exact.
    FakeClock clock;
};

TEST_F(GraphMonitorTest, CurvesTakeTheirColoursByPosition)
{
    CGraphMonitorDlgModel window(state, clock);
    window.OnInitDialog();
    EXPECT_FALSE(window.IsCommandEnabled(CGraphMonitorDlgModel::kCmdDeleteCurve));
    ASSERT_TRUE(window.OnAddCurve(Confirm()));
    const GraphMonitorEntry& first = window.m_entries.front();
    EXPECT_EQ(first.colour, Rgb(255, 0, 0));
    EXPECT_EQ(first.element, "D0");
    EXPECT_EQ(first.bits, 16);
    EXPECT_EQ(first.format, 0);
    EXPECT_EQ(first.minimum, 0.0F);
    EXPECT_EQ(first.maximum, 400.0F);
    // The offset is the middle of the range, (0 + 400) / 2, and a range of 400 has scale 1. A
    // sample is placed by its distance from the offset times the scale.
    EXPECT_EQ(first.offset, 200.0F);
    EXPECT_EQ(first.scale, 1.0F);
    EXPECT_EQ(Cell(window, 0, 1), "D0");
    EXPECT_EQ(Cell(window, 0, 2), "16");
    EXPECT_EQ(Cell(window, 0, 3), "无符号数");
    EXPECT_EQ(Cell(window, 0, 4), "400.000000");
    EXPECT_EQ(Cell(window, 0, 5), "0.000000");
    for (int n = 1; n < 8; ++n) {
        ASSERT_TRUE(window.OnAddCurve(Confirm()));
    }
    EXPECT_EQ(window.m_entries.back().colour, Rgb(0, 128, 255));
    EXPECT_EQ(window.m_list.m_rowColours.back(), Rgb(0, 128, 255));
    // A full window is guarded at three levels: the command is off, OnAddCurve refuses even a
    // confirmed dialog, and AddCurveRow refuses a row given to it directly.
    EXPECT_FALSE(window.IsCommandEnabled(CGraphMonitorDlgModel::kCmdAddCurve));
    EXPECT_FALSE(window.OnAddCurve(Confirm()));
    EXPECT_EQ(window.AddCurveRow(0x123456, "D1", 16, 0, 1, 0, true), 0);
    EXPECT_EQ(window.m_scope.ChannelCount(), 8);

    // Deleting always takes the last; the others keep their colours.
    window.OnDeleteCurve();
    window.OnDeleteCurve();
    ASSERT_EQ(window.m_entries.size(), 6u);
    EXPECT_EQ(window.m_list.GetRowCount(), 6);
    EXPECT_EQ(window.m_scope.ChannelCount(), 6);
    // Entries, list rows and scope channels are three parallel lists. Each add or delete has to
    // change them together, or a row would show the colour of another curve.
    EXPECT_EQ(window.m_list.m_rowColours,
              std::vector<uint32_t>(CGraphMonitorDlgModel::kCurveColours.begin(),
                                    CGraphMonitorDlgModel::kCurveColours.begin() + 6));
    EXPECT_EQ(window.m_scope.ChannelColor(5), Rgb(255, 0, 255));
    // A channel index past the last one gives white and does not read outside the list.
    EXPECT_EQ(window.m_scope.ChannelColor(6), CScopeModel::kWhite);
    EXPECT_EQ(Cell(window, 5, 1), "D0");
    EXPECT_TRUE(window.OnAddCurve(Confirm()));
    // With six curves left the new one is the seventh and takes the seventh colour again, since
    // the colour follows from the count alone.
    EXPECT_EQ(window.m_entries.back().colour, Rgb(255, 128, 255));

    // While running neither command is offered.
    window.OnStart();
    EXPECT_FALSE(window.IsCommandEnabled(CGraphMonitorDlgModel::kCmdAddCurve));
    EXPECT_FALSE(window.IsCommandEnabled(CGraphMonitorDlgModel::kCmdDeleteCurve));
    // The handler checks the state itself too: called directly while running, it deletes nothing.
    window.OnDeleteCurve();
    EXPECT_EQ(window.m_entries.size(), 7u);
    // Stopped before the loop, because a refused delete would leave the list as it is and the loop
    // would not end.
    window.OnStop();
    while (!window.m_entries.empty()) {
        window.OnDeleteCurve();
    }
    EXPECT_EQ(window.m_scope.ChannelCount(), 0);
    EXPECT_EQ(window.m_list.GetRowCount(), 0);
}

TEST_F(GraphMonitorTest, OkHandsTheCurvesToTheFrameAndCancelDropsThem)
{
    {
        // The window works on its own list of curves and gives it to the frame on OK, so the
        // frame's list is still empty after this Cancel.
        CGraphMonitorDlgModel window(state, clock);
        window.OnInitDialog();
        window.OnAddCurve(Confirm());
        window.OnCancel();
    }
    EXPECT_TRUE(state.m_graphEntries.empty());
    {
        CGraphMonitorDlgModel window(state, clock);
        window.OnInitDialog();
        // The dialog turns the element into upper case, so "d7" is stored and listed as "D7".
        window.OnAddCurve(Confirm([](CCurveDlgModel& d) { d.m_wordPage.m_strElement = "d7"; }));
        window.OnOK();
    }
    ASSERT_EQ(state.m_graphEntries.size(), 1u);
    EXPECT_EQ(state.m_graphEntries[0].element, "D7");
    // The next window lists the frame's curves; Cancel after more leaves them.
    CGraphMonitorDlgModel window(state, clock);
    window.OnInitDialog();
    EXPECT_EQ(window.m_list.GetRowCount(), 1);
    EXPECT_EQ(window.m_scope.ChannelCount(), 1);
    EXPECT_EQ(Cell(window, 0, 1), "D7");
    window.OnAddCurve(Confirm());
    window.OnCancel();
    // The window held two curves when it was cancelled; the frame still has the one from the
    // earlier OK.
    EXPECT_EQ(state.m_graphEntries.size(), 1u);
}

TEST_F(GraphMonitorTest, TheCurveDialogRefusesWhatCannotBeSampled)
{
    struct Case {
        int32_t page;
        const char* element;
        int32_t wide;  // word page: 32 bits
        const char* maximum;
        const char* minimum;
        bool jqx;
        // The message number OnOK should give, or 0 where the curve is accepted.
        int32_t message;
    };
    constexpr int32_t kWord = CCurveDlgModel::kWordPage;
    constexpr int32_t kBit = CCurveDlgModel::kBitPage;
    // The maximum must be strictly above the minimum, so 400 and 400 is refused. Spaces are
    // allowed around a number but not before an element. 3e38 and -3e38 each fit a float although
    // their distance, 6e38, does not, so the range may not be judged by a float difference. Bit
    // curves take whole numbers from 0 up that fit 32 bits: -1, 1.5 and 2^32 are refused.
    const Case cases[] = {
        {kWord, "D0", 0, "400", "400", false, kMsgMaximumNotAboveMinimum},
        {kWord, "D0", 0, "10", "20", false, kMsgMaximumNotAboveMinimum},
        {kWord, "T100", 0, "400", "0", true, kMsgCurveElementInvalid},
        {kWord, "T100", 0, "400", "0", false, 0},
        {kWord, "V3", 1, "400", "0", false, kMsgCurveIndexNot32Bit},
        {kWord, "V3", 0, "400", "0", false, 0},
        {kWord, "M0", 0, "400", "0", false, kMsgCurveElementInvalid},
        {kWord, "D100V1", 0, "400", "0", false, kMsgCurveElementInvalid},
        {kWord, "D12345678901234567890", 0, "400", "0", false, kMsgCurveElementInvalid},
        {kWord, "  ", 0, "400", "0", false, kMsgCurveElementInvalid},
        {kWord, " D0", 0, "400", "0", false, kMsgCurveElementInvalid},
        {kWord, "D0", 0, "abc", "0", false, kMsgCurveEnterANumber},
        {kWord, "D0", 0, "", "0", false, kMsgCurveEnterANumber},
        {kWord, "D0", 0, "nan", "0", false, kMsgCurveEnterANumber},
        {kWord, "D0", 0, "400", "-inf", false, kMsgCurveEnterANumber},
        {kWord, "D0", 0, "1e39", "0", false, kMsgCurveEnterANumber},
        {kWord, "D0", 0, " 1e-38 ", "0", false, 0},
        {kWord, "D0", 0, "3e38", "-3e38", false, 0},
        {kBit, "X8", 0, "1", "0", false, kMsgCurveElementInvalid},
        {kBit, "X7", 0, "1", "0", false, 0},
        {kBit, "m1600", 0, "1", "0", true, kMsgCurveElementInvalid},
        {kBit, "D0", 0, "1", "0", false, kMsgCurveElementInvalid},
        {kBit, "Y0", 0, "-1", "0", false, kMsgCurveEnterAnInteger},
        {kBit, "Y0", 0, "1.5", "0", false, kMsgCurveEnterAnInteger},
        {kBit, "Y0", 0, "4294967296", "0", false, kMsgCurveEnterAnInteger},
        {kBit, "Y0", 0, "0", "0", false, kMsgMaximumNotAboveMinimum},
    };
    for (const Case& c : cases) {
        CCurveDlgModel dialog(c.jqx);
        // The page is chosen before OnInitDialog, and the texts are set after it so that the
        // starting texts do not replace them.
        dialog.m_nPage = c.page;
        dialog.OnInitDialog();
        if (c.page == kWord) {
            dialog.m_wordPage.m_strElement = c.element;
            dialog.m_wordPage.m_n32Bit = c.wide;
            dialog.m_wordPage.m_strMax = c.maximum;
            dialog.m_wordPage.m_strMin = c.minimum;
        } else {
            dialog.m_bitPage.m_strElement = c.element;
            dialog.m_bitPage.m_strMax = c.maximum;
            dialog.m_bitPage.m_strMin = c.minimum;
        }
        EXPECT_EQ(dialog.OnOK(), c.message) << c.element << " " << c.maximum << " " << c.minimum;
    }
}

TEST_F(GraphMonitorTest, TheCurveDialogsPagesGiveWidthAndFormat)
{
    CCurveDlgModel add(false);
    add.OnInitDialog();
    EXPECT_EQ(add.TitleId(), kStrCurveAddTitle);
    EXPECT_EQ(add.m_wordPage.m_strElement, "D0");
    EXPECT_EQ(add.m_wordPage.m_strMax, "400");
    EXPECT_EQ(add.m_bitPage.m_strElement, "X0");  // the page not chosen keeps its own
    // A float needs two registers, so choosing it sets 32 bits and closes the 16-bit choice. Going
    // back to unsigned opens that choice again but leaves 32 bits selected.
    add.m_wordPage.OnFloat();
    EXPECT_EQ(add.m_wordPage.m_n32Bit, 1);
    EXPECT_FALSE(add.m_wordPage.Is16BitEnabled());
    ASSERT_EQ(add.OnOK(), 0);
    EXPECT_EQ(add.m_nBits, 32);
    // The curve's format number is not the page's own: a float is 2 in the curve but 1 on the word
    // page, as the modify dialog further down shows.
    EXPECT_EQ(add.m_nFormat, 2);
    add.m_wordPage.OnUnsigned();
    EXPECT_TRUE(add.m_wordPage.Is16BitEnabled());
    EXPECT_EQ(add.m_wordPage.m_n32Bit, 1);

    add.OnBitDevice();
    add.m_bitPage.m_strElement = "y17";
    ASSERT_EQ(add.OnOK(), 0);
    EXPECT_EQ(add.m_strElement, "Y17");
    // Width 0 marks a bit curve. It is this 0, not the 1 shown in the list, that makes the dialog
    // open on the bit page later.
    EXPECT_EQ(add.m_nBits, 0);
    EXPECT_EQ(add.m_nFormat, 0);
    EXPECT_EQ(add.m_fMax, 1.0F);

    // A bit curve opens on the bit page with its range in whole numbers;
    // the list shows its bits as 1 and Cancel changes nothing.
    CGraphMonitorDlgModel window(state, clock);
    window.OnInitDialog();
    AddCurve(window, "M10", 0, 0, 3, 1);
    AddCurve(window, "D5", 32, 2, 1.5F, -1.5F);
    EXPECT_EQ(Cell(window, 0, 2), "1");
    EXPECT_EQ(Cell(window, 1, 3), "浮点数");
    bool pausedWhileOpen = false;
    // The pause lasts only while the dialog is up, so it has to be observed from inside the runner
    // and is tested again after the return.
    EXPECT_TRUE(window.OnModifyCurve(0, [&](CCurveDlgModel& dialog) {
        pausedWhileOpen = window.IsPaused();
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.TitleId(), kStrCurveModifyTitle);
        EXPECT_EQ(dialog.m_nPage, CCurveDlgModel::kBitPage);
        EXPECT_EQ(dialog.m_bitPage.m_strElement, "M10");
        EXPECT_EQ(dialog.m_bitPage.m_strMax, "3");
        EXPECT_EQ(dialog.m_bitPage.m_strMin, "1");
        dialog.m_bitPage.m_strElement = "S5";
        return dialog.OnOK() == 0;
    }));
    EXPECT_TRUE(pausedWhileOpen);
    EXPECT_FALSE(window.IsPaused());
    EXPECT_EQ(window.m_entries[0].element, "S5");
    // Modifying replaces the curve's settings but keeps its colour, which belongs to the row.
    EXPECT_EQ(window.m_entries[0].colour, Rgb(255, 0, 0));
    EXPECT_EQ(Cell(window, 0, 1), "S5");
    EXPECT_TRUE(window.OnModifyCurve(1, Confirm([](CCurveDlgModel& dialog) {
        EXPECT_EQ(dialog.m_wordPage.m_n32Bit, 1);
        EXPECT_EQ(dialog.m_wordPage.m_nFormat, 1);
        EXPECT_EQ(dialog.m_wordPage.m_strMax, "1.5");
    })));
    EXPECT_FALSE(window.OnModifyCurve(1, Cancel));
    // There are two curves, so row 2 is one past the end and is refused even with a confirming
    // runner. ModifyCurveRow has the same guard for row 9, and neither call touches the entries.
    EXPECT_FALSE(window.OnModifyCurve(2, Confirm()));
    EXPECT_EQ(window.ModifyCurveRow(9, 0, "D0", 16, 0, 1, 0), 0);
    EXPECT_EQ(window.m_entries[1].element, "D5");
}

TEST_F(GraphMonitorTest, SamplesOfTheDisplayCopyAreScaledByTheCurvesRange)
{
    state.m_bSimulating = 1;
    PlcMemoryImage image;
    image.m_dataRegisters[0] = 200;
    image.m_dataRegisters[1] = 400;
    image.m_dataRegisters[2] = 0;
    // 1.0 is 0x3F800000, laid out with the low word first: 0x0000 in D10 and 0x3F80 in D11.
    const uint32_t one = std::bit_cast<uint32_t>(1.0F);
    image.m_dataRegisters[10] = static_cast<int32_t>(one & 0xFFFF);
    image.m_dataRegisters[11] = static_cast<int32_t>(one >> 16);
    // Samples come from the published copy, not from this local image, so the values have to be in
    // place before publishing.
    state.m_plcDisplay.Publish(image);
    CGraphMonitorDlgModel window(state, clock);
    window.OnInitDialog();
    AddCurve(window, "D0", 16, 0, 400, 0);
    AddCurve(window, "D1", 16, 0, 400, 0);
    AddCurve(window, "D2", 16, 0, 400, 0);
    AddCurve(window, "D10", 32, 2, 2, 0);
    AddCurve(window, "M8000", 0, 0, 1, 0);
    window.OnStart();
    // The scope's time axis is in seconds: 12345 ms becomes 12.345.
    clock.SetMilliseconds(12345);
    window.OnTimer();
    ASSERT_EQ(window.m_scope.SampleCount(), 1u);
    EXPECT_DOUBLE_EQ(window.m_scope.NewestTime(), 12.345);
    window.m_scope.SetClientSize(600, 300);
    // A reference taken after the size was set. LastPoint sets the same 600 by 300 again, so these
    // edges stay valid for the comparisons.
    const ScopeRect& plot = window.m_scope.Plot();
    EXPECT_EQ(LastPoint(window, 0).y, window.m_scope.ZeroLine());  // 200 on the middle line
    // The drawing area ends 2 pixels inside the plot, so the maximum and the minimum of a range
    // lie at top + 2 and bottom - 2.
    EXPECT_EQ(LastPoint(window, 1).y, plot.top + 2);                // 400 at the top edge
    EXPECT_EQ(LastPoint(window, 2).y, plot.bottom - 2);             // 0 at the bottom edge
    EXPECT_EQ(LastPoint(window, 3).y, window.m_scope.ZeroLine());   // 1.0 of 0 to 2
    EXPECT_EQ(LastPoint(window, 4).y, plot.bottom - 2);             // M8000 off in STOP

    // 25 s of samples every 100 ms: the oldest kept is at most 20 s older.
    for (int k = 0; k < 250; ++k) {
        clock.AdvanceMilliseconds(100);
        window.OnTimer();
    }
    EXPECT_LE(window.m_scope.NewestTime() - window.m_scope.OldestTime(), 20.0 + 1e-9);
    // The lower bound makes sure that old samples are not dropped too early. With one sample each
    // 100 ms, the span kept should be within about two samples of 20 s.
    EXPECT_GT(window.m_scope.NewestTime() - window.m_scope.OldestTime(), 19.8);
    // Paused (the curve dialog of a double click is up): no sample.
    const std::size_t kept = window.m_scope.SampleCount();
    window.OnModifyCurve(0, [&](CCurveDlgModel&) {
        clock.AdvanceMilliseconds(100);
        window.OnTimer();
        return false;
    });
    // 12.345 s plus 250 steps of 0.1 s is 37.345; a sample taken during the pause would stand at
    // 37.445. The time is tested as well as the count, because a full display drops an old sample
    // for each new one and its count could stay the same.
    EXPECT_DOUBLE_EQ(window.m_scope.NewestTime(), 37.345);
    EXPECT_EQ(window.m_scope.SampleCount(), kept);
    // Start clears the display; neither simulating nor connected reads 0.
    state.m_bSimulating = 0;
    window.OnStop();
    window.OnStart();
    EXPECT_EQ(window.m_scope.SampleCount(), 0u);
    window.OnTimer();
    // The display copy still holds 400 for D1, so a point on the bottom edge proves that the copy
    // was not read.
    EXPECT_EQ(LastPoint(window, 1).y, plot.bottom - 2);
}

TEST_F(GraphMonitorTest, ReadsThePlcByTheOneAddressMap)
{
    ConnectState();
    plc.SetRegister(0x647D, 0xFFFF);       // V2
    // With the low word first this is 2 * 65536 + 1 = 131073, the value expected for D10 at 32
    // bits.
    plc.SetRegister(17208 + 10, 1);        // D10, the low word
    plc.SetRegister(17208 + 11, 2);
    plc.SetRegister(17208 + 20, 0x0000);   // D20 and D21: 1.0 as a float
    plc.SetRegister(17208 + 21, 0x3F80);
    plc.SetCoil(7, true);                  // X7
    plc.SetCoil(3840, true);               // M8000
    CGraphMonitorDlgModel window(state, clock);
    window.OnInitDialog();
    window.OnStart();
    struct Case {
        const char* element;
        int32_t bits;
        int32_t format;
        double value;
        // The whole frame expected on the wire, so address, register count and function are all
        // compared at once.
        PlcFrame request;
    };
    // V2 holds 0xFFFF and reads as 65535, not -1, as format 0 is unsigned. A 32-bit curve asks for
    // two registers in one request: D10 is 17208 + 10 = 17218. Bit elements go out as bit reads
    // with a count of 1.
    const Case cases[] = {
        {"V2", 16, 0, 65535, BuildReadRegistersFrame(1, 0x647D, 1)},
        {"D10", 32, 0, 131073, BuildReadRegistersFrame(1, 17218, 2)},
        {"D20", 32, 2, 1.0, BuildReadRegistersFrame(1, 17228, 2)},
        {"X7", 1, 0, 1, BuildReadBitsFrame(1, 7, 1)},
        {"M8000", 1, 0, 1, BuildReadBitsFrame(1, 3840, 1)},
        {"Z3", 16, 0, 0, BuildReadRegistersFrame(1, 0x647E, 1)},
    };
    for (const Case& c : cases) {
        plc.ClearLog();
        // Only element, width and format matter here: ReadCurveValue gives the plain value, before
        // the range is applied.
        GraphMonitorEntry entry;
        entry.element = c.element;
        entry.bits = c.bits;
        entry.format = c.format;
        EXPECT_EQ(window.ReadCurveValue(entry), c.value) << c.element;
        const std::vector<FakePlcRequest> log = plc.Log();
        // An ASSERT, since log[0] on the next line needs an entry to exist.
        ASSERT_EQ(log.size(), 1u) << c.element;
        EXPECT_EQ(log[0].frame, c.request) << c.element;
    }
    // Elements the model line lacks send nothing and read 0.
    state.m_bJQXModel = 1;
    plc.ClearLog();
    for (const char* element : {"T100", "X8", "D100V1", "Q1", ""}) {
        GraphMonitorEntry entry;
        entry.element = element;
        EXPECT_EQ(window.ReadCurveValue(entry), 0.0) << element;
    }
    EXPECT_TRUE(plc.Log().empty());
}

TEST_F(GraphMonitorTest, ASilentOrRefusingPlcGivesZeroAndSamplingGoesOn)
{
    ConnectState();
    plc.SetRegister(17208, 300);
    CGraphMonitorDlgModel window(state, clock);
    window.OnInitDialog();
    AddCurve(window, "D0", 16, 0, 400, 0);
    window.m_scope.SetClientSize(600, 300);
    window.OnStart();
    for (const FakePlcFault fault : {FakePlcFault::NoAnswer, FakePlcFault::Exception, FakePlcFault::BadCrc}) {
        // Cleared for each fault, so the count below shows that one failed read gives exactly one
        // message.
        state.linkMessages.clear();
        // The fault is used up by one request, so the sample after it is answered normally and
        // shows that the link works again.
        plc.InjectFault(fault, 1);
        clock.AdvanceMilliseconds(100);
        window.OnTimer();
        // The failed read still adds a sample: 0 in a range of 0 to 400 lies on the bottom edge.
        EXPECT_EQ(LastPoint(window, 0).y, window.m_scope.Plot().bottom - 2) << static_cast<int>(fault);
        EXPECT_EQ(state.linkMessages.size(), 1u) << static_cast<int>(fault);
        EXPECT_TRUE(window.IsRunning());
        clock.AdvanceMilliseconds(100);
        window.OnTimer();
        // 300 is 100 above the middle value 200, half of the way to the top, and so a quarter of
        // the plot's height above the middle line.
        EXPECT_EQ(LastPoint(window, 0).y, window.m_scope.ZeroLine() - window.m_scope.Plot().Height() / 4);
    }
}

TEST_F(GraphMonitorTest, NanAndInfiniteFloatsStayInsideThePlot)
{
    ConnectState();
    // In order: a NaN, plus infinity, minus infinity and the largest finite float.
    const uint32_t patterns[] = {0x7FC00000u, 0x7F800000u, 0xFF800000u, 0x7F7FFFFFu};
    CGraphMonitorDlgModel window(state, clock);
    window.OnInitDialog();
    for (std::size_t k = 0; k < std::size(patterns); ++k) {
        // Each pattern takes two registers, low word first: pattern 1 goes to D2 and D3. The cast
        // to 16 bits keeps just the low half.
        plc.SetRegister(static_cast<uint16_t>(17208 + 2 * k), static_cast<uint16_t>(patterns[k]));
        plc.SetRegister(static_cast<uint16_t>(17208 + 2 * k + 1), static_cast<uint16_t>(patterns[k] >> 16));
        AddCurve(window, "D" + std::to_string(2 * k), 32, 2, 400, 0);
    }
    // A tiny range: its scale is held at the float's largest.
    AddCurve(window, "D0", 16, 0, 1e-38F, 0);
    // A range of 400 has scale 1, so in proportion 1e-38 would need about 4e40, more than a float
    // can hold. An infinite scale times a distance of 0 would give NaN.
    EXPECT_TRUE(std::isfinite(window.m_entries.back().scale));
    window.OnStart();
    window.OnTimer();
    window.m_scope.SetClientSize(600, 300);
    const ScopeRect& plot = window.m_scope.Plot();
    // The bounds cover the NaN curve as well, which has no side of its own to go to. They are
    // tested on the drawn point, after conversion to pixels, where an unlimited value could land
    // anywhere.
    for (int32_t channel = 0; channel < window.m_scope.ChannelCount(); ++channel) {
        const ScopePoint point = LastPoint(window, channel);
        EXPECT_GE(point.y, plot.top + 2) << channel;
        EXPECT_LE(point.y, plot.bottom - 2) << channel;
    }
    // Values beyond the range stop at the edge on their own side: plus infinity and the largest
    // float at the top, minus infinity at the bottom.
    EXPECT_EQ(LastPoint(window, 1).y, plot.top + 2);
    EXPECT_EQ(LastPoint(window, 2).y, plot.bottom - 2);
    EXPECT_EQ(LastPoint(window, 3).y, plot.top + 2);
}

TEST_F(GraphMonitorTest, TheSetButtonOpensTheElementSetDialog)
{
    CGraphMonitorDlgModel window(state, clock);
    // Neither connected nor simulating: the password check fails first.
    EXPECT_FALSE(window.OnSetElement());
    // The simulator without a PLC: at once.
    state.m_bSimulating = 1;
    EXPECT_TRUE(window.OnSetElement());
    // A total of 1 also shows that the refused call before it opened nothing.
    EXPECT_EQ(state.elementSetOpened, 1);
    // Online: after the PLC's password state was read.
    state.m_bSimulating = 0;
    ConnectState();
    EXPECT_TRUE(window.OnSetElement());
    EXPECT_EQ(state.elementSetOpened, 2);
    // The log holds this one request, so opening the dialog online reads the password state once
    // and sends nothing else.
    EXPECT_EQ(plc.Functions(), std::vector<uint8_t>{107});
}

} // namespace
