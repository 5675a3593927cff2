// The main frame's side of online monitoring: the worker's life, the poll
// tick, and where the passes' values and failures go.

#include "app/MainFrameCore.h"

void CMainFrameCore::ToggleEditorMonitoring()
{
    if (IMonitorClient* client = MonitorClient(); client != nullptr) {
        client->OnMonitorStart();
    }
}

void CMainFrameCore::StartMonitorWorker()
{
    StopMonitorWorker();
    m_pMonitorWorker = std::make_unique<CMonitorWorker>(*this);
    m_pMonitorWorker->m_postResults = m_postMonitorResults;
    m_pMonitorWorker->m_postFailure = m_postMonitorFailure;
}

void CMainFrameCore::StopMonitorWorker()
{
    if (m_pMonitorWorker != nullptr) {
        m_pMonitorWorker->Stop();
    }
    m_pollThread.Join();
    m_pMonitorWorker.reset();
}

void CMainFrameCore::OnPollTick()
{
    if (m_pMonitorWorker == nullptr) {
        return;
    }
    if (!IsMonitoring()) {
        StopMonitorWorker();
        return;
    }
    if (m_pollThread.IsRunning()) {
        return;
    }
    if (IMonitorClient* client = MonitorClient(); client != nullptr) {
        client->UpdateMonitorElements();
    }
    CMonitorWorker* worker = m_pMonitorWorker.get();
    m_pollThread.Start([worker] { worker->RunPollPass(); });
}

void CMainFrameCore::RelayPollResults(const std::vector<MonitorResult>& results)
{
    IMonitorClient* client = MonitorClient();
    if (client != nullptr && (IsMonitoring() || IsSimulating())) {
        client->OnMonitorValues(results);
    }
}

void CMainFrameCore::OnMonitorFailure(const std::string& text)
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
