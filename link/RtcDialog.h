#pragma once
// The PLC clock dialog without its window: it reads the PLC's clock every
// second (the window's timer) until the user edits a field, and writes the
// fields or the computer's time to the PLC.

#include "link/PlcFrames.h"

#include <cstdint>
#include <functional>

class CMainFrameCore;

class CRtcDlg {
public:
    static constexpr int32_t kTickMs = 1000;

    explicit CRtcDlg(CMainFrameCore& frame);

    void OnInitDialog();
    // The window's timer tick while it runs.
    void OnTimer();
    // A time field (hour, minute, second) or a date field was edited.
    void OnEditTime();
    void OnEditDate();
    // The two buttons: the fields, or the computer's clock, to the PLC.
    bool SetPlcClock();
    void OnSyncWithPc();

    bool ReadClock();
    bool WriteClock();
    bool IsTimerRunning() const { return m_bTimerRunning; }

    // 0 Sunday to 6 Saturday; for a date that does not exist, the day the
    // count of days gives.
    static int32_t Weekday(int32_t year, int32_t month, int32_t day);

    PlcClockTime m_time;
    bool m_bEditing = false;
    // The computer's local time; tests set their own.
    std::function<PlcClockTime()> m_now;

private:
    CMainFrameCore& m_frame;
    bool m_bTimerRunning = false;
};
