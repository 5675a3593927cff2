/*
 * Keeps one clock value, m_time, that timer reads fill from seven PLC registers and that a write
 * sends back in one frame. An edit stops the timed reads, so they cannot overwrite what the user
 * typed; a failed read or a missing link stops them too. Setting the clock checks the year, works
 * out the weekday and writes, and success ends the edit and lets the reads go on.
 */
#include "link/RtcDialog.h"

#include "app/MainFrameCore.h"
#include "link/LinkTexts.h"
#include "link/PlcLink.h"

#include <ctime>

namespace {

enum RtcStringId : int32_t {
    kStrClockWriteFailed = 61543,
    kStrYearRange = 61544,
    kStrClockReadFailed = 62796,
};

constexpr uint16_t kClockRegisters = 7;

PlcClockTime LocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // tm counts months from 0 and years from 1900: January 2024 arrives as 0 and 124 and leaves as
    // 1 and 2024.
    return {local.tm_sec, local.tm_min, local.tm_hour, local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
            local.tm_wday};
}

bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

} // namespace

CRtcDlg::CRtcDlg(CMainFrameCore& frame) : m_now(LocalTime), m_frame(frame) {
    m_time.nWeekday = 5;
}

int32_t CRtcDlg::Weekday(int32_t year, int32_t month, int32_t day) {
    // Days from 1 March of year 0 (Zeller's count, Sunday 0).
    static constexpr int32_t kMonthOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 1 || month > 12) {
        return 0;
    }
    // January and February count with the year before, so a leap day comes last. 1 January 2024
    // gives y = 2023 and 2023 + 505 - 20 + 5 + 0 + 1 = 2514, remainder 1, a Monday.
    const int32_t y = month < 3 ? year - 1 : year;
    const int32_t days = y + y / 4 - y / 100 + y / 400 + kMonthOffsets[month - 1] + day;
    return ((days % 7) + 7) % 7;
}

bool CRtcDlg::ReadClock() {
    CPlcLink* link = m_frame.ConnectedLink();
    if (link == nullptr) {
        m_bTimerRunning = false;
        return false;
    }
    uint8_t reply[CPlcLink::kReplyBufferSize] = {};
    // Two bytes for each register and five around them: 19 bytes in all.
    const std::size_t length = 5 + 2 * kClockRegisters;
    const int32_t result =
        link->CommandSend(BuildReadRegistersFrame(m_frame.StationByte(), kRegClock, kClockRegisters), reply, length);
    if (result != kLinkOk || reply[1] != kFnReadRegisters) {
        m_frame.ShowMessageById(result != kLinkOk ? TransferResultTextId(result) : kStrClockReadFailed);
        m_bTimerRunning = false;
        return false;
    }
    if (m_bEditing) {
        return true;
    }
    // Filled apart from m_time, so a refused reply leaves the last good time in place.
    PlcClockTime read;
    int32_t* fields[kClockRegisters] = {&read.nSecond, &read.nMinute, &read.nHour, &read.nDay,
                                        &read.nMonth,  &read.nYear,   &read.nWeekday};
    for (std::size_t k = 0; k < kClockRegisters; ++k) {
        *fields[k] = ReplyWord(reply, k);
    }
    // A clock the PLC cannot hold is no clock.
    const bool valid = InRange(read.nSecond, 0, 59) && InRange(read.nMinute, 0, 59) && InRange(read.nHour, 0, 23) &&
                       InRange(read.nDay, 1, 31) && InRange(read.nMonth, 1, 12) && InRange(read.nWeekday, 0, 6);
    if (!valid) {
        m_frame.ShowMessageById(kStrClockReadFailed);
        m_bTimerRunning = false;
        return false;
    }
    m_time = read;
    return true;
}

void CRtcDlg::OnInitDialog() { m_bTimerRunning = ReadClock(); }

void CRtcDlg::OnTimer() {
    if (m_bTimerRunning && !m_bEditing) {
        ReadClock();
    }
}

void CRtcDlg::OnEditTime() {
    m_bTimerRunning = false;
    m_bEditing = true;
}

void CRtcDlg::OnEditDate() {
    OnEditTime();
    m_time.nWeekday = Weekday(m_time.nYear, m_time.nMonth, m_time.nDay);
}

bool CRtcDlg::WriteClock() {
    CPlcLink* link = m_frame.ConnectedLink();
    if (link == nullptr) {
        m_frame.ShowMessageById(kStrNotConnected);
        return false;
    }
    const PlcFrame request = BuildClockFrame(m_frame.StationByte(), m_time);
    if (request.empty()) {
        m_frame.ShowMessageById(kStrClockWriteFailed);
        return false;
    }
    uint8_t reply[CPlcLink::kReplyBufferSize] = {};
    const int32_t result = link->CommandSend(request, reply, 6);
    // Success needs the function, 0xFF and the command number to come back; a different answer
    // counts as a failed write.
    if (result == kLinkOk && reply[1] == kFnCommand && reply[2] == 0xFF && reply[3] == kCommandSetClock) {
        return true;
    }
    m_frame.ShowMessageById(result != kLinkOk ? TransferResultTextId(result) : kStrClockWriteFailed);
    return false;
}

// A failed write leaves the edit flag alone and the reads stopped, so the typed fields survive for
// another try.
bool CRtcDlg::SetPlcClock() {
    m_bTimerRunning = false;
    if (!InRange(m_time.nYear, 2000, 2099)) {
        m_frame.ShowMessageById(kStrYearRange);
        return false;
    }
    m_time.nWeekday = Weekday(m_time.nYear, m_time.nMonth, m_time.nDay);
    if (!WriteClock()) {
        return false;
    }
    m_bEditing = false;
    m_bTimerRunning = true;
    return true;
}

void CRtcDlg::OnSyncWithPc() {
    m_bTimerRunning = false;
    m_time = m_now();
    m_time.nWeekday = Weekday(m_time.nYear, m_time.nMonth, m_time.nDay);
    // Reading resumes even after a failed write, so the next good read puts the PLC's own clock
    // back in m_time.
    WriteClock();
    m_bEditing = false;
    m_bTimerRunning = true;
}
