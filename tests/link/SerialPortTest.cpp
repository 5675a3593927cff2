// The serial port itself: opening, refusing with the reason, the line
// formats a pseudo-terminal takes, the port list.

#include "LinkFixture.h"

#include "link/LinkTexts.h"
#include "platform/SerialPorts.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::Parity;
using platform::SerialFormat;

// Two cases meet a real failure, a path that does not exist and a plain file. The other two use
// the working device with an injected errno. Each must give its own kind and a text that starts
// with the general message, then names the reason and the device.
TEST_F(LinkTest, APortThatDoesNotOpenSaysWhy) {
    const fs::path folder = fs::path(testing::TempDir()) / "vantor-serial-open";
    fs::create_directories(folder);
    const std::string plain = (folder / "plain.txt").string();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // link tries to open it.
    std::ofstream(plain) << "not a port";
    struct Case {
        const char* name;
        std::string device;
        int injectedErrno;
        platform::SerialOpenError kind;
        const char* mentions;
    };
    const Case cases[] = {
        {"missing", (folder / "ttyNONE").string(), 0, platform::SerialOpenError::Missing, "不存在"},
        {"not a tty", plain, 0, platform::SerialOpenError::NotTerminal, "不是串口设备"},
        // CI runs as root, which passes both checks: the errno is injected.
        {"no access", plc.DevicePath(), EACCES, platform::SerialOpenError::NoAccess, "usermod -aG dialout"},
        {"busy", plc.DevicePath(), EBUSY, platform::SerialOpenError::Busy, "占用"},
    };
    for (const Case& c : cases) {
        // This is set for every case, including 0 for the real failures, so that an errno from an
        // earlier case does not carry over.
        record->nOpenErrno = c.injectedErrno;
        // The link owns the device, but the record is shared with the test, which is how the
        // injected errno reaches the open call.
        CPlcLink link(&frame, std::make_unique<RecordingSerialDevice>(record, &plc));
        EXPECT_FALSE(link.InitComm(c.device, SerialFormat{}, 200, 2048, 2048)) << c.name;
        EXPECT_FALSE(link.IsOpen()) << c.name;
        EXPECT_EQ(link.LastOpenFailure().kind, c.kind) << c.name;
        const std::string text = Utf8(DescribeOpenFailure(link.LastOpenFailure(), c.device));
        // Calling rfind with position 0 looks only at the start of the text, so a result of 0
        // means that the text begins with the message.
        EXPECT_EQ(text.rfind(Text(kStrCannotOpenPort), 0), 0u) << text;
        EXPECT_NE(text.find(c.mentions), std::string::npos) << text;
        EXPECT_NE(text.find(c.device), std::string::npos) << text;
    }
    // The access text names the group the device belongs to.
    record->nOpenErrno = EACCES;
    CPlcLink link(&frame, std::make_unique<RecordingSerialDevice>(record, &plc));
    link.InitComm(plc.DevicePath(), SerialFormat{}, 200, 2048, 2048);
    // The expected group is read from the device file itself, because the group of a
    // pseudo-terminal differs between systems.
    const std::string group = platform::GroupOfFile(plc.DevicePath());
    // An empty group has to stop the test here: searching for an empty string succeeds in any
    // text, so the last check would prove nothing.
    ASSERT_FALSE(group.empty());
    EXPECT_EQ(link.LastOpenFailure().strGroup, group);
    EXPECT_NE(Utf8(DescribeOpenFailure(link.LastOpenFailure(), plc.DevicePath())).find(group), std::string::npos);
    fs::remove_all(folder);
}

TEST_F(LinkTest, APortIsForOneProcessAtATime) {
    Connect();
    platform::TermiosDevice second;
    // Root passes the exclusive mode; anyone else is refused.
    if (geteuid() != 0) {
        EXPECT_EQ(second.Open(plc.DevicePath()), EBUSY);
    }
    frame.m_pLink->Close();
    // After the close the device opens again.
    EXPECT_EQ(second.Open(plc.DevicePath()), 0);
}

