// The main frame's timers and worker slot without the window: one pass at
// a time, the ticks, the link check and the run state against the fake
// PLC, the rule timers, the workers' results and failures; and, with the
// window, what crosses from a worker thread to the active editor.

#include "FrameFixture.h"

#include "app/MainFrameCore.h"
#include "app/WorkerSlot.h"
#include "app/ui/EditorFrame.h"
#include "document/DocumentTexts.h"
#include "document/QY700Doc.h"
#include "platform/Paths.h"
#include "platform/SharedLibrary.h"
#include "program/ResourceTexts.h"
#include "tests/support/FakePlc.h"
#include "tests/support/RecordingSerialDevice.h"
#include "tests/support/RecordingFrame.h"
#include "RecordingEditor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A pass that runs until it is let go.
class HeldPass {
public:
    // The lambda keeps a pointer to this object, so a HeldPass must outlive each run it is given
    // to. Passes taken from one object share its counters and its release flag.
    WorkerPass Pass()
    {
        return [this](std::stop_token token) {
            ++started;
            // Either way out is enough: the test's release, or the stop request that lets a
            // joining Stop() return although nothing was released.
            while (!released && !token.stop_requested()) {
                std::this_thread::sleep_for(1ms);
            }
            // Counted while the pass is still inside the slot's thread, so a full count does not
            // yet mean that the slot is idle; WaitIdle covers that last step.
            ++ended;
        };
    }
    // The flag is never set back, so passes started after the release run straight through.
    void Release() { released = true; }
    void WaitStarted(int count)
    {
        // Gives up after 5000 sleeps of at least 1 ms, about five seconds, without reporting it.
        // The caller's own expectation on the counter has to catch a timeout.
        for (int i = 0; i < 5000 && started < count; ++i) {
            std::this_thread::sleep_for(1ms);
        }
    }
    void WaitEnded(int count)
    {
        for (int i = 0; i < 5000 && ended < count; ++i) {
            std::this_thread::sleep_for(1ms);
        }
    }

    std::atomic<int> started{0};
    std::atomic<int> ended{0};
    std::atomic<bool> released{false};
};

// Until the slot's run has ended, counted after the pass returns.
void WaitIdle(const CWorkerSlot& slot)
{
    for (int i = 0; i < 5000 && slot.IsRunning(); ++i) {
        std::this_thread::sleep_for(1ms);
    }
}

// The editor that monitors, as the frame sees it.
class RecordingClient : public IMonitorClient {
public:
    // Logged as "stop", the one entry that the poll error test with the window expects.
    void OnMonitorStart() override { log.push_back("stop"); }
    void UpdateMonitorElements() override { ++updates; }
    void OnMonitorValues(const std::vector<MonitorResult>& values) override { relayed.push_back(values); }
    void OnSimulationChanged() override { log.push_back("simulation"); }

    std::vector<std::string> log;
    int updates = 0;
    std::vector<std::vector<MonitorResult>> relayed;
};

// Stands in for the window: timers are only noted down and never fire by themselves, so a test
// makes each tick by calling the frame's timer handler.
class TimerFrame : public RecordingFrameCore {
public:
    void SetStatusText(int32_t pane, const std::string& text) override
    {
        panes[pane] = platform::GbkToUtf8(text);
        // Counts calls, not changed texts, which lets a test see that an unchanged text was not
        // written again.
        ++paneWrites;
    }
    void SetFrameTimer(int32_t id, int32_t periodMs) override { timers[id] = periodMs; }
    void KillFrameTimer(int32_t id) override
    {
        timers.erase(id);
        // Noted even when the timer was not running, so a kill for a rule that never had a timer
        // here still shows.
        killed.push_back(id);
    }
    void ShowMessage(const std::string& text) override { events.push_back("message " + platform::GbkToUtf8(text)); }
    // Leaves the monitoring flag alone. Where a test finds it cleared after an error, the frame's
    // own code did that.
    void ToggleEditorMonitoring() override { events.push_back("stop monitoring"); }

