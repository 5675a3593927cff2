/*
 * Opens the serial link to the PLC and finds a line format and station at which it answers. The
 * dialog holds list indexes, which are turned into a port name and a serial format when the user
 * confirms. OnOK probes at that format first; if nothing answers, CFormatSearchDlg tries the rows
 * of kSearchFormats one timer tick at a time. Then either the PLC is switched to the dialog's
 * format or the dialog takes over the one found. The frame owns the link and holds the connected
 * flag, which is set only after the station has echoed and told its version.
 */
#include "link/ConnectDialog.h"

#include "app/MainFrameCore.h"
#include "link/LinkPrompts.h"
#include "link/LinkTexts.h"
#include "link/PlcLink.h"
#include "platform/Sleeper.h"
#include "program/TextHelpers.h"

#include <cstdio>

namespace {

// The position in this list is the baud index kept in LinkSettings and used by FormatCode, so a
// change of order would give saved settings another meaning.
constexpr int32_t kBauds[] = {9600, 19200, 38400, 57600};
constexpr int32_t kStatusPaneLink = 2;
constexpr int32_t kStatusPaneVersion = 4;

// What the connect procedure shows.
enum ConnectStringId : int32_t {
    kStrConnectFailed = 62748,
    kStrSearching = 62749,
    kStrPlcTooOldForFormat = 62805,
    kStrParityNone = 62806,
    kStrParityOdd = 62807,
    kStrParityEven = 62808,
    kStrFormatFound = 62809,
    kStrReadIdFailed = 61516,
    kStrLoopTestFailed = 61465,
    kStrConnected = 61466,
    kStrLinkStatePrefix = 61499,
    kStrDisconnected = 61681,
    kStrStopMonitoringFirst = 61471,
    kStrVersionPrefix = 62770,
    kStrStationRange = 63706,
};

constexpr int32_t kModemChecks = 4;

// The pattern must take two integers, a string and an integer in this order; a result longer than
// 255 characters is cut.
std::string Format(const std::string& pattern, int a, int b, const std::string& text, int c) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern.c_str(), a, b, text.c_str(), c);
    return buffer;
}

std::string VersionText(uint16_t version) {
    return LoadLinkString(kStrVersionPrefix) + std::to_string(version / 10) + "." + std::to_string(version % 10);
}

} // namespace

// Turns list indexes into line values: baud 1, data bits 1, parity 0 and stop bits 0 give 19200,
// 8, even, 1. A baud index outside the list gives 19200, and a parity index other than 0 or 1
// gives none.
platform::SerialFormat FormatOfSettings(const LinkSettings& settings) {
    platform::SerialFormat format;
    format.nBaud = settings.nBaud >= 0 && settings.nBaud <= 3 ? kBauds[settings.nBaud] : 19200;
    format.nDataBits = settings.nDataBits == 0 ? 7 : 8;
    format.parity = settings.nParity == 0   ? platform::Parity::Even
                    : settings.nParity == 1 ? platform::Parity::Odd
                                            : platform::Parity::None;
    format.nStopBits = settings.nStopBits == 0 ? 1 : 2;
    return format;
}

// An empty name means that the index has no port in the present list, for example because the list
// has become shorter.
std::string PortOfSettings(const LinkSettings& settings, const std::vector<platform::SerialPortEntry>& ports) {
    return settings.nPort >= 0 && static_cast<std::size_t>(settings.nPort) < ports.size()
               ? ports[static_cast<std::size_t>(settings.nPort)].strDevice
               : std::string();
}

// Starts with a comma because ShowState puts it right behind the port name, as in ",19200,8,E,1".
std::string FormatText(const LinkSettings& settings) {
    const platform::SerialFormat format = FormatOfSettings(settings);
    const char* parity = settings.nParity == 0 ? "E" : settings.nParity == 1 ? "O" : "N";
    return "," + std::to_string(format.nBaud) + "," + std::to_string(format.nDataBits) + "," + parity + "," +
           std::to_string(format.nStopBits);
}

// --- The search -----------------------------------------------------------------------

CFormatSearchDlg::CFormatSearchDlg(CPlcLink& link, std::string port, const PlcFrame& probe, std::size_t replyLength,
                                   uint8_t goodFunction, int32_t trialTimeoutMs)
    : m_reply(CPlcLink::kReplyBufferSize), m_link(link), m_strPort(std::move(port)), m_probe(probe),
      m_nReplyLength(replyLength), m_nGoodFunction(goodFunction), m_nTrialTimeoutMs(trialTimeoutMs) {}

