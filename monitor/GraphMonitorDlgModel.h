#pragma once
// The rules of the graph monitor: up to eight curves, listed one a row
// with a marker of their colour, and every 100 ms one sample of each,
// read from the PLC through the window's own request object or, while the
// simulator runs, from its display copy, scaled by the curve's range and
// handed to the trend display. The window runs the timer and the dialogs.

#include "app/ListCells.h"
#include "monitor/CurveDlgModel.h"
#include "monitor/GraphMonitorEntry.h"
#include "monitor/ScopeModel.h"
#include "platform/Clock.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMainFrameState;
class CModbusMaster;

class CGraphMonitorDlgModel {
public:
    static constexpr int32_t kMaxCurves = CScopeModel::kChannels;
    static constexpr int32_t kColumnCount = 6;
    static constexpr int32_t kSamplePeriodMs = 100;
    enum Command : int32_t { kCmdAddCurve = 32982, kCmdDeleteCurve = 32983 };
    // The colour of the curve at each position.
    static const std::array<uint32_t, kMaxCurves> kCurveColours;

    // Runs the curve dialog; true for OK.
    using CurveDialogRunner = std::function<bool(CCurveDlgModel&)>;

    // Starts with the frame's curves. The clock gives the sample times.
    explicit CGraphMonitorDlgModel(CMainFrameState& frame, platform::MonotonicClock& clock = platform::ProcessClock());
    ~CGraphMonitorDlgModel();
    CGraphMonitorDlgModel(const CGraphMonitorDlgModel&) = delete;
    CGraphMonitorDlgModel& operator=(const CGraphMonitorDlgModel&) = delete;

    std::vector<GraphMonitorEntry> m_entries;
    // The list's rows: colour marker, element, bits, format, maximum, minimum.
    CSelectListCore m_list;
    CScopeModel m_scope;

    // One row and one display channel for every curve.
    void OnInitDialog();
    // A curve's row (and entry, with `append`); 0 when 8 rows are listed.
    int32_t AddCurveRow(uint32_t colour, const std::string& element, int32_t bits, int32_t format, float maximum,
                        float minimum, bool append);
    // Rewrites row `index` and its curve; 0 for a row that is not listed.
    int32_t ModifyCurveRow(int32_t index, uint32_t colour, const std::string& element, int32_t bits, int32_t format,
                           float maximum, float minimum);

    // The context menu's commands and whether each is offered now.
    bool IsCommandEnabled(int32_t command) const;
    // A new curve through the curve dialog; true when one was added.
    bool OnAddCurve(const CurveDialogRunner& run);
    // Changes the curve of a row through the curve dialog, sampling paused
    // meanwhile; true when it changed.
    bool OnModifyCurve(int32_t row, const CurveDialogRunner& run);
    // Always the last curve.
    void OnDeleteCurve();

    void OnStart();
    void OnStop();
    bool IsRunning() const { return m_bRunning; }
    bool IsPaused() const { return m_bPaused; }
    // One sample of every curve, unless paused.
    void OnTimer();
    // The element set dialog, behind the PLC's password when the PLC is
    // read; while the simulator runs, at once. True when it was opened.
    bool OnSetElement();
    // OK hands the curves to the frame; Cancel drops the changes.
    void OnOK();
    void OnCancel();

    // The curve's value now, as the sample reads it.
    double ReadCurveValue(const GraphMonitorEntry& entry);

private:
    GraphMonitorEntry MakeEntry(uint32_t colour, const std::string& element, int32_t bits, int32_t format,
                                float maximum, float minimum) const;
    void WriteRow(int32_t row, const GraphMonitorEntry& entry);
    uint32_t ReadPlc(const GraphMonitorEntry& entry);
    bool Jqx() const;

    CMainFrameState& m_frame;
    platform::MonotonicClock& m_clock;
    std::unique_ptr<CModbusMaster> m_pModbus;
    bool m_bRunning = false;
    bool m_bPaused = false;
};
