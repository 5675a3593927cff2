// A PLC that answers every request well formed but with odd contents: all
// fields at 0 or 0xFF, words of 0x80xx, counts past what the model holds.
// Every exchange ends within its time-outs with a result or its message,
// and the session start never waits for a byte that cannot come.

#include "TransferFixture.h"

#include "link/LinkTexts.h"
#include "link/RtcDialog.h"
#include "monitor/MonitorSession.h"
#include "tests/support/TestHome.h"

#include <chrono>
#include <functional>

namespace {

const CTestHome g_home("vantor-link-odd");

using Clock = std::chrono::steady_clock;

class OddRepliesTest : public TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        ASSERT_TRUE(g_home.IsValid());
    }
    // A project of one program on the frame, connected.
    CQY700Doc& Project(bool jqx = false) {
        CQY700Doc& doc = NewDocument(jqx);
        ConnectDirectly();
        AddProgram(doc, "kept", IlUnit({"LD X000", "OUT Y000", "END"}));
        doc.SelectProgram(0);
        return doc;
    }
    void SetDescriptor(std::size_t block, uint8_t flags, uint16_t steps) {
        const auto at = static_cast<uint16_t>(kWordBlockHeaders + 16 * block);
        plc.SetWord(at, static_cast<uint16_t>(flags << 8 | steps >> 8));
        plc.SetWord(static_cast<uint16_t>(at + 1), static_cast<uint16_t>((steps & 0xFF) << 8));
    }
};

TEST_F(OddRepliesTest, EveryReadEndsWhateverThePlcHolds) {
    struct Memory {
        const char* name;
        std::function<void()> set;
    };
    const Memory memories[] = {
        {"all 0", [this] { plc.FillMemory(0x0000); }},
        {"all 0xFFFF", [this] { plc.FillMemory(0xFFFF); }},
        {"all 0x80FF", [this] { plc.FillMemory(0x80FF); }},
        {"all 0x8001", [this] { plc.FillMemory(0x8001); }},
        {"counts past the capacity",
         [this] {
             plc.FillMemory(0x0000);
             plc.SetVersion(20);
             plc.SetWord(kWordBlockCount, 8);
             for (std::size_t block = 0; block < 8; ++block) {
                 SetDescriptor(block, 0x01, 0xFFFF);
             }
             plc.SetWord(kWordCommentCount, 0xFFFF);
             plc.SetWord(kWordCommentCapacity, 0xFFFF);
             plc.SetWord(kWordModules, 0xFFFF);
             plc.SetWord(kWordDeviceBlockCount, 4);
             plc.SetWord(kWordDeviceBlocks, 0x0000);
             plc.SetWord(kWordDeviceBlocks + 1, 0x00FF);
             plc.SetWord(kWordDeviceBlocks + 2, 0xFF00);
         }},
    };
    struct Exchange {
        const char* name;
        std::function<int32_t(CQY700Doc&)> run;  // 1, 0, or -1 for a command without a result
    };
    const Exchange exchanges[] = {
        {"program read", [](CQY700Doc& doc) { return doc.ReadProgramFromPlc(); }},
        {"compare",
         [](CQY700Doc& doc) {
             IlLines lines;
             int32_t flag = 0;
             return doc.CompareProgramWithPlc(lines, flag);
         }},
        {"comments", [](CQY700Doc& doc) { return doc.ReadPlcComments(); }},
        {"parameters", [](CQY700Doc& doc) { return doc.ReadParametersFromPlc(); }},
        {"device memory", [](CQY700Doc& doc) { return doc.ReadDeviceMemoryFromPlc(); }},
        {"documents", [](CQY700Doc& doc) { return doc.ReadDocumentFromPlc(); }},
        {"memory dump",
         [this](CQY700Doc&) {
             frame.OnDumpPlcMemory();
             return -1;
         }},
        {"clock",
         [this](CQY700Doc&) {
             CRtcDlg clock(frame);
             return clock.ReadClock() ? 1 : 0;
         }},
        {"monitor start", [this](CQY700Doc&) { return CheckMonitorStart(frame); }},
    };
    for (const Memory& memory : memories) {
        for (const Exchange& exchange : exchanges) {
            SCOPED_TRACE(std::string(memory.name) + ", " + exchange.name);
            CQY700Doc& doc = Project();
            memory.set();
            script.messages.clear();
            const Clock::time_point start = Clock::now();
            const int32_t result = exchange.run(doc);
            EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
            if (result == 0) {
                // A refused read says why and keeps the project's programs.
                EXPECT_TRUE(!doc.m_strLinkStatus.empty() || !script.messages.empty());
                ASSERT_EQ(doc.m_programs.size(), 1u);
                EXPECT_EQ(doc.m_programs[0].strName, "kept");
            }
            frame.m_pLink.reset();
        }
    }
}

// The PLC's level word gives the session start a mask; whatever the random
// generator draws, the session byte shares a bit with it, and on the JQX
// line a read's byte keeps its top bit clear.
TEST_F(OddRepliesTest, TheSessionByteMeetsItsMaskWhateverIsDrawn) {
    struct Case {
        uint16_t level;
        bool jqx;
        uint8_t drawn;
    };
    const Case cases[] = {
        {0x0000, false, 0x00}, {0x0100, false, 0xFE}, {0x8000, false, 0x00},
        {0xC000, true, 0x80},  {0x0700, true, 0xF8},  {0xFFFF, true, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Project(c.jqx);
        CQY700Doc& doc = *docs.back();
        plc.SetWord(kWordPasswordLevel, c.level);
        plc.SetWord(kWordBlockCount, 0);
        m_nRandom = c.drawn;
        plc.ClearLog();
        ASSERT_EQ(doc.ReadProgramFromPlc(), 1) << Utf8(doc.m_strLinkStatus);
        const std::vector<std::vector<uint8_t>> starts = Requests(kFnSessionStart);
        ASSERT_EQ(starts.size(), 1u);
        const uint8_t mask = starts[0][2];
        const uint8_t random = starts[0][3];
        EXPECT_NE(random & mask, 0);
        if (c.jqx) {
            EXPECT_EQ(random & 0x80, 0);
        }
        frame.m_pLink.reset();
    }
}

// A JQX PLC whose level word asks for the top bit, which a read must keep
// clear: no session can start, and the read, the compare and the dump end
// at once with the communication error instead of drawing forever.
TEST_F(OddRepliesTest, ASessionNoByteCanStartEndsTheExchangeWithItsText) {
    CQY700Doc& doc = Project(true);
    plc.SetWord(kWordPasswordLevel, 0x8012);
    plc.SetWord(kWordBlockCount, 1);
    SetDescriptor(0, 0x80, 2);
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(doc.ReadProgramFromPlc(), 0);
    EXPECT_EQ(Utf8(doc.m_strLinkStatus), Text(kStrLinkError));
    EXPECT_EQ(doc.m_programs.size(), 1u);
    IlLines lines;
    int32_t flag = 0;
    EXPECT_EQ(doc.CompareProgramWithPlc(lines, flag), 0);
    EXPECT_EQ(Utf8(doc.m_strLinkStatus), Text(kStrLinkError));
    frame.OnDumpPlcMemory();
    EXPECT_NE(std::find(script.messages.begin(), script.messages.end(), Text(kStrLinkError)), script.messages.end());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(Requests(kFnSessionStart).empty());
}

} // namespace
