// Connecting: the dialog's rules, the connect procedure with its format
// search through the real port's close and reopen cycles, setting the PLC's
// own format, and the disconnect.

#include "FrameLinkFixture.h"

#include "link/LinkTexts.h"

namespace {

using platform::Parity;
using platform::SerialFormat;

// The PLC takes the format its register is written with.
SerialFormat FormatOfCode(uint8_t code) {
    // The high nibble picks the baud rate counting from 7, bit 3 means two stop bits, bits 2 and 1
    // hold the parity, and bit 0 means eight data bits. So 0x87 gives 8 - 7 = 1, which is 19200,
    // then parity 3 for even, one stop bit and eight data bits. The clamp keeps a nibble outside 7
    // to 10 within the table.
    static constexpr int32_t kBauds[] = {9600, 19200, 38400, 57600};
    const int parity = (code >> 1) & 3;
    return {kBauds[std::clamp((code >> 4) - 7, 0, 3)], (code & 1) != 0 ? 8 : 7,
            parity == 3 ? Parity::Even : parity == 1 ? Parity::Odd : Parity::None, (code & 8) != 0 ? 2 : 1};
}

// Starts the fake PLC at 19200,8,N,2 and makes it follow writes to its format register, so that a
// test can see whether both ends of the line still agree after a change.
class ConnectTest : public FrameLinkTest {
protected:
    void SetUp() override {
        FrameLinkTest::SetUp();
        plc.SetFormat({19200, 8, Parity::None, 2});
        plc.SetAfterRequest([this](const std::vector<uint8_t>& request) {
            // The register number is in bytes 2 and 3, high byte first. The format code is the low
            // byte of the value, in byte 5.
            if (request[1] == kFnWriteRegister && (request[2] << 8 | request[3]) == kRegLineFormat) {
                plc.SetFormat(FormatOfCode(request[5]));
            }
        });
    }
    void TearDown() override {
        // The hook captures this fixture, so it is taken out before the base class tears down.
        plc.SetAfterRequest(nullptr);
        FrameLinkTest::TearDown();
    }
    // The dialog asking 9600, no parity, 2 stop bits.
    CConnectDlg Dialog9600() {
        CConnectDlg dialog = Dialog();
        dialog.m_nBaudIndex = 0;
        return dialog;
    }
};

TEST_F(ConnectTest, FormatCodesOfTheDialog) {
    CConnectDlg dialog = Dialog();
    struct Case {
        int32_t baud, data, parity, stop;
        uint8_t code;
    };
    const Case cases[] = {{1, 1, CConnectDlg::kParityEven, 0, 0x87},
                          {0, 1, CConnectDlg::kParityNone, 1, 0x79},
                          {3, 1, CConnectDlg::kParityOdd, 0, 0xA3},
                          {2, 0, CConnectDlg::kParityNone, 0, 0x90}};
    for (const Case& c : cases) {
        dialog.m_nBaudIndex = c.baud;
        dialog.m_nDataBitsIndex = c.data;
        dialog.m_nParityIndex = c.parity;
        dialog.m_nStopBitsIndex = c.stop;
        EXPECT_EQ(dialog.FormatCode(), c.code);
        // The dialog's code is decoded by the fake PLC's rule and compared with the settings' own
        // conversion, so encoder, decoder and settings cannot drift apart unnoticed. For example
        // 0xA3 is 10 - 7 = 3 for 57600, with odd parity, one stop bit and eight data bits.
        EXPECT_EQ(FormatOfCode(c.code), FormatOfSettings({0, c.baud, c.data, c.parity, c.stop}));
    }
}

TEST_F(ConnectTest, FieldRules) {
    // These settings contradict themselves, odd parity with two stop bits. The dialog has to
    // correct them while it is being set up, not just when a field changes.
    g_linkSettings = {0, 2, 1, CConnectDlg::kParityOdd, 1};
    CConnectDlg dialog = Dialog();
    // A parity allows one stop bit only.
    EXPECT_EQ(dialog.m_nStopBitsIndex, 0);
    EXPECT_FALSE(dialog.IsTwoStopBitsEnabled());
    dialog.OnParity(CConnectDlg::kParityNone);
    EXPECT_TRUE(dialog.IsTwoStopBitsEnabled());
    EXPECT_FALSE(dialog.IsStationEnabled());
    dialog.OnSpecifyStation(true);
    EXPECT_TRUE(dialog.IsStationEnabled());
    // The ASCII choice goes straight into the frame, without waiting for OnOK.
    dialog.OnAsciiMode(true);
    EXPECT_EQ(frame.m_bAsciiMode.load(), 1);
    dialog.OnDefault();
    EXPECT_EQ(dialog.m_nBaudIndex, 1);
    EXPECT_EQ(dialog.m_nParityIndex, CConnectDlg::kParityNone);
    EXPECT_EQ(dialog.m_nStopBitsIndex, 1);
    EXPECT_EQ(dialog.m_bSpecifyStation, 0);
    // Station 0 is everyone's, no PLC answers it; 256 is no station.
    for (const int32_t station : {0, 256}) {
        // OnDefault has just cleared m_bSpecifyStation, so the number is checked even while no
        // station is specified.
        dialog.m_nStation = station;
        EXPECT_NE(dialog.Validate(), 0);
    }
    // 255 is the upper end of the range and still valid.
    dialog.m_nStation = 255;
    EXPECT_EQ(dialog.Validate(), 0);
    EXPECT_TRUE(dialog.IsConnectEnabled());
}

TEST_F(ConnectTest, APlcAtTheDialogsFormatConnectsWithoutSearch) {
    plc.SetStation(5);
    plc.SetVersion(21);
    CConnectDlg dialog = Dialog();
    EXPECT_TRUE(dialog.OnOK());
    EXPECT_EQ(frame.m_bConnected, 1);
    EXPECT_EQ(frame.m_nStation, 5);
    EXPECT_EQ(frame.m_nFoundStation, 5);
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(61466)}));
    EXPECT_EQ(frame.panes[2], Text(61499) + plc.DevicePath() + ",19200,8,N,2");
    // The version register holds tenths: 21 is shown as 2.1.
    EXPECT_EQ(frame.panes[4], Text(62770) + "2.1");
    EXPECT_TRUE(linkScript.asked.empty());
    // Without a typed station two slave-ID requests go out, then one diagnostics echo and one
    // register read. More requests here would mean that a search had run.
    EXPECT_EQ(plc.Functions(), (std::vector<uint8_t>{kFnSlaveId, kFnSlaveId, kFnDiagnostics, kFnReadRegisters}));
    EXPECT_EQ(frame.m_pLink->ReplyTimeout(), kReplyMs);
    EXPECT_FALSE(dialog.IsConnectEnabled());
}

