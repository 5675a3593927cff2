// The Modbus request object against another implementation: Debian's
// libmodbus as an RTU server on one pseudo-terminal, relayed to the one the
// link opens.

#include "LinkFixture.h"

#include "link/LinkTexts.h"
#include "link/ModbusMaster.h"
#include "tests/support/RecordingFrame.h"

#include <modbus.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

// A pty pair: the master the relay uses, the slave path for a port.
struct PtyPair {
    PtyPair() {
        // Non-blocking, so that a read or write in the relay can't hang and keep the thread from
        // seeing the stop flag. O_NOCTTY keeps the terminal from becoming the process's
        // controlling one.
        master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        // The slave side can't be opened before grantpt and unlockpt have succeeded, so the path
        // is filled in after them.
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) {
            path = ptsname(master);
        }
    }
    ~PtyPair() {
        if (master >= 0) {
            ::close(master);
        }
    }
    int master = -1;
    std::string path;
};

// libmodbus serving coils 0x0000-0x1FFF and registers 0x4000-0x67FF at
// station 1, relayed between its pty and the link's.
class ModbusServer {
public:
    // An early return leaves m_mapping null, which Running reports, and starts no thread. The
    // threads come last because they use the context and the mapping.
    ModbusServer() {
        m_context = modbus_new_rtu(m_server.path.c_str(), 19200, 'N', 8, 1);
        if (m_context == nullptr) {
            return;
        }
        modbus_set_slave(m_context, 1);
        modbus_set_error_recovery(m_context, MODBUS_ERROR_RECOVERY_PROTOCOL);
        // modbus_receive gives up after 50 ms without a request, so Serve gets back to its check
        // of m_stop.
        modbus_set_indication_timeout(m_context, 0, 50000);
        if (modbus_connect(m_context) != 0) {
            return;
        }
        // 0x2000 coils from address 0 and 0x2800 registers from 0x4000. The tables are indexed
        // from their start address: register 0x4338 is tab_registers[0x338].
        m_mapping = modbus_mapping_new_start_address(0x0000, 0x2000, 0, 0, 0x4000, 0x2800, 0, 0);
        m_relay = std::thread([this] { Relay(); });
        m_serve = std::thread([this] { Serve(); });
    }
    ~ModbusServer() {
        // The flag is set and both threads joined before the mapping and the context they use are
        // freed. The pty pairs are members, so they close after this body.
        m_stop = true;
        if (m_serve.joinable()) {
            m_serve.join();
        }
        if (m_relay.joinable()) {
            m_relay.join();
        }
        if (m_mapping != nullptr) {
            modbus_mapping_free(m_mapping);
        }
        if (m_context != nullptr) {
            modbus_close(m_context);
            modbus_free(m_context);
        }
    }

