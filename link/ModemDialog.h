#pragma once
// The modem dialog without its window: a Hayes modem on the serial port is
// set up, dials, and is watched for "CONNECT" by two timers of the window
// (the poll every 500 ms, the dial time); the line is hung up with the
// escape and ATH0. All of it is plain text on the port.

#include "platform/SerialPort.h"

#include <cstdint>
#include <string>

class CMainFrameCore;
class CPlcLink;

// The escape to the modem's command mode and ATH0, each "+++" kept apart
// by the modem's guard time.
void HangUpModemLine(CPlcLink& link);

// What the modem sent since the last look: at most 1000 bytes, read at
// once; more are discarded unread and give nothing. Leading control
// characters, blanks and bytes of 0x80 and above are skipped.
std::string ReadModemText(CPlcLink& link);

class CModemDlg {
public:
    static constexpr int32_t kPollMs = 500;

    CModemDlg(CMainFrameCore& frame, std::string port, const platform::SerialFormat& format);

    // Opens the port unless a link is up; false (after 61503) when the
    // dialog must end.
    bool OnInitDialog();
    void OnConfigure();
    // Writes the dial text; the window then starts its two timers.
    void OnDial();
    // Timer 2: false once the poll has stopped.
    bool OnPollTimer();
    // Timer 1: the dial time is over.
    void OnDialTimeout();
    void OnHangUp();

    // The dial text of the fields.
    std::string DialText() const;
    bool IsDialling() const { return m_bDialling; }

    std::string m_strInitCommand = "AT&D0&S0S0=1&R1&W0\r\n";
    std::string m_strPhone;
    std::string m_strExtension;
    int32_t m_nDialSeconds = 100;
    int32_t m_nStatusId = 0;  // the status line's text, 0 for none
    std::string m_strReply;

private:
    bool FoundConnect();

    CMainFrameCore& m_frame;
    std::string m_strPort;
    platform::SerialFormat m_format;
    bool m_bDialling = false;
};