void CFormatSearchDlg::OnInitDialog() {
    m_bDone = false;
    m_bFound = false;
    m_nRow = 0;
    m_nProgress = 0;
    m_nTextId = kStrSearching;
}

// Tries one format per call and returns true while another row is left. After false, m_bFound
// tells the outcome; on success m_nRow and m_reply keep the matching row and its answer for OnOK.
// A port that does not open ends the whole search, not just this row.
bool CFormatSearchDlg::OnTimer() {
    if (m_bDone) {
        return false;
    }
    m_link.Close();
    const platform::SerialFormat format = ToSerialFormat(kSearchFormats[static_cast<std::size_t>(m_nRow)]);
    if (!m_link.InitComm(m_strPort, format, m_nTrialTimeoutMs, CPlcLink::kBufferSize, CPlcLink::kBufferSize)) {
        m_bDone = true;
        return false;
    }
    m_nProgress = m_nRow + 1;
    m_nTextId = kStrSearching;
    // Without this the function byte of an earlier reply could pass the check below.
    std::fill(m_reply.begin(), m_reply.end(), 0);
    const int32_t result = m_link.CommandSend(m_probe, m_reply.data(), m_nReplyLength);
    if (result == kLinkOk && m_reply[1] == m_nGoodFunction) {
        m_bFound = true;
        m_bDone = true;
        return false;
    }
    // Ends on the last row without stepping past it, so m_nRow stays a valid index.
    if (m_nRow + 1 >= static_cast<int32_t>(kSearchFormats.size())) {
        m_bDone = true;
        return false;
    }
    ++m_nRow;
    return true;
}

void CFormatSearchDlg::OnCancel() { m_bDone = true; }

// --- The connection dialog ------------------------------------------------------------------

CConnectDlg::CConnectDlg(CMainFrameCore& frame) : m_bAsciiMode(frame.m_bAsciiMode.load()), m_frame(frame) {}

LinkSettings CConnectDlg::Indexes() const {
    return {m_nPortIndex, m_nBaudIndex, m_nDataBitsIndex, m_nParityIndex, m_nStopBitsIndex};
}

void CConnectDlg::OnInitDialog() {
    m_nPortIndex = g_linkSettings.nPort;
    m_nBaudIndex = g_linkSettings.nBaud;
    m_nDataBitsIndex = g_linkSettings.nDataBits;
    m_nParityIndex = g_linkSettings.nParity;
    m_nStopBitsIndex = g_linkSettings.nStopBits;
    // A format with parity has one stop bit here; OnParity applies the same rule when the user
    // picks a parity.
    if (m_nParityIndex != kParityNone) {
        m_nStopBitsIndex = 0;
    }
}

bool CConnectDlg::IsConnectEnabled() const { return m_frame.m_bConnected == 0; }

void CConnectDlg::OnParity(int32_t index) {
    m_nParityIndex = index;
    if (index != kParityNone) {
        m_nStopBitsIndex = 0;
    }
}

void CConnectDlg::OnAsciiMode(bool on) {
    m_bAsciiMode = on ? 1 : 0;
    m_frame.m_bAsciiMode = m_bAsciiMode;
}

// Gives the first port at 19200, 8, none, 2. The typed station number stays as it is, and
// GetPortSettings fills the port name and the format again.
void CConnectDlg::OnDefault() {
    m_nPortIndex = 0;
    m_nBaudIndex = 1;
    m_nDataBitsIndex = 1;
    m_nParityIndex = kParityNone;
    m_nStopBitsIndex = 1;
    m_bSpecifyFormat = 0;
    m_bSpecifyStation = 0;
    m_strPort.clear();
    m_format = {};
}

// Gives 0 for a station that is accepted, otherwise the id of the message to show.
int32_t CConnectDlg::Validate() const { return m_nStation >= 1 && m_nStation <= 255 ? 0 : kStrStationRange; }

void CConnectDlg::GetPortSettings() {
    const LinkSettings indexes = Indexes();
    const std::string port = PortOfSettings(indexes, m_ports);
    // If the index has no port behind it, the earlier name stays in force.
    if (!port.empty()) {
        m_strPort = port;
    }
    m_format = FormatOfSettings(indexes);
}

