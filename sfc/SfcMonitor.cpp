/*
 * Switches online monitoring on and off for the SFC window and routes names and values between its
 * panes and the frame's worker. A start or a refresh gathers element names from the chart and from
 * the editor in the detail pane, then hands them to the worker. Polled results come back through
 * OnMonitorValues, which feeds the chart and that editor before repainting. The member lists are
 * rebuilt from empty at each gathering.
 */
#include "sfc/SfcMonitor.h"

#include "app/MainFrameCore.h"
#include "il/BooleanViewCore.h"
#include "ladder/LadderViewCore.h"
#include "monitor/MonitorWorker.h"
#include "sfc/SfcViewCore.h"

void CSfcMonitorClient::ClearLists()
{
    m_stepElements.clear();
    m_monitorElements.clear();
    m_monitorStatements.clear();
}

void CSfcMonitorClient::OnMonitorStart()
{
    ClearLists();
    if (m_frame.IsMonitoring()) {
        // Timer 1 ends the worker at its next tick; nothing goes to the PLC.
        m_frame.SetMonitoring(false);
        m_panes.ChartView().SetMonitorValues({});
        if (CBooleanViewCore* il = m_panes.PaneIlView()) {
            il->ShowMonitorRows(false);
        }
        m_panes.RepaintPanes();
        return;
    }
    if (CheckMonitorStart(m_frame) == 0) {
        return;
    }
    // The worker is started before the names are gathered, because UpdateMonitorElements passes
    // its lists on only while m_pMonitorWorker is set.
    m_frame.SetMonitoring(true);
    m_frame.StartMonitorWorker();
    if (CBooleanViewCore* il = m_panes.PaneIlView()) {
        il->ShowMonitorRows(true);
    }
    UpdateMonitorElements();
    m_panes.RepaintPanes();
}

void CSfcMonitorClient::UpdateMonitorElements()
{
    ClearLists();
    m_panes.ChartView().CollectStepElements(m_stepElements);
    if (CBooleanViewCore* il = m_panes.PaneIlView()) {
        il->CollectMonitorElements(m_monitorElements, m_monitorStatements);
    } else if (CLadderViewCore* ladder = m_panes.PaneLadderView()) {
        ladder->CollectMonitorElements(m_monitorElements, m_monitorStatements);
    }
    // A step that the detail pane also requests is merged into one entry, so S5 from both is
    // polled once.
    for (const std::string& step : m_stepElements) {
        InsertSortedUnique(m_monitorElements, step);
    }
    if (m_frame.m_pMonitorWorker != nullptr) {
        m_frame.m_pMonitorWorker->SetMonitorElements(m_monitorElements);
        m_frame.m_pMonitorWorker->SetMonitorStatements(m_monitorStatements);
    }
}

void CSfcMonitorClient::OnMonitorValues(const std::vector<MonitorResult>& values)
{
    // The chart gets its own converted list, given away by move; the editor below reads the
    // original results.
    MonitorValueList list;
    list.reserve(values.size());
    for (const MonitorResult& value : values) {
        list.push_back(MakeMonitorValue(value.name, value.value));
    }
    m_panes.ChartView().SetMonitorValues(std::move(list));
    if (CBooleanViewCore* il = m_panes.PaneIlView()) {
        il->OnMonitorValues(values);
    } else if (CLadderViewCore* ladder = m_panes.PaneLadderView()) {
        ladder->OnMonitorValues(values);
    }
    m_panes.RepaintPanes();
}

void CSfcMonitorClient::OnSimulationChanged()
{
    if (CBooleanViewCore* il = m_panes.PaneIlView()) {
        il->OnSimulationChanged();
    } else if (CLadderViewCore* ladder = m_panes.PaneLadderView()) {
        ladder->OnSimulationChanged();
    }
    m_panes.RepaintPanes();
}