TEST_F(ConnectTest, SearchFindsTheRowAndTakesItsFormat) {
    // The dialog asks for 9600 without parity, so its first attempt fails and the search has to
    // find this format in the table.
    plc.SetFormat({19200, 8, Parity::Even, 1});
    CConnectDlg dialog = Dialog9600();
    EXPECT_TRUE(dialog.OnOK());
    EXPECT_EQ(frame.m_bConnected, 1);
    // The dialog's format, then rows 0 to 5, then row 5 for good.
    std::vector<SerialFormat> expected = {{9600, 8, Parity::None, 2}};
    for (std::size_t row = 0; row <= 5; ++row) {
        expected.push_back(ToSerialFormat(kSearchFormats[row]));
    }
    expected.push_back({19200, 8, Parity::Even, 1});
    EXPECT_EQ(Formats(), expected);
    // The attempt at the dialog's own format is not counted as a trial, and neither is the last
    // reopening. Eight formats are opened in all, six of them by the search.
    EXPECT_EQ(linkScript.searchTrials, (std::vector<int>{6}));
    // Whatever timeout the trials ran with, the connected link ends with the normal one.
    EXPECT_EQ(frame.m_pLink->ReplyTimeout(), kReplyMs);
    // The format found replaces the one chosen, in the stored settings as well as in the dialog.
    // Baud index 1 is 19200, parity 0 is even and stop index 0 is one stop bit.
    EXPECT_EQ(g_linkSettings.nBaud, 1);
    EXPECT_EQ(g_linkSettings.nParity, 0);
    EXPECT_EQ(g_linkSettings.nStopBits, 0);
    EXPECT_EQ(dialog.m_nParityIndex, CConnectDlg::kParityEven);
    ASSERT_EQ(script.messages.size(), 2u);
    EXPECT_EQ(script.messages[0], "当前波特率为19200,8位数据位,偶校验,1位停止位!");
    EXPECT_EQ(script.messages[1], Text(61466));
    EXPECT_EQ(frame.panes[2], Text(61499) + plc.DevicePath() + ",19200,8,E,1");
}

