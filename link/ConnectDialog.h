#pragma once
// The connection dialog without its window: the port and line format as
// indexes with their rules, and the connect and disconnect procedures. When
// the PLC does not answer at the chosen format, the format search tries the
// twelve formats of the table one by one, each trial a tick of the search
// window's timer so that it stays cancellable.

#include "app/LinkSettings.h"
#include "link/PlcFrames.h"
#include "platform/SerialPort.h"
#include "platform/SerialPorts.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CMainFrameCore;
class CPlcLink;

// One row of the search table; the parity as the serial library codes it.
struct CommFormat {
    int32_t nBaud;
    int32_t nDataBits;
    platform::Parity parity;
    int32_t nStopBits;
};

inline constexpr std::array<CommFormat, 12> kSearchFormats = {{
    {9600, 8, platform::Parity::None, 2},   {9600, 8, platform::Parity::Odd, 1},
    {9600, 8, platform::Parity::Even, 1},   {19200, 8, platform::Parity::None, 2},
    {19200, 8, platform::Parity::Odd, 1},   {19200, 8, platform::Parity::Even, 1},
    {38400, 8, platform::Parity::None, 2},  {38400, 8, platform::Parity::Odd, 1},
    {38400, 8, platform::Parity::Even, 1},  {57600, 8, platform::Parity::None, 2},
    {57600, 8, platform::Parity::Odd, 1},   {57600, 8, platform::Parity::Even, 1},
}};

inline platform::SerialFormat ToSerialFormat(const CommFormat& row) {
    return {row.nBaud, row.nDataBits, row.parity, row.nStopBits};
}

// The format the settings name; indexes out of range take 19200, 8 data
// bits, no parity and 2 stop bits field by field.
platform::SerialFormat FormatOfSettings(const LinkSettings& settings);
// The port the settings' index names among the machine's ports; empty when
// the index names none.
std::string PortOfSettings(const LinkSettings& settings, const std::vector<platform::SerialPortEntry>& ports);
// ",19200,8,N,2": the format as the status bar shows it after the port.
std::string FormatText(const LinkSettings& settings);

// The search window's model: one trial a tick.
class CFormatSearchDlg {
public:
    static constexpr int32_t kTickMs = 200;

    CFormatSearchDlg(CPlcLink& link, std::string port, const PlcFrame& probe, std::size_t replyLength,
                     uint8_t goodFunction, int32_t trialTimeoutMs);

    // Starts at row 0; the progress runs to the table's length.
    void OnInitDialog();
    // One trial at row m_nRow: closes the port, reopens it at the row's
    // format and sends the probe. False once the search has ended.
    bool OnTimer();
    void OnCancel();

    int32_t m_nRow = 0;
    int32_t m_nProgress = 0;
    int32_t m_nTextId = 0;
    bool m_bDone = false;
    bool m_bFound = false;
    std::vector<uint8_t> m_reply;

private:
    CPlcLink& m_link;
    std::string m_strPort;
    PlcFrame m_probe;
    std::size_t m_nReplyLength;
    uint8_t m_nGoodFunction;
    int32_t m_nTrialTimeoutMs;
};

class CConnectDlg {
public:
    // Parity indexes of the dialog: 0 even, 1 odd, 2 none.
    enum ParityIndex : int32_t { kParityEven = 0, kParityOdd = 1, kParityNone = 2 };

    explicit CConnectDlg(CMainFrameCore& frame);
    CMainFrameCore& Frame() const { return m_frame; }

    // The indexes from LinkSettings, the parity rule applied.
    void OnInitDialog();

    // Field rules.
    bool IsOneStopBitEnabled() const { return true; }
    bool IsTwoStopBitsEnabled() const { return m_nParityIndex == kParityNone; }
    bool IsStationEnabled() const { return m_bSpecifyStation != 0; }
    bool IsConnectEnabled() const;
    bool IsDisconnectEnabled() const { return !IsConnectEnabled(); }
    void OnParity(int32_t index);
    void OnSpecifyStation(bool on) { m_bSpecifyStation = on ? 1 : 0; }
    // Takes effect at once on the frame's framing.
    void OnAsciiMode(bool on);
    void OnDefault();

    // 0 when the fields are valid, else the text that refuses them.
    int32_t Validate() const;
    // The port name and format from the indexes.
    void GetPortSettings();
    // The PLC's format register value of the dialog's format.
    uint8_t FormatCode() const;

    // The connect button: true when the dialog ends, false when it stays
    // open for another try.
    bool OnOK();
    // The disconnect button; the dialog stays open.
    void OnDisconnect();

    int32_t m_nPortIndex = 0;
    int32_t m_nBaudIndex = 1;
    int32_t m_nDataBitsIndex = 1;
    int32_t m_nParityIndex = kParityNone;
    int32_t m_nStopBitsIndex = 1;
    int32_t m_bSpecifyFormat = 0;
    int32_t m_bSpecifyStation = 0;
    int32_t m_nStation = 1;
    int32_t m_bAsciiMode = 0;
    std::vector<platform::SerialPortEntry> m_ports;
    std::string m_strPort;
    platform::SerialFormat m_format;

    // The reply time-outs of a search trial and of every other exchange.
    int32_t m_nTrialTimeoutMs = 200;
    int32_t m_nReplyTimeoutMs = 8000;
    // A pause after the PLC took a new format.
    int32_t m_nFormatPauseMs = 1000;

private:
    bool OpenPort(const platform::SerialFormat& format, int32_t timeoutMs);
    // Ends a failed attempt: the port closed and the link object gone.
    void DropLink();
    bool CheckModemLine();
    // Sets the PLC's own port to the dialog's format; false after a message.
    bool WritePlcFormat(uint8_t station);
    void TakeFoundFormat(const CommFormat& row, bool tell);
    // The transaction's text by the connection checks' numbers.
    void ShowResult(int32_t result, int32_t badReplyText);
    void ShowState();
    void SaveIndexes();
    LinkSettings Indexes() const;

    CMainFrameCore& m_frame;
};
