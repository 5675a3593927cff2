/*
 * Drives a Hayes modem with AT commands over the frame's link. OnDial starts the watch,
 * OnPollTimer and OnDialTimeout gather the modem's text in m_strReply, and FoundConnect, the
 * time-out or OnHangUp ends it; m_bDialling says whether it runs. The outcome goes to the frame's
 * m_bModemConnected, which OnInitDialog reads to decide whether an open port is kept. Configuring,
 * dialling and polling need an existing link.
 */
#include "link/ModemDialog.h"

#include "app/MainFrameCore.h"
#include "link/LinkTexts.h"
#include "link/PlcLink.h"
#include "platform/Sleeper.h"

#include <vector>

namespace {

enum ModemStringId : int32_t {
    kStrSetupFailed = 62864,
    kStrDialFailed = 62865,
    kStrDialling = 62866,
    kStrModemConnected = 62867,
    kStrModemIdle = 62870,
    kStrSetupDone = 62871,
};

constexpr long kMaxModemText = 1000;
// Hayes modems need a quiet line of at least a second around the escape.
constexpr int32_t kGuardTimeMs = 1100;
constexpr int32_t kCommandPauseMs = 200;
constexpr int32_t kResetPauseMs = 300;
constexpr int32_t kSetupPauseMs = 400;
constexpr int32_t kReadTimeoutMs = 1000;

} // namespace

void HangUpModemLine(CPlcLink& link) {
    platform::Sleeper& sleeper = platform::ProcessSleeper();
    sleeper.SleepMilliseconds(kGuardTimeMs);
    for (int i = 0; i < 3; ++i) {
        link.Write("+");
    }
    // Without silence after the escape too, ATH0 would go to the far end as data.
    sleeper.SleepMilliseconds(kGuardTimeMs);
    link.Write("ATH0\r\n");
    sleeper.SleepMilliseconds(kCommandPauseMs);
}

std::string ReadModemText(CPlcLink& link) {
    const long waiting = link.BytesWaiting();
    if (waiting <= 0) {
        return {};
    }
    if (waiting > kMaxModemText) {
        link.PurgeInput();
        return {};
    }
    std::vector<uint8_t> buffer(static_cast<std::size_t>(kMaxModemText), 0);
    std::size_t got = 0;
    // got, not the return value, decides how much text there is, so a short read gives a shorter
    // text.
    link.Read(buffer.data(), static_cast<std::size_t>(waiting), &got, kReadTimeoutMs);
    std::size_t start = 0;
    // Only the front is trimmed: "\r\nOK\r\n" becomes "OK\r\n".
    while (start < got && start < static_cast<std::size_t>(kMaxModemText - 1) &&
           (buffer[start] <= ' ' || buffer[start] >= 0x80)) {
        ++start;
    }
    std::string text;
    for (std::size_t i = start; i < got && buffer[i] != 0; ++i) {
        text.push_back(static_cast<char>(buffer[i]));
    }
    return text;
}

CModemDlg::CModemDlg(CMainFrameCore& frame, std::string port, const platform::SerialFormat& format)
    : m_nStatusId(kStrModemIdle), m_frame(frame), m_strPort(std::move(port)), m_format(format) {}

bool CModemDlg::OnInitDialog() {
    if (m_frame.m_bConnected != 0) {
        return true;
    }
    if (!m_frame.m_pLink) {
        m_frame.m_pLink = m_frame.MakeLink();
    } else if (m_frame.m_bModemConnected == 0) {
        // An open port without a modem call is closed, so that InitComm below sets it up with this
        // dialog's port and format.
        m_frame.m_pLink->Close();
    }
    if (m_frame.m_pLink->IsOpen()) {
        return true;
    }
    if (!m_frame.m_pLink->InitComm(m_strPort, m_format, CPlcLink::kDefaultReplyTimeoutMs, CPlcLink::kBufferSize,
                                   CPlcLink::kBufferSize)) {
        m_frame.ShowMessage(DescribeOpenFailure(m_frame.m_pLink->LastOpenFailure(), m_strPort));
        return false;
    }
    return true;
}

void CModemDlg::OnConfigure() {
    CPlcLink& link = *m_frame.m_pLink;
    platform::Sleeper& sleeper = platform::ProcessSleeper();
    link.Write("ATZ0\r\n");
    sleeper.SleepMilliseconds(kResetPauseMs);
    // Drops the answer to ATZ0, whose OK would otherwise pass for the answer to the setup command.
    link.PurgeInput();
    std::string command = m_strInitCommand;
    if (command.find("\r\n") == std::string::npos) {
        command += "\r\n";
    }
    link.Write(command.c_str());
    sleeper.SleepMilliseconds(kSetupPauseMs);
    const std::string answer = ReadModemText(link);
    m_frame.ShowMessageById(answer.find("OK") != std::string::npos ? kStrSetupDone : kStrSetupFailed);
}

std::string CModemDlg::DialText() const {
    std::string text = "ATDT" + m_strPhone;
    if (!m_strExtension.empty()) {
        // Each comma makes the modem pause before the next digits: phone 123 with extension 45
        // gives ATDT123,,,45.
        text += ",,," + m_strExtension;
    }
    return text + "\r\n";
}

void CModemDlg::OnDial() {
    m_frame.m_pLink->Write(DialText().c_str());
    // A CONNECT left from an earlier call would end this one at the first poll.
    m_strReply.clear();
    m_bDialling = true;
    m_nStatusId = kStrDialling;
}

bool CModemDlg::FoundConnect() {
    // Searches all text since OnDial, so a word split over two polls, CONN and ECT, is still
    // found. BUSY or NO CARRIER is not looked for and leaves the dialling on until the dial time
    // or a hang-up.
    if (m_strReply.find("CONNECT") == std::string::npos) {
        return false;
    }
    m_frame.m_bModemConnected = 1;
    m_nStatusId = kStrModemConnected;
    m_bDialling = false;
    return true;
}

bool CModemDlg::OnPollTimer() {
    if (!m_bDialling) {
        return false;
    }
    m_strReply += ReadModemText(*m_frame.m_pLink);
    return !FoundConnect();
}

void CModemDlg::OnDialTimeout() {
    m_bDialling = false;
    // One last look, for a CONNECT that came after the last poll.
    m_strReply += ReadModemText(*m_frame.m_pLink);
    if (FoundConnect()) {
        return;
    }
    m_nStatusId = kStrDialFailed;
    m_frame.ShowMessageById(kStrDialFailed);
    m_frame.m_bModemConnected = 0;
}

void CModemDlg::OnHangUp() {
    m_bDialling = false;
    if (m_frame.m_pLink) {
        HangUpModemLine(*m_frame.m_pLink);
    }
    m_nStatusId = 0;
    m_frame.m_bModemConnected = 0;
}
