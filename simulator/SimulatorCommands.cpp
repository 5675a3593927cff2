// The simulate command and its timers: switching the simulator on and off,
// the scan timer that runs one scan after another, RUN while simulating,
// and the rules the settings dialog hands back.

#include "app/MainFrameCore.h"
#include "document/DocumentTexts.h"
#include "document/QY700Doc.h"
#include "platform/TimedLock.h"

namespace {

enum SimulatorStringId : int32_t {
    kStrStopped = 61500,
    kStrRunning = 62716,
    kMsgLogicErrors = 62801,
    kMsgNoScanThread = 63912,
};

constexpr int32_t kStatusPaneRunState = 3;

} // namespace

void CMainFrameCore::OnSimulate()
{
    FocusMainFrame();
    if (IsSimulating()) {
        SwitchSimulatorOff();
        return;
    }
    // A compile that fails has shown its own messages.
    if (m_pDoc == nullptr || m_pDoc->CompileAll() == 0) {
        return;
    }
    if (m_pDoc->CheckProgramList(m_pDoc->m_programs) == 0) {
        ShowMessageById(kMsgLogicErrors);
        return;
    }
    m_bSimulating = 1;
    m_sim.m_bRun = 1;
    m_sim.m_bWasRunning = 0;  // the first scan gives the initial pulse
    PrepareSimulation();
    m_pSimulatorDisplay = &m_simulatorDisplay;
    if (!StartScanThread()) {
        SwitchSimulatorOff();
        ShowMessageById(kMsgNoScanThread);
        return;
    }
    if (m_setScanTimer) {
        m_setScanTimer(true);
    }
    // Without its thread the simulator runs on, without the clock relays.
    m_simulatorTick.Start([this] { SimulatorTickProc(); });
}

bool CMainFrameCore::StartScanThread()
{
    return m_scanThread.Start([this] { RunScan(); });
}

void CMainFrameCore::SwitchSimulatorOff()
{
    m_bSimulating = 0;
    m_simulatorTick.Stop();
    m_sim.m_nTicks = 0;
    // Pending actions would write into a simulator that is off.
    if (m_stopRuleTimers) {
        m_stopRuleTimers();
    }
    m_pSimulatorDisplay = nullptr;
}

void CMainFrameCore::StopSimulatorClock()
{
    SwitchSimulatorOff();
    // The project goes or the frame closes: the last scan ends here.
    m_scanThread.Join();
    if (m_setScanTimer) {
        m_setScanTimer(false);
    }
}

void CMainFrameCore::OnScanTimer()
{
    if (IsSimulating()) {
        SetStatusText(kStatusPaneRunState, LoadDocumentString(m_sim.m_bRun != 0 ? kStrRunning : kStrStopped));
        // A scan that has not ended is not overlapped.
        if (m_scanThread.IsRunning()) {
            return;
        }
        if (!StartScanThread()) {
            StopSimulatorClock();
            SetStatusText(kStatusPaneRunState, {});
            ShowMessageById(kMsgNoScanThread);
        }
        return;
    }
    SetStatusText(kStatusPaneRunState, {});
    if (m_scanThread.IsRunning()) {
        return;  // the next tick ends it
    }
    m_scanThread.Join();
    if (m_setScanTimer) {
        m_setScanTimer(false);
    }
}

void CMainFrameCore::PrepareSimulationRun()
{
    // The scan must not see half-rebuilt lines and tables.
    platform::TimedLockGuard hold(platform::MemoryHold());
    m_sim.m_bWasRunning = 0;
    PrepareSimulation();
}

bool CMainFrameCore::OnUpdateSimulate() const
{
    return m_bEditEnabled != 0 && HasActiveEditor() && m_pDoc != nullptr && !IsMonitoring();
}

bool CMainFrameCore::OnUpdateGraphMonitor() const { return m_bConnected != 0 || IsSimulating(); }

bool CMainFrameCore::OnUpdateSimSettings() const
{
    return m_bEditEnabled != 0 && HasActiveEditor() && m_pDoc != nullptr && !IsSimulating();
}

void CMainFrameCore::ApplySimRules(const std::vector<SimRule>& rules)
{
    if (rules == m_sim.m_rules) {
        return;
    }
    m_sim.m_rules = rules;
    SetModified();
}
