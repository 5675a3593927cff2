// The main frame's side of online monitoring: the worker's life on the
// frame's worker slot, and where the passes' values and failures go. The
// frame's timer 1 starts each further pass (app/FrameTimers.cpp).

#include "app/MainFrameCore.h"

#include <stop_token>

void CMainFrameCore::ToggleEditorMonitoring()
{
    if (IMonitorClient* client = MonitorClient(); client != nullptr) {
        client->OnMonitorStart();
    } else if (IsMonitoring()) {
        // An editor that does not monitor still lets the polling stop.
        SetMonitoring(false);
    }
}

void CMainFrameCore::StartMonitorWorker()
{
    StopMonitorWorker();
    m_pMonitorWorker = std::make_unique<CMonitorWorker>(*this);
    m_pMonitorWorker->m_postResults = m_postMonitorResults;
    m_pMonitorWorker->m_postFailure = m_postMonitorError;
    CMonitorWorker* worker = m_pMonitorWorker.get();
    StartMonitorWorker([worker](std::stop_token token) {
        // The slot's stop ends the pass at its next read.
        const std::stop_callback stop(token, [worker] { worker->Stop(); });
        worker->RunPollPass();
    });
}

void CMainFrameCore::StopMonitorWorker()
{
    if (m_pMonitorWorker == nullptr) {
        return;
    }
    m_pMonitorWorker->Stop();
    m_worker.Stop();
    m_pollPass = nullptr;
    m_pMonitorWorker.reset();
}

void CMainFrameCore::OnMonitorValues(const std::vector<MonitorResult>& results)
{
    IMonitorClient* client = MonitorClient();
    if (client != nullptr && (IsMonitoring() || IsSimulating())) {
        client->OnMonitorValues(results);
    }
}

void CMainFrameCore::OnMonitorError(const std::string& text)
{
    if (m_pMonitorWorker != nullptr) {
        m_pMonitorWorker->Stop();
    }
    if (IsMonitoring()) {
        ToggleEditorMonitoring();
    }
    // An editor that could not switch off still stops polling.
    SetMonitoring(false);
    ShowMessage(text);
}

void CMainFrameCore::NotifySimulationChanged()
{
    if (IMonitorClient* client = MonitorClient(); client != nullptr) {
        client->OnSimulationChanged();
    }
}