    bool Running() const { return m_mapping != nullptr; }
    const std::string& DevicePath() const { return m_link.path; }
    // The server thread works on these tables without a lock; touch them before a request is sent
    // or after its reply has come.
    modbus_mapping_t* Mapping() { return m_mapping; }
    // The register counts of the function-3 requests that came.
    std::vector<int> ReadCounts() {
        std::lock_guard lock(m_mutex);
        return m_readCounts;
    }

private:
    void Serve() {
        uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
        while (!m_stop) {
            const int length = modbus_receive(m_context, query);
            // The length is -1 on a timeout or a bad frame and 0 for a request to another station;
            // neither gets an answer.
            if (length > 0) {
                if (query[1] == 3) {
                    std::lock_guard lock(m_mutex);
                    // Bytes 4 and 5 of a read request hold the register count, high byte first. It
                    // is noted before the reply goes out, so a client that has its reply finds the
                    // count in the list.
                    m_readCounts.push_back(query[4] << 8 | query[5]);
                }
                // For an address outside the mapping libmodbus sends an exception reply by itself.
                modbus_reply(m_context, query, length, m_mapping);
            }
        }
    }
    void Relay() {
        const auto pass = [](int from, int to) {
            uint8_t buffer[512];
            const ssize_t n = ::read(from, buffer, sizeof buffer);
            // A write may take only part of the bytes, so the rest is sent in further rounds. A
            // full pty gives EAGAIN and is tried again; another error drops what is left.
            for (ssize_t sent = 0; n > 0 && sent < n;) {
                const ssize_t w = ::write(to, buffer + sent, static_cast<std::size_t>(n - sent));
                if (w > 0) {
                    sent += w;
                } else if (errno != EAGAIN && errno != EINTR) {
                    break;
                }
            }
        };
        while (!m_stop) {
            pollfd entries[2] = {{m_server.master, POLLIN, 0}, {m_link.master, POLLIN, 0}};
            // The 20 ms limit bounds how long the loop can miss m_stop on a quiet line.
            if (::poll(entries, 2, 20) <= 0) {
                continue;
            }
            if ((entries[0].revents & POLLIN) != 0) {
                pass(m_server.master, m_link.master);
            }
            if ((entries[1].revents & POLLIN) != 0) {
                pass(m_link.master, m_server.master);
            }
            if (((entries[0].revents | entries[1].revents) & POLLHUP) != 0) {
                // While nobody has the slave side open, its master reports POLLHUP and poll
                // returns at once; the short sleep keeps the loop from spinning.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
    }

    PtyPair m_server;
    PtyPair m_link;
    modbus_t* m_context = nullptr;
    modbus_mapping_t* m_mapping = nullptr;
    std::atomic<bool> m_stop{false};
    std::thread m_relay;
    std::thread m_serve;
    std::mutex m_mutex;
    std::vector<int> m_readCounts;
};

// Records where the request object's failures went.
class ReportingState : public RecordingFrameState {
public:
    void ShowLinkMessage(const std::string& text) override { linkMessages.push_back(platform::GbkToUtf8(text)); }
    void ShowLinkError(const std::string& text) override { errors.push_back(platform::GbkToUtf8(text)); }
    std::vector<std::string> linkMessages;
    std::vector<std::string> errors;
};

class ModbusMasterTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        // Replaces the frame that LinkTest::SetUp has just registered, so that messages reach the
        // lists of this state.
        SetMainFrameState(&state);
        ASSERT_TRUE(server.Running());
        state.m_pLink = std::make_unique<CPlcLink>(&state);
        // The format must match the one given to modbus_new_rtu.
        ASSERT_TRUE(state.m_pLink->InitComm(server.DevicePath(), {19200, 8, platform::Parity::None, 1}, 1000,
                                            CPlcLink::kBufferSize, CPlcLink::kBufferSize));
        state.m_bConnected = 1;
    }
    void TearDown() override {
        // The link goes while its state is still the registered one; LinkTest::TearDown then
        // clears that pointer before the state is destroyed.
        state.m_pLink.reset();
        LinkTest::TearDown();
    }

    ModbusServer server;
    ReportingState state;
};

TEST_F(ModbusMasterTest, RegisterReadsSplitIntoWholeRequests) {
    for (int i = 0; i < 300; ++i) {
        server.Mapping()->tab_registers[0x338 + i] = static_cast<uint16_t>(0x100 + i);
    }
    CModbusMaster master(&state);
    std::vector<uint8_t> out;
    ASSERT_EQ(master.ReadHoldingRegisters(1, 0x4338, 300, out), 1);
    ASSERT_EQ(out.size(), 600u);
    // The last register, number 299, lies in bytes 598 and 599, high byte first.
    EXPECT_EQ(out[2 * 299] << 8 | out[2 * 299 + 1], 0x100 + 299);
    // Function 3 allows at most 125 registers a request, so 300 are read as 125 + 125 + 50.
    EXPECT_EQ(server.ReadCounts(), (std::vector<int>{125, 125, 50}));

    state.m_bJQXModel = 1;
    out.clear();
    ASSERT_EQ(master.ReadHoldingRegisters(1, 0x4338, 300, out), 1);
    EXPECT_EQ(out.size(), 600u);
    // The list still has the first three requests. Five more for the same 300 registers mean a
    // smaller limit with this flag set, between 60 and 74 registers.
    EXPECT_EQ(server.ReadCounts().size(), 3u + 5u);
    EXPECT_TRUE(state.linkMessages.empty());
}