// The low hex digit adds up data bits (1), parity (2 or 6) and stop bits (8), at most 15, so it
// never carries into the baud digit, which runs from 7 for 9600 to A for 57600. For 19200, 8,
// even, 1 the sum is 1 + 6 + 0x80 = 0x87.
uint8_t CConnectDlg::FormatCode() const {
    int32_t code = m_nDataBitsIndex == 1 ? 1 : 0;
    code += m_nParityIndex == kParityEven ? 6 : m_nParityIndex == kParityOdd ? 2 : 0;
    code += m_nStopBitsIndex == 1 ? 8 : 0;
    code += 0x70 + 0x10 * std::clamp(m_nBaudIndex, 0, 3);
    return static_cast<uint8_t>(code);
}

bool CConnectDlg::OpenPort(const platform::SerialFormat& format, int32_t timeoutMs) {
    return m_frame.m_pLink->InitComm(m_strPort, format, timeoutMs, CPlcLink::kBufferSize, CPlcLink::kBufferSize);
}

// Destroys the link, so no reference to it may be used afterwards. It also works when there is no
// link.
void CConnectDlg::DropLink() {
    if (m_frame.m_pLink) {
        m_frame.m_pLink->Close();
    }
    m_frame.m_pLink.reset();
    m_frame.m_bConnected = 0;
}

// With kLinkOk a reply did arrive but its content was wrong, so the caller's text is shown;
// otherwise the result itself picks the text.
void CConnectDlg::ShowResult(int32_t result, int32_t badReplyText) {
    m_frame.ShowMessageById(result == kLinkOk ? badReplyText : ModbusResultTextId(result));
}

void CConnectDlg::SaveIndexes() { g_linkSettings = Indexes(); }

// Asks up to four times. One reply is enough if it starts with 1 and then repeats bytes 1 to 3 of
// the probe.
bool CConnectDlg::CheckModemLine() {
    const PlcFrame probe = BuildModemCheckFrame();
    for (int32_t attempt = 0; attempt < kModemChecks; ++attempt) {
        uint8_t reply[CPlcLink::kReplyBufferSize] = {};
        const int32_t result = m_frame.m_pLink->CommandSend(probe, reply, 4);
        if (result == kLinkOk && reply[0] == 1 && reply[1] == probe[1] && reply[2] == probe[2] &&
            reply[3] == probe[3]) {
            return true;
        }
    }
    return false;
}

// Tells the PLC to change to the dialog's format. The exchange runs at the format the search
// found, so the caller has to reopen the port at m_format afterwards.
bool CConnectDlg::WritePlcFormat(uint8_t station) {
    uint16_t values[2] = {};
    const uint16_t registers[2] = {kRegModel, kRegVersion};
    for (int i = 0; i < 2; ++i) {
        uint8_t reply[CPlcLink::kReplyBufferSize] = {};
        const int32_t result = m_frame.m_pLink->CommandSend(BuildReadRegistersFrame(station, registers[i], 1), reply, 7);
        if (result != kLinkOk || reply[1] != kFnReadRegisters) {
            m_frame.ShowMessageById(result == kLinkOk ? kStrLinkError : TransferResultTextId(result));
            return false;
        }
        values[i] = ReplyWord(reply, 0);
    }
    const bool jqx = IsJQXModelCode(values[0] & 0xFF) != 0;
    // Versions count in tenths, as in VersionText: JQX models need at least 1.2, the others 1.5.
    if (values[1] < (jqx ? 12 : 15)) {
        m_frame.ShowMessageById(kStrPlcTooOldForFormat);
        return false;
    }
    uint8_t reply[CPlcLink::kReplyBufferSize] = {};
    const int32_t result =
        m_frame.m_pLink->CommandSend(BuildWriteRegisterFrame(station, kRegLineFormat, FormatCode()), reply, 8);
    if (result != kLinkOk || reply[1] != kFnWriteRegister) {
        m_frame.ShowMessageById(result == kLinkOk ? kStrLinkError : TransferResultTextId(result));
        return false;
    }
    return true;
}

