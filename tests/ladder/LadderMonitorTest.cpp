// The ladder view's online monitoring: the requests of its visible rows,
// and the start against the fake PLC on a pseudo-terminal with its model
// and password checks.

#include "LadderViewKit.h"

#include "link/LinkTexts.h"
#include "link/PlcFrames.h"
#include "monitor/MonitorSession.h"
#include "tests/app/ScriptedPrompts.h"
#include "tests/support/FakePlc.h"
#include "tests/support/FakePlcConnect.h"
#include "tests/support/RecordingViews.h"


using namespace laddertest;

namespace {

class LadderMonitorTest : public LadderViewTest {
protected:
    // The base class must build the frame first. The script then answers the prompts in place of a
    // user, and the client size decides which rows count as visible.
    void SetUp() override
    {
        LadderViewTest::SetUp();
        frame.SetPrompts(&script);
        view.SetClientSize(900, 700);
    }
    // The worker is stopped before the link is released, because it polls through that link. The
    // prompts pointer is cleared because the script is destroyed before the frame.
    void TearDown() override
    {
        frame.StopMonitorWorker();
        frame.SetMonitoring(false);
        frame.m_pLink.reset();
        frame.SetPrompts(nullptr);
        LadderViewTest::TearDown();
    }

    void Connect()
    {
        ASSERT_TRUE(ConnectToFakePlc(frame, plc, 300));
    }

    std::vector<std::string> Elements()
    {
        std::vector<std::string> elements;
        std::vector<std::string> statements;
        view.CollectMonitorElements(elements, statements);
        return elements;
    }

    // Link texts are stored in GBK and the recorded messages are UTF-8, so they are converted
    // before a comparison.
    static std::string Text(int32_t id) { return platform::GbkToUtf8(LoadLinkString(id)); }

    RecordingLadderView view{frame};
    ScriptedPrompts script;
    FakePlc plc;
};

TEST_F(LadderMonitorTest, RequestsEachVisibleElementOnceInOrder)
{
    // The list is sorted by bytes, which puts '#' before ';' and both before letters. DMOV asks
    // for its registers as 32-bit values with '#'. T5 appears twice because the coil needs the
    // current value, ";T5", and the contact the state, "T5". The second LD X000 adds nothing, and
    // constants are not requested.
    LoadIl({"LD X000", "OUT T5 K10", "LD T5", "OUT Y000", "LD X000", "DMOV D0 D2", "LD M0", "OUT C3 K5", "END"});
    EXPECT_EQ(Elements(), (std::vector<std::string>{"#D0", "#D2", ";C3", ";T5", "M0", "T5", "X000", "Y000"}));
    // The result is the index that keeps the list sorted, or -1 when the name is already there,
    // which is how duplicates are dropped.
    EXPECT_EQ(CLadderViewCore::FindInsertPosition({"A", "C"}, "B"), 1);
    EXPECT_EQ(CLadderViewCore::FindInsertPosition({"A", "C"}, "C"), -1);
    EXPECT_EQ(CLadderViewCore::FindInsertPosition({"A", "C"}, "D"), 2);
}

TEST_F(LadderMonitorTest, ScrollingChangesTheRequests)
{
    std::vector<std::string> lines;
    // X numbers are octal, so n is written as two octal digits: 59 gives X73. M numbers are
    // decimal and give M59.
    for (int n = 0; n < 60; ++n) {
        lines.push_back("LD X" + std::to_string(n / 8) + std::to_string(n % 8));
        lines.push_back("OUT M" + std::to_string(n));
    }
    lines.push_back("END");
    LoadIl(lines);
    // At a height of 200 the sixty rungs do not fit, so M0 is requested at the top and M59 is not.
    view.SetClientSize(900, 200);
    const std::vector<std::string> top = Elements();
    EXPECT_NE(std::find(top.begin(), top.end(), "M0"), top.end());
    EXPECT_EQ(std::find(top.begin(), top.end(), "M59"), top.end());
    // Total height less client height is the position that shows the last rows.
    view.SetScrollPosition(0, view.GetTotalHeight() - 200);
    const std::vector<std::string> bottom = Elements();
    EXPECT_EQ(std::find(bottom.begin(), bottom.end(), "M0"), bottom.end());
    EXPECT_NE(std::find(bottom.begin(), bottom.end(), "M59"), bottom.end());
}

TEST_F(LadderMonitorTest, StartsOnlyOnAPlcOfTheProjectsLine)
{
    LoadIl({"LD X000", "OUT Y000", "END"});
    Connect();
    // The project's model and the one the PLC reports differ here, so the start must end with one
    // message and no monitoring.
    frame.m_nModelCode = 129;  // a JQX model
    plc.SetModel(2);
    view.OnMonitorStart();
    EXPECT_FALSE(frame.IsMonitoring());
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(kMsgPlcModelMismatch)}));

    script.messages.clear();
    // The fault hits the model read of the next start and is then used up, since the third start
    // reads the model without trouble.
    plc.InjectFault(FakePlcFault::Exception, 1, kFnReadRegisters);
    view.OnMonitorStart();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(kMsgReadPlcModelFailed)}));

    script.messages.clear();
    plc.SetModel(129);
    view.OnMonitorStart();
    EXPECT_TRUE(script.messages.empty());
    ASSERT_TRUE(frame.IsMonitoring());
    ASSERT_NE(frame.m_pMonitorWorker, nullptr);
    EXPECT_EQ(frame.m_pMonitorWorker->List('X'), (MonitorRequestList{{0, 0}}));
    EXPECT_EQ(frame.m_pMonitorWorker->List('Y'), (MonitorRequestList{{0, 0}}));

    // The second toggle stops; the next tick of timer 1 ends the worker.
    view.OnMonitorStart();
    EXPECT_FALSE(frame.IsMonitoring());
    frame.OnMonitorTimer();
    EXPECT_EQ(frame.m_pMonitorWorker, nullptr);
}