TEST_F(ModbusMasterTest, CoilsAndSingleWrites) {
    // Coil 0x208 is the ninth of those read from 0x200, so it arrives as the lowest bit of the
    // second byte.
    server.Mapping()->tab_bits[0x200 + 8] = 1;
    CModbusMaster master(&state);
    std::vector<uint8_t> out;
    ASSERT_EQ(master.ReadCoils(1, 0x0200, 9, out), 1);
    EXPECT_EQ(out, (std::vector<uint8_t>{0x00, 0x01}));

    // A value other than 0 switches the coil on: the 5 goes out as FF 00, which the server's echo
    // shows in bytes 4 and 5.
    ASSERT_EQ(master.WriteSingleCoil(1, 0x0203, 5), 1);
    EXPECT_EQ(server.Mapping()->tab_bits[0x203], 1);
    EXPECT_EQ(master.LastReply()[4], 0xFF);
    EXPECT_EQ(master.LastReply()[5], 0x00);
    ASSERT_EQ(master.WriteSingleCoil(1, 0x0203, 0), 1);
    EXPECT_EQ(server.Mapping()->tab_bits[0x203], 0);

    ASSERT_EQ(master.WriteSingleRegister(1, 0x4400, 0xBEEF), 1);
    EXPECT_EQ(server.Mapping()->tab_registers[0x400], 0xBEEF);
    const uint16_t words[] = {1, 2, 3};
    ASSERT_EQ(master.WriteMultipleRegisters(1, 0x4500, 3, words), 1);
    EXPECT_EQ(server.Mapping()->tab_registers[0x502], 3);
    EXPECT_TRUE(state.errors.empty());
}

TEST_F(ModbusMasterTest, RefusalsAndSilenceShowOneTextEach) {
    CModbusMaster master(&state);
    std::vector<uint8_t> out;
    // Outside the server's map: an exception, which RTU counts as a bad reply.
    EXPECT_EQ(master.ReadHoldingRegisters(1, 0x7000, 2, out), 0);
    // The server's registers end at 0x67FF, so 0x7000 is refused.
    ASSERT_EQ(state.linkMessages.size(), 1u);
    EXPECT_EQ(state.linkMessages[0], Text(kStrModbusCrcError));
    // Another station: nobody answers.
    EXPECT_EQ(master.WriteSingleRegister(7, 0x4400, 1), 0);
    // The failed write reports to errors, while the failed read above reported to linkMessages.
    EXPECT_EQ(state.errors, (std::vector<std::string>{Text(kStrTimeout)}));
    // Nothing asked, nothing sent.
    EXPECT_EQ(master.ReadCoils(1, 0x0200, 0, out), 1);
    // A count of 0 succeeds without an exchange, so the null pointer is not read.
    EXPECT_EQ(master.WriteMultipleRegisters(1, 0x4500, 0, nullptr), 1);
}

TEST_F(ModbusMasterTest, ALinkNotOpenAtConstructionSendsNothing) {
    state.m_pLink->Close();
    CModbusMaster master(&state);
    // The request object takes its link when it is constructed and has none if the port is closed
    // then. Its calls return 0 without showing a text.
    EXPECT_EQ(master.Link(), nullptr);
    std::vector<uint8_t> out;
    EXPECT_EQ(master.ReadHoldingRegisters(1, 0x4338, 1, out), 0);
    EXPECT_EQ(master.WriteSingleCoil(1, 0x200, 1), 0);
    EXPECT_TRUE(state.linkMessages.empty());
    EXPECT_TRUE(state.errors.empty());
}

TEST_F(ModbusMasterTest, WrongFunctionGivesTheOperationsOwnText) {
    // The fake PLC on another link, answering with another function.
    state.m_pLink->Close();
    state.m_pLink = std::make_unique<CPlcLink>(&state, std::make_unique<RecordingSerialDevice>(record, &plc));
    ASSERT_TRUE(state.m_pLink->InitComm(plc.DevicePath(), plc.Format(), 300, 2048, 2048));
    // Constructed after InitComm, because a link that isn't open yet would not be taken.
    CModbusMaster master(&state);
    // The fault covers two exchanges, one for the read and one for the write below.
    plc.InjectFault(FakePlcFault::WrongFunction, 2);
    std::vector<uint8_t> out;
    EXPECT_EQ(master.ReadCoils(1, 0x0200, 8, out), 0);
    EXPECT_EQ(master.WriteSingleRegister(1, 0x4000, 1), 0);
    EXPECT_EQ(state.linkMessages, (std::vector<std::string>{Text(kStrReadCoilsFailed)}));
    EXPECT_EQ(state.errors, (std::vector<std::string>{Text(kStrWriteRegisterFailed)}));
}

} // namespace
