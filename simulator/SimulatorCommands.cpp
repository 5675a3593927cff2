// The simulate command: switching the simulator on and off (timer 3 and
// the worker slot run the scans), RUN while simulating, and the rules the
// settings dialog hands back.

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "platform/TimedLock.h"
#include "simulator/SimSettingsModel.h"

namespace {

enum SimulatorStringId : int32_t {
    kMsgLogicErrors = 62801,
    kMsgNoScanThread = 63912,
};

} // namespace

void CMainFrameCore::OnSimulate()
{
    FocusMainFrame();
    if (IsSimulating()) {
        SwitchSimulatorOff();
        return;
    }
    // The scan would run what a password hides.
    if (IsAnyProgramLocked()) {
        ShowMessageById(kMsgContentLocked);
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
    if (StartSimulatorWorker() == 0) {
        OnScanThreadFailed();
        return;
    }
    // Without its thread the simulator runs on, without the clock relays.
    m_simulatorTick.Start([this] { SimulatorTickProc(); });
    NotifySimulationChanged();
}

void CMainFrameCore::SwitchSimulatorOff()
{
    m_bSimulating = 0;
    m_simulatorTick.Stop();
    m_sim.m_nTicks = 0;
    // Pending actions would write into a simulator that is off.
    for (int32_t rule = 0; rule < static_cast<int32_t>(CSimSettingsDlgModel::kRuleLimit); ++rule) {
        KillFrameTimer(kTimerFirstRule + rule);
    }
    m_pSimulatorDisplay = nullptr;
    NotifySimulationChanged();
}

void CMainFrameCore::StopSimulatorClock()
{
    SwitchSimulatorOff();
    // The project goes or the frame closes: the last scan ends here. The
    // worker slot is the monitor's while it polls.
    if (!IsMonitoring()) {
        m_worker.Stop();
        KillFrameTimer(kTimerSimulator);
        SetRunStatePane(-1);
    }
}

void CMainFrameCore::OnScanThreadFailed()
{
    StopSimulatorClock();
    ShowMessageById(kMsgNoScanThread);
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