    std::map<int32_t, std::string> panes;
    int paneWrites = 0;
    std::map<int32_t, int32_t> timers;  // running timers and their periods
    std::vector<int32_t> killed;
    std::vector<std::string> events;
    int refreshes = 0;
    int statusUpdates = 0;

protected:
    void RedrawCurrentEditor() override { ++refreshes; }
    void UpdatePlcStatusPane() override { ++statusUpdates; }
};

class FrameTimersTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_lingvar.Load(std::string(VANTOR_BIN_DIR) + "/liblingvar.so")) << m_lingvar.LastError();
        SetResourceModule(&m_lingvar);
        // The frame becomes the global main frame state, so TearDown has to take it back before
        // the member is destroyed.
        SetMainFrameState(&frame);
        frame.m_pDoc = &doc;
    }
    void TearDown() override
    {
        // The worker is stopped first because a pass may still be using the link. The link goes
        // next, by hand: its device points at plc, which is declared after frame and so would be
        // destroyed before the frame that owns the link.
        frame.m_worker.Stop();
        frame.m_pLink.reset();
        frame.m_pDoc = nullptr;
        SetMainFrameState(nullptr);
        // Cleared while m_lingvar is still loaded, so that the global pointer does not outlast the
        // library object.
        SetResourceModule(nullptr);
    }

    void Connect()
    {
        frame.m_pLink = std::make_unique<CPlcLink>(&frame, std::make_unique<RecordingSerialDevice>(record, &plc));
        // A failed assertion returns from this helper only. The test then goes on with
        // m_bConnected still unset.
        ASSERT_TRUE(frame.m_pLink->InitComm(plc.DevicePath(), plc.Format(), 300, CPlcLink::kBufferSize,
                                            CPlcLink::kBufferSize));
        frame.m_bConnected = 1;
    }

    // Expected texts come from the resources by id and are turned from GBK into UTF-8, the form in
    // which the recorded panes and messages are kept.
    static std::string Text(int32_t id) { return platform::GbkToUtf8(CResourceTexts::GetInstance()->LoadString(id)); }

    platform::SharedLibrary m_lingvar;
    TimerFrame frame;
    // Takes the address of frame, so it has to stay declared after it.
    CQY700Doc doc{&frame};
    FakePlc plc;
    std::shared_ptr<RecordingSerialDevice::Record> record = std::make_shared<RecordingSerialDevice::Record>();
};

TEST(WorkerSlot, StartsOnlyAfterTheLastRunEndedAndStopsByRequest)
{
    CWorkerSlot slot;
    HeldPass held;
    // An empty pass is refused and leaves the slot free for the next start.
    EXPECT_FALSE(slot.Start(nullptr));
    ASSERT_TRUE(slot.Start(held.Pass()));
    EXPECT_TRUE(slot.IsRunning());
    EXPECT_FALSE(slot.Start(held.Pass()));
    // Nothing can be released while the first pass is still held.
    EXPECT_FALSE(slot.ReleaseEnded());
    // The stop asks and joins: the held pass ends at the request.
    slot.Stop();
    EXPECT_FALSE(slot.IsRunning());
    EXPECT_FALSE(slot.HasThread());
    EXPECT_EQ(held.ended, 1);
    held.Release();
    // Released beforehand, this pass returns at once instead of waiting for a stop.
    ASSERT_TRUE(slot.Start(held.Pass()));
    WaitIdle(slot);
    // No Stop() is needed in between: a slot whose run has ended by itself takes the next pass.
    EXPECT_TRUE(slot.Start(held.Pass()));
    held.WaitEnded(3);
    // Three passes ran: the stopped one and the two after the release. The start refused while the
    // first was held added nothing.
    EXPECT_EQ(held.started, 3);
}