TEST_F(LinkTest, PseudoTerminalTakesEveryFormatOfTheTable) {
    platform::TermiosDevice port;
    ASSERT_EQ(port.Open(plc.DevicePath()), 0);
    EXPECT_TRUE(port.IsPseudoTerminal());
    // The kernel refuses 8E1 after 8N1 at the same speed (nothing it can
    // change); on a pty that counts as done.
    EXPECT_EQ(port.Configure({9600, 8, Parity::None, 1}), 0);
    EXPECT_EQ(port.Configure({9600, 8, Parity::Even, 1}), 0);
    EXPECT_EQ(port.Configure({9600, 7, Parity::None, 1}), 0);
    EXPECT_EQ(port.Configure({19200, 8, Parity::Even, 1}), 0);
    // Odd parity and two stop bits appear only here, so this line covers both.
    EXPECT_EQ(port.Configure({57600, 8, Parity::Odd, 2}), 0);
    // A speed the port lacks is refused.
    EXPECT_EQ(port.Configure({12345, 8, Parity::None, 1}), EINVAL);

    CPlcLink link(&frame, std::make_unique<RecordingSerialDevice>(record, &plc));
    ASSERT_TRUE(link.InitComm(plc.DevicePath(), {9600, 8, Parity::None, 1}, 200, 2048, 2048));
    EXPECT_TRUE(link.Setup({9600, 8, Parity::Even, 1}));
    EXPECT_EQ(link.Format(), (SerialFormat{9600, 8, Parity::Even, 1}));
    // Nine data bits are refused, and the link must go on reporting the last format that was
    // accepted, not the one that was asked for.
    EXPECT_FALSE(link.Setup({9600, 9, Parity::Even, 1}));
    EXPECT_EQ(link.Format(), (SerialFormat{9600, 8, Parity::Even, 1}));
}

TEST_F(LinkTest, BytesWaitingAndPurge) {
    CPlcLink& link = Connect();
    plc.SetModem(true);
    ASSERT_EQ(link.Write("AT\r"), kLinkOk);
    // The answer arrives from the fake PLC in its own time, so the test polls for at most 200
    // times 5 ms, about one second, and stops as soon as six bytes are there.
    for (int i = 0; i < 200 && link.BytesWaiting() < 6; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(link.BytesWaiting(), 6);
    link.PurgeInput();
    EXPECT_EQ(link.BytesWaiting(), 0);
    uint8_t byte = 0;
    std::size_t got = 0;
    // A count of zero alone could hide bytes that are still queued. A read that times out with
    // nothing received shows that the purge really dropped them.
    EXPECT_EQ(link.Read(&byte, 1, &got, 50), kLinkTimeout);
    EXPECT_EQ(got, 0u);
}

TEST(SerialPorts, ListFromByIdAndSysfs) {
    const fs::path root = fs::path(testing::TempDir()) / "vantor-serial-root";
    // A tree left by an aborted run has to go first, because creating a symlink that already
    // exists throws.
    fs::remove_all(root);
    fs::create_directories(root / "dev/serial/by-id");
    // The target is relative to the by-id folder, so two steps up lead to dev/ttyUSB0 under the
    // test root. That file is never created: the link's name and target are enough for the list.
    fs::create_directory_symlink("../../ttyUSB0", root / "dev/serial/by-id/usb-Maker_Cable_1234-if00-port0");
    // Builds one sysfs entry. A null type writes no type file, and device false leaves out the
    // device link, which is what marks a console.
    const auto tty = [&](const std::string& name, const char* type, bool device) {
        fs::create_directories(root / "sys/class/tty" / name);
        if (device) {
            fs::create_directories(root / "sys/devices/dummy" / name);
            fs::create_directory_symlink(root / "sys/devices/dummy" / name, root / "sys/class/tty" / name / "device");
        }
        if (type != nullptr) {
            std::ofstream(root / "sys/class/tty" / name / "type") << type << "\n";
        }
    };
    tty("ttyUSB0", nullptr, true);
    tty("ttyS0", "4", true);
    tty("ttyS1", "0", true);    // no UART behind it
    tty("tty1", nullptr, false);  // a console, no device
    tty("ttyACM0", nullptr, true);
    const std::vector<platform::SerialPortEntry> ports = platform::ListSerialPorts(root.string());
    // Of the five entries, ttyS1 and tty1 drop out. ttyUSB0 is listed once, under its by-id path,
    // and not a second time under dev.
    ASSERT_EQ(ports.size(), 3u);
    EXPECT_EQ(ports[0].strDevice, (root / "dev/serial/by-id/usb-Maker_Cable_1234-if00-port0").string());
    EXPECT_EQ(ports[0].strLabel, "ttyUSB0 (usb-Maker_Cable_1234-if00-port0)");
    // ttyACM0 comes before ttyS0 although it was created later, so the order does not follow
    // creation.
    EXPECT_EQ(ports[1].strDevice, (root / "dev/ttyACM0").string());
    EXPECT_EQ(ports[2].strDevice, (root / "dev/ttyS0").string());
    // A root without these folders gives an empty list, not an exception.
    EXPECT_TRUE(platform::ListSerialPorts((root / "nothing").string()).empty());
    fs::remove_all(root);
}

} // namespace
