// The main frame's timers and its worker slot: the ticks that start the
// next poll pass or scan, the link check, the simulation rules' one-shot
// timers, and the unique names of the editors' snapshot files.

#include "app/MainFrameCore.h"

#include "document/DocumentTexts.h"
#include "document/QY700Doc.h"
#include "link/LinkTexts.h"
#include "link/PlcFrames.h"
#include "platform/Paths.h"

#include <utility>

namespace {

enum TimerStringId : int32_t {
    kStrRunStateStopped = 61500,
    kStrRunStateRunning = 62716,
    kStrRunStateUnreadable = 61517,
};

constexpr int32_t kStatusPaneRunState = 3;
// The link check reads one register: the PLC's version.
constexpr uint16_t kVersionRegister = 0x627A;
constexpr std::size_t kLinkCheckReplyLength = 7;

} // namespace

// --- Panes the ticks write --------------------------------------------------------

void CMainFrameCore::SetRunStatePane(int32_t state)
{
    std::string text;
    if (state == 1) {
        text = LoadDocumentString(kStrRunStateRunning);
    } else if (state == 0) {
        text = LoadDocumentString(kStrRunStateStopped);
    }
    // Written only when it changes: the ticks come ten times a second.
    if (text != m_strRunStatePane) {
        m_strRunStatePane = text;
        SetStatusText(kStatusPaneRunState, text);
    }
}

// --- Monitoring: timer 1 ---------------------------------------------------------

int32_t CMainFrameCore::StartMonitorWorker(WorkerPass pass)
{
    if (!pass) {
        return 0;
    }
    m_pollPass = std::move(pass);
    SetFrameTimer(kTimerMonitor, kMonitorPeriodMs);
    return m_worker.Start(m_pollPass) ? 1 : 0;
}

void CMainFrameCore::OnMonitorTimer()
{
    if (m_bMonitoring == 0) {
        SetRunStatePane(-1);
        m_worker.Stop();
        m_pollPass = nullptr;
        // The worker goes only after its last pass has ended.
        m_pMonitorWorker.reset();
        KillFrameTimer(kTimerMonitor);
        return;
    }
    // The pass in progress is not disturbed.
    if (m_worker.IsRunning()) {
        return;
    }
    m_worker.ReleaseEnded();
    SetRunStatePane(QueryPlcRunState(false));
    UpdatePlcStatusPane();
    // The next pass asks for what the editor shows now.
    if (IMonitorClient* client = MonitorClient(); client != nullptr) {
        client->UpdateMonitorElements();
    }
    // The editor may have stopped (a unit with errors): the next tick ends it.
    if (m_bMonitoring == 0) {
        return;
    }
    RedrawCurrentEditor();
    m_worker.Start(m_pollPass);
}

// --- Simulation: timer 3 ---------------------------------------------------------

int32_t CMainFrameCore::StartSimulatorWorker()
{
    SetFrameTimer(kTimerSimulator, kSimulatorPeriodMs);
    return m_worker.Start([this](std::stop_token) { RunScan(); }) ? 1 : 0;
}

void CMainFrameCore::OnSimulatorTimer()
{
    if (m_pDoc == nullptr) {
        return;
    }
    if (m_bSimulating != 0) {
        SetRunStatePane(m_sim.m_bRun != 0 ? 1 : 0);
        UpdatePlcStatusPane();
        if (m_worker.IsRunning()) {
            return;
        }
        m_worker.ReleaseEnded();
        // The editor shows what the last scan left in the display copy.
        RedrawCurrentEditor();
        if (!m_worker.Start([this](std::stop_token) { RunScan(); })) {
            OnScanThreadFailed();
        }
        return;
    }
    SetRunStatePane(-1);
    m_worker.Stop();
    KillFrameTimer(kTimerSimulator);
}

// --- Simulation rules: timers 100 + n -----------------------------------------------

void CMainFrameCore::StartRuleTimer(int32_t rule, int32_t delayMs)
{
    // A start queued by the last scan may come after the switch-off.
    if (rule >= 0 && IsSimulating()) {
        SetFrameTimer(kTimerFirstRule + rule, delayMs);
    }
}

void CMainFrameCore::OnRuleTimer(int32_t rule)
{
    // One shot: a rule that is gone, or a hold not had in time, writes
    // nothing and is not tried again.
    RunRuleAction(rule);
    KillFrameTimer(kTimerFirstRule + rule);
}

// --- The link check: timer 5 --------------------------------------------------------

void CMainFrameCore::StartLinkCheckTimer(bool run)
{
    if (run) {
        SetFrameTimer(kTimerLinkCheck, kLinkCheckPeriodMs);
    } else {
        KillFrameTimer(kTimerLinkCheck);
    }
}

void CMainFrameCore::OnLinkCheckTimer()
{
    CPlcLink* link = ConnectedLink();
    if (link == nullptr) {
        return;
    }
    uint8_t reply[CPlcLink::kReplyBufferSize] = {};
    if (link->CommandSend(BuildReadRegistersFrame(StationByte(), kVersionRegister, 1), reply,
                          kLinkCheckReplyLength) != kLinkOk) {
        KillFrameTimer(kTimerLinkCheck);
    }
}

// --- The PLC's run state ---------------------------------------------------------------

int32_t CMainFrameCore::QueryPlcRunState(bool reportNotConnected)
{
    if (m_pDoc == nullptr) {
        return -1;
    }
    CPlcLink* link = ConnectedLink();
    if (link == nullptr) {
        if (reportNotConnected) {
            ShowMessage(LoadLinkString(kStrNotConnected));
        }
        return -1;
    }
    int32_t text = 0;
    const char state = QueryRunState(*link, StationByte(), text);
    if (state == 'R' || state == 'S') {
        return state == 'R' ? 1 : 0;
    }
    m_pDoc->m_strLinkStatus = LoadLinkString(state == 0 ? text : kStrRunStateUnreadable);
    return -1;
}

// --- Snapshot names -------------------------------------------------------------------

int32_t CMainFrameCore::MakeUniqueTempName(std::string& name)
{
    const std::optional<std::string> path = platform::CreateUniqueFile(platform::UserSubfolder("temp"), "", "");
    if (!path) {
        return 0;
    }
    name = path->substr(path->rfind('/') + 1);
    return 1;
}