// Sets the dialog's indexes from a row of the search table, the reverse of FormatOfSettings: 38400
// gives baud index 2, and one stop bit gives index 0. Saving them matters because ShowState takes
// its format text from g_linkSettings.
void CConnectDlg::TakeFoundFormat(const CommFormat& row, bool tell) {
    const auto baud = std::find(std::begin(kBauds), std::end(kBauds), row.nBaud);
    m_nBaudIndex = static_cast<int32_t>(baud - std::begin(kBauds));
    m_nDataBitsIndex = 1;
    m_nParityIndex = row.parity == platform::Parity::None  ? kParityNone
                     : row.parity == platform::Parity::Odd ? kParityOdd
                                                           : kParityEven;
    m_nStopBitsIndex = row.nStopBits == 1 ? 0 : 1;
    SaveIndexes();
    if (tell) {
        const int32_t parityText = row.parity == platform::Parity::None  ? kStrParityNone
                                   : row.parity == platform::Parity::Odd ? kStrParityOdd
                                                                         : kStrParityEven;
        m_frame.ShowMessage(Format(LoadLinkString(kStrFormatFound), row.nBaud, row.nDataBits,
                                   LoadLinkString(parityText), row.nStopBits));
    }
}

void CConnectDlg::ShowState() {
    if (m_frame.m_bConnected != 0) {
        m_frame.SetStatusText(kStatusPaneLink,
                              LoadLinkString(kStrLinkStatePrefix) + m_strPort + FormatText(g_linkSettings));
    } else {
        m_frame.SetStatusText(kStatusPaneLink, LoadLinkString(kStrDisconnected));
    }
}

