#pragma once
// The ladder view as the frame's monitor client: the frame's start, pass
// and values reach the view through it.

#include "monitor/MonitorSession.h"

class CLadderViewCore;

class CLadderMonitorClient : public IMonitorClient {
public:
    explicit CLadderMonitorClient(CLadderViewCore& view) : m_view(view) {}
    void OnMonitorStart() override;
    void UpdateMonitorElements() override;
    void OnMonitorValues(const std::vector<MonitorResult>& values) override;
    void OnSimulationChanged() override;

private:
    CLadderViewCore& m_view;
};