TEST_F(LadderMonitorTest, AsksThePasswordAsTheStateSays)
{
    LoadIl({"LD X000", "OUT Y000", "END"});
    Connect();
    plc.SetPassword("1234ABCD", 1, 4);  // 0x401: until one unlock succeeded
    // An empty optional stands for a prompt closed without a password. The start is given up
    // without a message, unlike the wrong password below.
    script.passwords.push_back(std::nullopt);
    view.OnMonitorStart();
    EXPECT_FALSE(frame.IsMonitoring());
    EXPECT_TRUE(script.messages.empty());

    script.passwords.push_back("00000000");
    view.OnMonitorStart();
    EXPECT_FALSE(frame.IsMonitoring());
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(kStrWrongPassword)}));

    script.passwords.push_back("1234ABCD");
    view.OnMonitorStart();
    EXPECT_TRUE(frame.IsMonitoring());
    // This call stops the monitoring, so the next one is a new start. No password is queued for
    // it, which shows that the unlock outlasts a stop.
    view.OnMonitorStart();
    // Unlocked once: no more questions for 0x401.
    view.OnMonitorStart();
    EXPECT_TRUE(frame.IsMonitoring());
    view.OnMonitorStart();

    plc.SetPassword("1234ABCD", 2, 0);  // a level the monitor does not need
    view.OnMonitorStart();
    EXPECT_TRUE(frame.IsMonitoring());
    // Three answers were queued and three must have been used, so no start skipped a question it
    // had to ask.
    EXPECT_TRUE(script.AllAnswered());
}

TEST_F(LadderMonitorTest, PollsAndShowsTheValues)
{
    LoadIl({"LD X000", "OUT Y000", "MOV K5 D0", "END"});
    Connect();
    // Coil 0 answers for X000 and register 17208 for D0, as the values checked at the end show.
    plc.SetCoil(0, true);
    plc.SetRegister(17208, 321);
    std::vector<std::vector<MonitorResult>> posted;
    // Results are caught here instead of being posted to the window, so that the test can hand
    // them to the frame itself.
    frame.m_postMonitorResults = [&](std::vector<MonitorResult> results) { posted.push_back(std::move(results)); };
    // The frame passes toggles and values to the client registered for the current editor kind, so
    // both must be set before the toggle.
    frame.m_monitorClients[kEditorLadder] = &view.m_monitorClient;
    frame.m_nEditorKind = kEditorLadder;
    frame.ToggleEditorMonitoring();
    ASSERT_TRUE(frame.IsMonitoring());
    // The first pass began with the start; the tick after it asks anew.
    ASSERT_TRUE(WaitForIdleWorker(frame));
    // The batch of the first pass is dropped once the worker is idle, so the one batch expected
    // below must come from the tick.
    posted.clear();
    frame.OnMonitorTimer();
    ASSERT_TRUE(WaitForIdleWorker(frame));
    ASSERT_EQ(posted.size(), 1u);
    frame.OnMonitorValues(posted[0]);
    // A name that is missing gives -1, which cannot be mistaken for the expected 1 or 321.
    const auto value = [&](const std::string& name) {
        for (const MonitorValueEntry& entry : view.MonitorValues()) {
            if (MonitorValueName(entry) == name) {
                return entry.nValue;
            }
        }
        return -1;
    };
    EXPECT_EQ(value("X000"), 1);
    EXPECT_EQ(value("D0"), 321);
    // The client belongs to the view and the callback refers to the local vector. Both end before
    // the frame does, so they are unhooked here.
    frame.m_monitorClients[kEditorLadder] = nullptr;
    frame.m_postMonitorResults = nullptr;
}

} // namespace
