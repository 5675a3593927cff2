#pragma once
// The instruction-list view as the frame's monitor client: the frame's
// start, pass, values and simulator switch reach the view through it.

#include "monitor/MonitorSession.h"

class CBooleanViewCore;

class CBooleanMonitorClient : public IMonitorClient {
public:
    explicit CBooleanMonitorClient(CBooleanViewCore& view) : m_view(view) {}
    void OnMonitorStart() override;
    void UpdateMonitorElements() override;
    void OnMonitorValues(const std::vector<MonitorResult>& values) override;
    void OnSimulationChanged() override;

private:
    CBooleanViewCore& m_view;
};