// The result does not tell whether a connection stands: true also comes back when the port does
// not open or the last two station checks fail. Callers have to look at m_bConnected, which is
// cleared near the start and set only at the end.
bool CConnectDlg::OnOK() {
    // With a modem connected the existing link goes on as it is: it is not closed here, and
    // OpenPort is skipped below.
    const bool keepModemLine = m_frame.m_pLink != nullptr && m_frame.m_bModemConnected != 0;
    if (!m_frame.m_pLink) {
        m_frame.m_pLink = m_frame.MakeLink();
    } else if (!keepModemLine) {
        m_frame.m_pLink->Close();
    }
    m_frame.m_bConnected = 0;
    if (const int32_t refused = Validate(); refused != 0) {
        m_frame.ShowMessageById(refused);
        return false;
    }
    GetPortSettings();
    if (!keepModemLine && !OpenPort(m_format, m_nReplyTimeoutMs)) {
        m_frame.ShowMessage(DescribeOpenFailure(m_frame.m_pLink->LastOpenFailure(), m_strPort));
        DropLink();
        ShowState();
        return true;
    }
    if (m_frame.m_bModemConnected != 0) {
        if (!CheckModemLine()) {
            // The link object stays, but closed and without the modem flag, so the next OnOK opens
            // the port in the normal way.
            m_frame.ShowMessageById(kStrConnectFailed);
            m_frame.m_pLink->Close();
            m_frame.m_bModemConnected = 0;
            return false;
        }
        m_frame.StartLinkCheckTimer(true);
    }
    // The choice is kept once the port is open, even if no PLC answers later.
    SaveIndexes();

    // The first probe at the dialog's format: the typed station's echo, or
    // the PLC's own station number.
    const bool echo = m_bSpecifyStation != 0;
    const PlcFrame probe = echo ? BuildDiagnosticsFrame(static_cast<uint8_t>(m_nStation)) : BuildSlaveIdFrame();
    const std::size_t probeReply = echo ? 8 : 6;
    const uint8_t probeFunction = echo ? kFnDiagnostics : kFnSlaveId;
    std::vector<uint8_t> reply(CPlcLink::kReplyBufferSize);
    const bool answered =
        m_frame.m_pLink->CommandSend(probe, reply.data(), probeReply) == kLinkOk && reply[1] == probeFunction;
    if (!answered) {
        CFormatSearchDlg search(*m_frame.m_pLink, m_strPort, probe, probeReply, probeFunction, m_nTrialTimeoutMs);
        search.OnInitDialog();
        // Without prompts the search never runs, and m_bFound stays false from OnInitDialog.
        if (m_frame.m_pLinkPrompts != nullptr) {
            m_frame.m_pLinkPrompts->RunFormatSearch(search);
        }
        if (!search.m_bFound) {
            m_frame.ShowMessageById(kStrConnectFailed);
            DropLink();
            return false;
        }
        // Byte 3 of a slave id reply is the station, which WritePlcFormat needs below if none was
        // typed.
        reply = search.m_reply;
        const CommFormat& row = kSearchFormats[static_cast<std::size_t>(search.m_nRow)];
        // The search opened the port with the short-lived trial settings; from here on the normal
        // reply timeout applies.
        m_frame.m_pLink->Close();
        if (!OpenPort(ToSerialFormat(row), m_nReplyTimeoutMs)) {
            m_frame.ShowMessage(DescribeOpenFailure(m_frame.m_pLink->LastOpenFailure(), m_strPort));
            DropLink();
            return false;
        }
        // The two sides can agree in two ways: the PLC is switched to the dialog's format and the
        // port is reopened to match, or the dialog takes over the format found. In the second case
        // the user is told only if no station was typed.
        if (m_bSpecifyFormat != 0) {
            const uint8_t station = static_cast<uint8_t>(echo ? m_nStation : reply[3]);
            if (!WritePlcFormat(station)) {
                DropLink();
                return false;
            }
            m_frame.m_pLink->Close();
            if (!OpenPort(m_format, m_nReplyTimeoutMs)) {
                m_frame.ShowMessage(DescribeOpenFailure(m_frame.m_pLink->LastOpenFailure(), m_strPort));
                DropLink();
                return false;
            }
            platform::ProcessSleeper().SleepMilliseconds(m_nFormatPauseMs);
        } else {
            TakeFoundFormat(row, !echo);
        }
    }

    // The station: typed, or the one the PLC reports.
    int32_t station = m_nStation;
    if (!echo) {
        // The id is asked for again even if the first probe got it, because only here is reply[2]
        // checked: it must be 1 before reply[3] counts as the station. Clearing the buffer keeps
        // bytes of the earlier reply from passing.
        std::fill(reply.begin(), reply.end(), 0);
        const int32_t result = m_frame.m_pLink->CommandSend(BuildSlaveIdFrame(), reply.data(), 6);
        if (result != kLinkOk || reply[1] != kFnSlaveId || reply[2] != 1) {
            ShowResult(result, kStrReadIdFailed);
            DropLink();
            return false;
        }
        station = reply[3];
    }
    m_frame.m_nStation = station;
    m_frame.m_nFoundStation = station;

    // The station answers, and tells its version.
    const uint8_t stationByte = m_frame.StationByte();
    int32_t result = m_frame.m_pLink->CommandSend(BuildDiagnosticsFrame(stationByte), reply.data(), 8);
    if (result != kLinkOk || reply[1] != kFnDiagnostics) {
        ShowResult(result, kStrModbusLinkError);
        DropLink();
        ShowState();
        return true;
    }
    // Serves as the last check and also supplies the version for the status pane.
    result = m_frame.m_pLink->CommandSend(BuildReadRegistersFrame(stationByte, kRegVersion, 1), reply.data(), 7);
    if (result != kLinkOk || reply[1] != kFnReadRegisters) {
        ShowResult(result, kStrLoopTestFailed);
        DropLink();
        ShowState();
        return true;
    }
    m_frame.SetStatusText(kStatusPaneVersion, VersionText(ReplyWord(reply.data(), 0)));
    m_frame.m_bConnected = 1;
    m_frame.ShowMessageById(kStrConnected);
    ShowState();
    return true;
}

// Refuses while monitoring runs. Otherwise the order counts: the release frame needs the link
// still open, so DropLink comes after it, and ShowState comes last because it reads the flag that
// DropLink clears.
void CConnectDlg::OnDisconnect() {
    if (m_frame.IsMonitoring()) {
        m_frame.ShowMessageById(kStrStopMonitoringFirst);
        return;
    }
    if (m_frame.m_bModemConnected != 0 && m_frame.m_pLink) {
        uint8_t reply[CPlcLink::kReplyBufferSize] = {};
        // The result is not looked at; the line is hung up whether or not an answer comes.
        m_frame.m_pLink->CommandSend(BuildModemReleaseFrame(), reply, 4);
    }
    m_frame.StartLinkCheckTimer(false);
    m_frame.HangUpModem();
    DropLink();
    ShowState();
    m_frame.SetStatusText(kStatusPaneVersion, LoadLinkString(kStrVersionPrefix));
}