TEST_F(ConnectTest, AFormatOutsideTheTableIsNotFound) {
    plc.SetFormat({38400, 8, Parity::None, 1});
    // Noise at a wrong format must not pass for a reply: the search would end early with a false
    // find instead of going through its 12 trials.
    plc.SetNoiseAtWrongFormat(true);
    CConnectDlg dialog = Dialog9600();
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(linkScript.searchTrials, (std::vector<int>{12}));
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(62748)}));
    EXPECT_EQ(frame.m_bConnected, 0);
    // A failed connect leaves no link object behind.
    EXPECT_EQ(frame.m_pLink, nullptr);
}

TEST_F(ConnectTest, ACancelledSearchKeepsTheDialogOpen) {
    plc.SetFormat({57600, 8, Parity::Odd, 1});
    linkScript.cancelSearchAfter = 2;
    CConnectDlg dialog = Dialog9600();
    EXPECT_FALSE(dialog.OnOK());
    // Cancelling gives the same message as a search that found nothing.
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(62748)}));
    EXPECT_EQ(frame.m_pLink, nullptr);
    EXPECT_TRUE(dialog.IsConnectEnabled());
}

TEST_F(ConnectTest, AWrongTypedStationFailsTheEchoSearch) {
    plc.SetStation(3);
    CConnectDlg dialog = Dialog();
    dialog.m_bSpecifyStation = 1;
    dialog.m_nStation = 4;
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(linkScript.searchTrials, (std::vector<int>{12}));
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(62748)}));
    // With a typed station the trials are diagnostics echoes to that station, never slave-ID
    // requests, so a PLC with another number stays silent at its own format too.
    for (const FakePlcRequest& request : plc.Log()) {
        EXPECT_EQ(request.frame[0], 4);
        EXPECT_EQ(request.frame[1], kFnDiagnostics);
    }
    // The right station needs no search and no slave ID.
    plc.ClearLog();
    script.messages.clear();
    dialog.m_nStation = 3;
    // The failed search left the dialog's format as it was, so the second attempt succeeds at
    // once.
    EXPECT_TRUE(dialog.OnOK());
    EXPECT_EQ(frame.m_nStation, 3);
    EXPECT_EQ(plc.Functions(), (std::vector<uint8_t>{kFnDiagnostics, kFnDiagnostics, kFnReadRegisters}));
}

TEST_F(ConnectTest, SettingThePlcsFormatNeedsItsVersion) {
    struct Case {
        uint16_t model;
        uint16_t version;
        bool written;
    };
    // The version needed depends on the model: 0x81 can be set from version 12 on, 0x80 from 15
    // on. Both sides of each limit are tried.
    const Case cases[] = {{0x81, 11, false}, {0x80, 14, false}, {0x80, 15, true}, {0x81, 12, true}};
    for (const Case& c : cases) {
        // The PLC starts each case at a format the dialog does not ask for, so it must be found
        // before its register can be written.
        plc.SetFormat({19200, 8, Parity::Even, 1});
        plc.SetModel(c.model);
        plc.SetVersion(c.version);
        plc.ClearLog();
        script.messages.clear();
        CConnectDlg dialog = Dialog9600();
        dialog.m_bSpecifyFormat = 1;
        const bool ends = dialog.OnOK();
        bool wrote = false;
        for (const FakePlcRequest& request : plc.Log()) {
            wrote = wrote || request.frame[1] == kFnWriteRegister;
        }
        EXPECT_EQ(wrote, c.written) << c.version;
        if (c.written) {
            EXPECT_TRUE(ends);
            EXPECT_EQ(frame.m_bConnected, 1);
            EXPECT_EQ(plc.Format(), (SerialFormat{9600, 8, Parity::None, 2}));
            // The hook has already moved the PLC to the new format. A port still open at
            // 19200,8,E,1 would no longer reach it, hence the reopening at the end.
            EXPECT_EQ(Formats().back(), (SerialFormat{9600, 8, Parity::None, 2}));
            EXPECT_EQ(sleeper.Sleeper().Pauses().back(), 1000);
            // Unlike a plain search, this path does not report the format it found.
            EXPECT_EQ(script.messages, (std::vector<std::string>{Text(61466)}));
            EXPECT_EQ(g_linkSettings.nBaud, 0);
            // The frame is shared by the cases, so the next one must begin disconnected. The
            // refused cases already end without a link.
            frame.m_bConnected = 0;
            frame.m_pLink.reset();
        } else {
            EXPECT_FALSE(ends);
            EXPECT_EQ(script.messages, (std::vector<std::string>{Text(62805)}));
            EXPECT_EQ(frame.m_pLink, nullptr);
        }
    }
}

