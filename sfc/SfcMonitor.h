#pragma once
// The SFC window's part in online monitoring: it starts and stops the
// monitoring itself, collects the elements to poll from the chart's steps
// and the detail pane's editor, and hands each pass's values to both.

#include "monitor/MonitorSession.h"

#include <string>
#include <vector>

class CBooleanViewCore;
class CLadderViewCore;
class CMainFrameCore;
class CQYPlcViewCore;

// What the monitoring reaches of the SFC window's panes.
class ISfcPanes {
public:
    virtual ~ISfcPanes() = default;
    virtual CQYPlcViewCore& ChartView() = 0;
    // The detail pane's editor of that kind; null while it shows another.
    virtual CLadderViewCore* PaneLadderView() = 0;
    virtual CBooleanViewCore* PaneIlView() = 0;
    // The chart and the detail pane drawn again.
    virtual void RepaintPanes() = 0;
};

class CSfcMonitorClient : public IMonitorClient {
public:
    CSfcMonitorClient(CMainFrameCore& frame, ISfcPanes& panes) : m_frame(frame), m_panes(panes) {}

    // Off: polling stops and the value rows go. On: after the PLC's model
    // and password checks, the worker starts with the collected elements.
    void OnMonitorStart() override;
    // The step names and the pane's requests, merged sorted and once each,
    // to the worker.
    void UpdateMonitorElements() override;
    void OnMonitorValues(const std::vector<MonitorResult>& values) override;
    void OnSimulationChanged() override;

    std::vector<std::string> m_stepElements;
    std::vector<std::string> m_monitorElements;
    std::vector<std::string> m_monitorStatements;

private:
    void ClearLists();

    CMainFrameCore& m_frame;
    ISfcPanes& m_panes;
};