TEST_F(FrameTimersTest, AMonitorTickDuringAPassDisturbsNothing)
{
    frame.m_bMonitoring = 1;
    RecordingClient client;
    // The frame keeps a plain pointer to this local, so the entry is set back to null at the end
    // of the test.
    frame.m_monitorClients[kEditorIl] = &client;
    frame.m_nEditorKind = kEditorIl;
    HeldPass held;
    const int panesBefore = frame.paneWrites;
    // Starting the worker runs the first pass at once and sets the 100 ms timer; the ticks below
    // are made by hand.
    ASSERT_EQ(frame.StartMonitorWorker(held.Pass()), 1);
    EXPECT_EQ(frame.timers, (std::map<int32_t, int32_t>{{CMainFrameState::kTimerMonitor, 100}}));
    for (int tick = 0; tick < 5; ++tick) {
        frame.OnMonitorTimer();
    }
    // The thread may not have entered the pass by the time the five ticks are over, so the count
    // is read only after this wait.
    held.WaitStarted(1);
    EXPECT_EQ(held.started, 1);
    EXPECT_EQ(frame.paneWrites, panesBefore);
    EXPECT_EQ(frame.refreshes, 0);
    EXPECT_EQ(frame.statusUpdates, 0);
    EXPECT_EQ(client.updates, 0);

    // Once it ended, the tick asks the run state (not connected: an empty
    // pane, no message), has the editor collect its requests, refreshes
    // and starts the next pass.
    held.Release();
    // Waiting for the count alone would not do: a tick that still finds the slot running is
    // skipped, and no second pass would start.
    WaitIdle(frame.m_worker);
    frame.OnMonitorTimer();
    held.WaitEnded(2);
    EXPECT_EQ(held.started, 2);
    EXPECT_EQ(frame.refreshes, 1);
    EXPECT_EQ(frame.statusUpdates, 1);
    EXPECT_EQ(client.updates, 1);
    EXPECT_TRUE(frame.events.empty());

    // Monitoring ended: the pass is stopped, the pane emptied, the timer killed.
    frame.m_bMonitoring = 0;
    frame.OnMonitorTimer();
    EXPECT_FALSE(frame.m_worker.HasThread());
    EXPECT_TRUE(frame.timers.empty());
    EXPECT_EQ(frame.killed, (std::vector<int32_t>{CMainFrameState::kTimerMonitor}));
    frame.m_monitorClients[kEditorIl] = nullptr;
}

TEST_F(FrameTimersTest, TheMonitorsPassRunsInTheSlotAndEndsWithTheWorker)
{
    Connect();
    frame.m_bMonitoring = 1;
    std::vector<std::vector<MonitorResult>> posted;
    std::mutex guard;
    // Called from the slot's thread while the test reads the list from its own, hence the lock on
    // both sides.
    frame.m_postMonitorResults = [&](std::vector<MonitorResult> results) {
        const std::lock_guard<std::mutex> lock(guard);
        posted.push_back(std::move(results));
    };
    plc.SetRegister(17208, 77);
    // Without a pass of its own the frame creates the monitor worker and runs that worker's pass
    // in the slot.
    frame.StartMonitorWorker();
    ASSERT_NE(frame.m_pMonitorWorker, nullptr);
    EXPECT_EQ(frame.timers, (std::map<int32_t, int32_t>{{CMainFrameState::kTimerMonitor, 100}}));
    // The first pass is already under way and may have missed this list. The tick after it ends
    // starts another pass, which is sure to see D0.
    frame.m_pMonitorWorker->SetMonitorElements({"D0"});
    WaitIdle(frame.m_worker);
    frame.OnMonitorTimer();
    WaitIdle(frame.m_worker);
    {
        const std::lock_guard<std::mutex> lock(guard);
        ASSERT_FALSE(posted.empty());
        // Only the newest batch counts, since an earlier one may have been read before D0 was
        // asked for.
        const std::vector<MonitorResult>& last = posted.back();
        const auto d0 = std::find_if(last.begin(), last.end(), [](const MonitorResult& r) { return r.name == "D0"; });
        ASSERT_NE(d0, last.end());
        EXPECT_EQ(d0->value, 77);
    }
    // Monitoring off: the next tick ends the slot's run and the worker.
    frame.m_bMonitoring = 0;
    frame.OnMonitorTimer();
    EXPECT_EQ(frame.m_pMonitorWorker, nullptr);
    EXPECT_FALSE(frame.m_worker.HasThread());
    EXPECT_TRUE(frame.timers.empty());
    // The callback refers to locals of this test. It is dropped only after the run has ended, when
    // no thread can still call it.
    frame.m_postMonitorResults = nullptr;
}

