/*
 * Puts a LinkFrame between recorders and scripts, so that a test can run the frame's link code and
 * then compare what was shown, asked and opened. SetUp registers the frame as the global main
 * frame state and replaces the global link settings by defaults; TearDown drops the link first and
 * then puts the globals back. A test gets its link through Dialog, which goes the way of the
 * connection dialog, or through ConnectDirectly, which opens the port at once. PollDuringPause
 * adds a second thread that competes for that link while the code under test sleeps.
 */
#pragma once
// The main frame without its window, with the fake PLC behind its link:
// scripted prompts for the shell's questions and the link's dialogs, a
// recording sleeper for the pauses, and the status panes recorded.

#include "LinkFixture.h"

#include "app/LinkSettings.h"
#include "app/MainFrameCore.h"
#include "link/ConnectDialog.h"
#include "link/TransferProgress.h"
#include "tests/app/ScriptedPrompts.h"
#include "tests/support/RecordingSleeper.h"
#include "tests/support/ScriptedLinkPrompts.h"
#include "tests/support/RecordingFrame.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>

// Begin, SetRange, SetText and End write to one list, so their order can be compared: Begin(10, 5)
// gives "begin 10 5". Positions have a list of their own, without their place among the calls.
class RecordingProgress : public ITransferProgress {
public:
    void Begin(int32_t maximum, int32_t textId) override {
        calls.push_back("begin " + std::to_string(maximum) + " " + std::to_string(textId));
        shown = true;
    }
    void SetRange(int32_t maximum) override { calls.push_back("range " + std::to_string(maximum)); }
    void SetText(int32_t textId) override { calls.push_back("text " + std::to_string(textId)); }
    void SetPosition(int32_t position) override { positions.push_back(position); }
    void End() override {
        calls.push_back("end");
        shown = false;
    }
    std::vector<std::string> calls;
    std::vector<int32_t> positions;
    bool shown = false;
};

// A poll pass that tries the link in the first pause of the code under
// test and must not get it while that code holds the link.
class PollDuringPause {
public:
    PollDuringPause(RecordingSleeper& sleeper, CPlcLink& link) : m_sleeper(sleeper) {
        sleeper.SetHook([this, &link] {
            // A joinable thread means the poll has started, so later pauses start no second one;
            // assigning to a joinable std::thread would end the process.
            if (!m_poller.joinable()) {
                m_poller = std::thread([this, &link] {
                    uint8_t reply[CPlcLink::kReplyBufferSize] = {};
                    // One register's reply is 7 bytes: station, function, byte count, two data
                    // bytes and two of CRC.
                    link.CommandSend(BuildReadRegistersFrame(1, kRegVersion, 1), reply, 7);
                    m_bDone = true;
                });
            }
            // Gives the poll time to reach the link. If the link were free, the exchange could
            // finish here and set the flag.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            EXPECT_FALSE(m_bDone.load());
        });
    }
    ~PollDuringPause() { Finish(); }
    PollDuringPause(const PollDuringPause&) = delete;
    PollDuringPause& operator=(const PollDuringPause&) = delete;
    // Ends the hook and waits for the poll: true when it ran.
    bool Finish() {
        // The hook goes before the join: after it the thread is no longer joinable, and another
        // pause would start a new poll.
        m_sleeper.SetHook(nullptr);
        if (m_poller.joinable()) {
            m_poller.join();
        }
        return m_bDone.load();
    }

private:
    RecordingSleeper& m_sleeper;
    std::thread m_poller;
    std::atomic<bool> m_bDone{false};
};

class LinkFrame : public RecordingFrameCore {
public:
    void SetStatusText(int32_t pane, const std::string& text) override { panes[pane] = platform::GbkToUtf8(text); }
    void StartLinkCheckTimer(bool run) override { linkChecks.push_back(run); }
    void SelectErrorLine(int32_t line) override { selected.push_back("line " + std::to_string(line)); }

    std::map<int32_t, std::string> panes;
    std::vector<bool> linkChecks;
    std::vector<std::string> selected;

protected:
    void ToggleEditorMonitoring() override { ++toggles; }

public:
    int toggles = 0;
};

class FrameLinkTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_lingvar.Load(std::string(VANTOR_BIN_DIR) + "/liblingvar.so")) << m_lingvar.LastError();
        SetResourceModule(&m_lingvar);
        SetMainFrameState(&frame);
        frame.SetPrompts(&script);
        frame.m_pLinkPrompts = &linkScript;
        frame.m_pProgress = &progress;
        // The devices made here share one record, so a test sees the formats of a reconnect in the
        // same list.
        frame.m_makeSerialDevice = [this] { return std::make_unique<RecordingSerialDevice>(record, &plc); };
        m_savedSettings = g_linkSettings;
        g_linkSettings = LinkSettings{};
    }
    void TearDown() override {
        EXPECT_TRUE(script.AllAnswered()) << "the script has answers left";
        EXPECT_TRUE(linkScript.AllAnswered());
        // The frame is declared before plc and so destroyed after it; a link left in the frame
        // would outlive the fake PLC its device points to.
        frame.m_pLink.reset();
        frame.SetPrompts(nullptr);
        g_linkSettings = m_savedSettings;
        SetMainFrameState(nullptr);
        SetResourceModule(nullptr);
    }

    // A connection dialog on the fake's port, its fields from the settings.
    CConnectDlg Dialog() {
        CConnectDlg dialog(frame);
        dialog.m_ports = {{plc.DevicePath(), "pty"}};
        dialog.OnInitDialog();
        // Set after OnInitDialog, so that the dialog's initialisation can't replace the short test
        // timeouts.
        dialog.m_nTrialTimeoutMs = kTrialMs;
        dialog.m_nReplyTimeoutMs = kReplyMs;
        return dialog;
    }

    // Connected at the fake's format without a search.
    void ConnectDirectly(bool ascii = false) {
        // Both ends must agree on the form, ASCII or RTU, before the first exchange.
        frame.m_bAsciiMode = ascii ? 1 : 0;
        plc.SetAscii(ascii);
        frame.m_pLink = frame.MakeLink();
        ASSERT_TRUE(frame.m_pLink->InitComm(plc.DevicePath(), plc.Format(), kReplyMs, 2048, 2048));
        frame.m_bConnected = 1;
    }

    std::vector<platform::SerialFormat> Formats() {
        // The copy is made under the lock, so the caller can compare it while a device still
        // writes to the record.
        std::lock_guard lock(record->mutex);
        return record->formats;
    }

    static std::string Utf8(const std::string& gbk) { return platform::GbkToUtf8(gbk); }
    static std::string Text(int32_t id) { return Utf8(CResourceTexts::GetInstance()->LoadString(id)); }

    static constexpr int32_t kTrialMs = 100;
    static constexpr int32_t kReplyMs = 400;

    platform::SharedLibrary m_lingvar;
    LinkFrame frame;
    FakePlc plc;
    ScriptedPrompts script;
    ScriptedLinkPrompts linkScript;
    RecordingProgress progress;
    ScopedRecordingSleeper sleeper;
    std::shared_ptr<RecordingSerialDevice::Record> record = std::make_shared<RecordingSerialDevice::Record>();
    LinkSettings m_savedSettings;
};