TEST_F(ConnectTest, SlaveIdRepliesAndSilence) {
    // A slave-ID reply whose byte 2 is not 1.
    std::vector<uint8_t> reply = {1, kFnSlaveId, 2, 5};
    // The checksum is valid, so the reply can be refused for its content alone.
    AppendCrc(reply);
    // Faults are used up in order. This one lets the first slave-ID request be answered normally,
    // so the raw reply meets the second.
    plc.InjectFault(FakePlcFault::None, 1, kFnSlaveId);
    plc.InjectRawReply(reply, kFnSlaveId);
    CConnectDlg dialog = Dialog();
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(61516)}));
    EXPECT_EQ(frame.m_pLink, nullptr);
    // A PLC that stops answering after the slave ID: nothing half connected.
    script.messages.clear();
    plc.ClearFaults();
    plc.InjectFault(FakePlcFault::NoAnswer, 1, kFnDiagnostics);
    // OnOK returns true although nothing is connected: once the PLC has been found, a later
    // timeout ends the dialog, while the bad slave ID above kept it open.
    EXPECT_TRUE(dialog.OnOK());
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(kStrTimeout)}));
    EXPECT_EQ(frame.m_bConnected, 0);
    EXPECT_EQ(frame.m_pLink, nullptr);
    EXPECT_EQ(frame.panes[2], Text(61681));
}

TEST_F(ConnectTest, APortThatDoesNotOpenEndsTheDialog) {
    CConnectDlg dialog = Dialog();
    dialog.m_ports = {{"/dev/vantor-no-such-port", "none"}};
    EXPECT_TRUE(dialog.OnOK());
    ASSERT_EQ(script.messages.size(), 1u);
    // rfind from position 0 tests for a prefix, so what follows the text in the message is left
    // open.
    EXPECT_EQ(script.messages[0].rfind(Text(61503), 0), 0u);
    EXPECT_EQ(frame.m_pLink, nullptr);
}

TEST_F(ConnectTest, AsciiFramingConnects) {
    plc.SetAscii(true);
    CConnectDlg dialog = Dialog();
    dialog.OnAsciiMode(true);
    EXPECT_TRUE(dialog.OnOK());
    EXPECT_EQ(frame.m_bConnected, 1);
    // The connection alone would not prove the framing, so the last request is looked at as well.
    EXPECT_TRUE(plc.Log().back().bAscii);
}

TEST_F(ConnectTest, DisconnectIsRefusedWhileMonitoring) {
    CConnectDlg dialog = Dialog();
    ASSERT_TRUE(dialog.OnOK());
    script.messages.clear();
    // The flag is set by hand, as no monitor runs here. The refusal must leave the link untouched.
    frame.m_bMonitoring = 1;
    dialog.OnDisconnect();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(61471)}));
    EXPECT_EQ(frame.m_bConnected, 1);
    frame.m_bMonitoring = 0;
    dialog.OnDisconnect();
    EXPECT_EQ(frame.m_bConnected, 0);
    EXPECT_EQ(frame.m_pLink, nullptr);
    EXPECT_EQ(frame.panes[2], Text(61681));
    // The version pane falls back to its bare label, without a number.
    EXPECT_EQ(frame.panes[4], Text(62770));
    EXPECT_EQ(frame.linkChecks, (std::vector<bool>{false}));
}

TEST_F(ConnectTest, PortListAndSettingsIndex) {
    const std::vector<platform::SerialPortEntry> ports = {{"/dev/ttyS0", "ttyS0"}, {"/dev/ttyUSB0", "ttyUSB0"}};
    EXPECT_EQ(PortOfSettings({1, 1, 1, 2, 1}, ports), "/dev/ttyUSB0");
    // Index 2 is past the two ports and gives an empty path instead of reading beyond the list.
    EXPECT_EQ(PortOfSettings({2, 1, 1, 2, 1}, ports), "");
    EXPECT_EQ(FormatText({0, 3, 0, 1, 0}), ",57600,7,O,1");
    // Each index out of range falls back on its own default, which together make 19200,8,N,2.
    EXPECT_EQ(FormatOfSettings({0, 9, 5, 9, 9}), (SerialFormat{19200, 8, Parity::None, 2}));
}

} // namespace