TEST_F(FrameTimersTest, OverFiftyTicksAtMostOnePassRunsAtOnce)
{
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    std::atomic<int> passes{0};
    frame.m_bMonitoring = 1;
    const WorkerPass pass = [&](std::stop_token) {
        // The increment gives the number of passes inside at this moment, this one included, so
        // two overlapping passes would record 2.
        const int now = ++running;
        most = std::max(most.load(), now);
        // Longer than the 1 ms between ticks, so several ticks fall into each pass and would
        // overlap it if the slot let them.
        std::this_thread::sleep_for(3ms);
        ++passes;
        --running;
    };
    frame.StartMonitorWorker(pass);
    for (int tick = 0; tick < 50; ++tick) {
        frame.OnMonitorTimer();
        std::this_thread::sleep_for(1ms);
    }
    frame.m_bMonitoring = 0;
    frame.OnMonitorTimer();
    EXPECT_EQ(most, 1);
    // At roughly 4 ms from one start to the next, 50 ticks leave room for about twelve passes. The
    // low bound allows for a slow machine.
    EXPECT_GT(passes, 2);
    EXPECT_EQ(running, 0);
}

TEST_F(FrameTimersTest, ASimulatorTickDuringAScanWritesOnlyTheRunStatePane)
{
    frame.m_bSimulating = 1;
    frame.m_sim.m_bRun = 1;
    HeldPass held;
    const int panesBefore = frame.paneWrites;
    // The held pass takes the place of a scan and keeps the slot busy through the ticks that
    // follow.
    ASSERT_TRUE(frame.m_worker.Start(held.Pass()));
    frame.OnSimulatorTimer();
    frame.OnSimulatorTimer();
    // The pane follows m_bRun even while the slot is busy: text 62716 for 1, and 61500 once it is
    // 0.
    EXPECT_EQ(frame.panes[3], Text(62716));
    EXPECT_EQ(frame.paneWrites, panesBefore + 1);  // only when the text changes
    held.WaitStarted(1);
    EXPECT_EQ(held.started, 1);
    frame.m_sim.m_bRun = 0;
    frame.OnSimulatorTimer();
    EXPECT_EQ(frame.panes[3], Text(61500));

    frame.m_bSimulating = 0;
    held.Release();
    // With simulation off, one tick does the whole clean-up: it empties the pane, ends the slot's
    // run and kills the timer.
    frame.OnSimulatorTimer();
    EXPECT_EQ(frame.panes[3], "");
    EXPECT_FALSE(frame.m_worker.HasThread());
    EXPECT_EQ(frame.killed, (std::vector<int32_t>{CMainFrameState::kTimerSimulator}));
}

TEST_F(FrameTimersTest, APollErrorStopsTheEditorsMonitoringThenShowsTheText)
{
    frame.m_bMonitoring = 1;
    frame.OnMonitorError(LoadDocumentString(61489));
    // The order matters: the editor leaves monitoring before the message is shown.
    EXPECT_EQ(frame.events, (std::vector<std::string>{"stop monitoring", "message " + Text(61489)}));
    EXPECT_FALSE(frame.IsMonitoring());

    // Values go to the editor that monitors, and only while it does.
    RecordingClient client;
    frame.m_monitorClients[kEditorIl] = &client;
    frame.m_nEditorKind = kEditorIl;
    // Monitoring is off at this point, so the batch is dropped, not kept for later: the relay
    // below delivers only its own two values.
    frame.OnMonitorValues({{"X000", 1}});
    EXPECT_TRUE(client.relayed.empty());
    frame.m_bMonitoring = 1;
    frame.OnMonitorValues({{"X000", 1}, {"D0", -5}});
    ASSERT_EQ(client.relayed.size(), 1u);
    EXPECT_EQ(client.relayed[0], (std::vector<MonitorResult>{{"X000", 1}, {"D0", -5}}));
    frame.m_bMonitoring = 0;
    frame.m_monitorClients[kEditorIl] = nullptr;
}

TEST_F(FrameTimersTest, RuleTimersFireOnceAndAGoneRuleIsKilled)
{
    frame.m_bSimulating = 1;  // only a running simulator starts them
    // The timer id is kTimerFirstRule plus the rule's index, so index 0 uses the first id and
    // index 4 the fourth after it.
    frame.StartRuleTimer(0, 250);
    EXPECT_EQ(frame.timers[CMainFrameState::kTimerFirstRule], 250);
    SimRule rule;
    rule.actionElement = "X003";
    rule.actionValue = 1;
    frame.m_sim.m_rules = {rule};
    frame.OnRuleTimer(0);
    // X003 is cell 3 of the X range, so the rule's action value 1 lands at kCellX + 3.
    EXPECT_EQ(frame.m_plcImage.m_bits[PlcMemoryImage::kCellX + 3], 1);
    // The list holds one rule, so index 4 has no action to run, but its timer is killed all the
    // same.
    frame.OnRuleTimer(4);  // deleted since it was started
    EXPECT_EQ(frame.killed, (std::vector<int32_t>{CMainFrameState::kTimerFirstRule,
                                                  CMainFrameState::kTimerFirstRule + 4}));
    EXPECT_TRUE(frame.timers.empty());
}

TEST_F(FrameTimersTest, TheLinkCheckReadsTheVersionAndStopsAfterAFailedExchange)
{
    Connect();
    frame.StartLinkCheckTimer(true);
    // The period is in milliseconds: one check every 15 seconds.
    EXPECT_EQ(frame.timers[CMainFrameState::kTimerLinkCheck], 15000);
    frame.OnLinkCheckTimer();
    ASSERT_TRUE(plc.WaitForRequests(1));
    // Device address 1, function 3, start register 0x627A, a count of one register, then two check
    // bytes.
    EXPECT_EQ(plc.Log().back().frame, (std::vector<uint8_t>{0x01, 0x03, 0x62, 0x7A, 0x00, 0x01, 0xBA, 0x6B}));
    EXPECT_EQ(frame.timers.count(CMainFrameState::kTimerLinkCheck), 1u);

    plc.InjectFault(FakePlcFault::NoAnswer);
    // The unanswered request ends the checks without a word: the timer is gone and no message was
    // recorded.
    frame.OnLinkCheckTimer();
    EXPECT_EQ(frame.timers.count(CMainFrameState::kTimerLinkCheck), 0u);
    EXPECT_TRUE(frame.events.empty());
}

TEST_F(FrameTimersTest, TheRunStateIsOneZeroOrMinusOneWithItsReason)
{
    // False keeps the missing connection quiet. The default argument, used below, reports it in a
    // message.
    EXPECT_EQ(frame.QueryPlcRunState(false), -1);
    EXPECT_TRUE(frame.events.empty());
    EXPECT_EQ(frame.QueryPlcRunState(), -1);
    EXPECT_EQ(frame.events, (std::vector<std::string>{"message " + Text(61486)}));
    frame.events.clear();

    Connect();
    plc.SetRunState('R');
    EXPECT_EQ(frame.QueryPlcRunState(), 1);
    plc.SetRunState('S');
    EXPECT_EQ(frame.QueryPlcRunState(), 0);
    // 6C FF 02 then a letter that is neither.
    std::vector<uint8_t> neither = {0x01, 0x6C, 0xFF, 0x02, 'X', 0x00};
    // The check bytes are added so that the reply passes as a well-formed frame and is turned down
    // for its letter alone.
    AppendCrc(neither);
    plc.InjectRawReply(neither, 0x6C);
    EXPECT_EQ(frame.QueryPlcRunState(), -1);
    // Once connected, the reason goes into the document's link status and not into a message,
    // although the default argument is used.
    EXPECT_EQ(platform::GbkToUtf8(doc.m_strLinkStatus), Text(61517));
    plc.InjectFault(FakePlcFault::NoAnswer);
    EXPECT_EQ(frame.QueryPlcRunState(), -1);
    EXPECT_EQ(platform::GbkToUtf8(doc.m_strLinkStatus), Text(61459));
    EXPECT_TRUE(frame.events.empty());

    // The link is still connected, so this -1 comes from the missing document.
    frame.m_pDoc = nullptr;
    EXPECT_EQ(frame.QueryPlcRunState(), -1);
}

TEST_F(FrameTimersTest, TwoTempNamesInOneTenthOfASecondDiffer)
{
    std::string first;
    std::string second;
    ASSERT_EQ(frame.MakeUniqueTempName(first), 1);
    ASSERT_EQ(frame.MakeUniqueTempName(second), 1);
    EXPECT_NE(first, second);
    const std::string folder = platform::UserSubfolder("temp");
    // The call also creates the file, which is what keeps the name taken. The folder text must end
    // in a separator, as the bare name is appended to it.
    EXPECT_TRUE(std::filesystem::exists(folder + first));
    // The files lie in the user's temp folder, which the fixture does not clear.
    std::filesystem::remove(folder + first);
    std::filesystem::remove(folder + second);
}

// --- With the window -----------------------------------------------------------------

// A plain editor window: the frame's relays reach the monitor client.
CEditorFrame* MakePlainEditor(CMainFrame& frame, int32_t kind) { return new RecordingEditorFrame(frame, kind); }

class FrameWorkersTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // Registered before the project is made, because the editor opened with it comes from this
        // factory. The earlier factory is kept so that TearDown can put it back.
        m_previous = CEditorFrame::RegisterFactory(kEditorIl, &MakePlainEditor);
        NewProject(0);
        frame->m_monitorClients[kEditorIl] = &client;
    }
    void TearDown() override
    {
        // The client is unhooked while the frame still exists; the base TearDown then shuts the
        // program down.
        frame->m_monitorClients[kEditorIl] = nullptr;
        CEditorFrame::RegisterFactory(kEditorIl, m_previous);
        FrameTest::TearDown();
    }
    RecordingClient client;
    CEditorFrame::Factory m_previous = nullptr;
};

TEST_F(FrameWorkersTest, APollErrorFromTheWorkerStopsTheEditorBeforeTheMessage)
{
    ASSERT_EQ(frame->m_nEditorKind, kEditorIl);
    frame->SetMonitoring(true);
    std::thread worker([this] { frame->m_postMonitorError(LoadDocumentString(61459)); });
    // The join comes before any event is processed, so the post must not wait for the main thread;
    // otherwise the test would hang here.
    worker.join();
    QElapsedTimer clock;
    clock.start();
    while (script.messages.empty() && clock.elapsed() < 5000) {
        // The posted error is handled in the main thread's event loop, so it takes effect only
        // while events are processed. The loop gives up after five seconds.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_EQ(client.log, (std::vector<std::string>{"stop"}));
    EXPECT_FALSE(frame->IsMonitoring());
    EXPECT_EQ(script.messages, (std::vector<std::string>{platform::GbkToUtf8(LoadDocumentString(61459))}));
}

TEST_F(FrameWorkersTest, ARuleTimerStartedFromTheScanRunsOnARealTimer)
{
    SimRule rule;
    rule.actionElement = "X005";
    frame->m_sim.m_rules = {rule};
    frame->m_bSimulating = 1;  // only a running simulator starts them
    // The scan thread only asks for the timer. The 20 ms run on the main thread's event loop,
    // which is why the loop below has to process events.
    std::thread scan([this] { frame->m_startRuleTimer(0, 20); });
    scan.join();
    QElapsedTimer clock;
    clock.start();
    while (frame->m_plcImage.m_bits[PlcMemoryImage::kCellX + 5] == 0 && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // The rule sets no action value, so this also relies on the default one writing 1.
    EXPECT_EQ(frame->m_plcImage.m_bits[PlcMemoryImage::kCellX + 5], 1);
    // Flag and rule were set by hand, without starting a simulator, and are taken back before the
    // program is shut down.
    frame->m_bSimulating = 0;
    frame->m_sim.m_rules.clear();
}

} // namespace
