// The memory dump into "Mem.map" against the fake PLC: the layout of its
// parts, and the counts that would take it past its buffer.

#include "TransferFixture.h"

#include "platform/Paths.h"
#include "tests/support/TestHome.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

const CTestHome g_home("vantor-link-dump");

class MemoryDumpTest : public TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        ASSERT_TRUE(g_home.IsValid());
        plc.SetVersion(20);
        CQY700Doc& doc = NewDocument();
        doc.m_nProgramCapacity = 8000;
        ConnectDirectly();
        std::remove(Path().c_str());
    }
    static std::string Path() { return platform::UserSubfolder("temp") + "Mem.map"; }
    static std::vector<uint8_t> Dump() {
        std::ifstream file(Path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    static uint16_t WordAt(const std::vector<uint8_t>& bytes, std::size_t at) {
        return static_cast<uint16_t>(bytes.at(at) << 8 | bytes.at(at + 1));
    }
    void SetDescriptor(std::size_t block, uint8_t flags, uint16_t steps) {
        const auto at = static_cast<uint16_t>(kWordBlockHeaders + 16 * block);
        plc.SetWord(at, static_cast<uint16_t>(flags << 8 | steps >> 8));
        plc.SetWord(static_cast<uint16_t>(at + 1), static_cast<uint16_t>((steps & 0xFF) << 8));
    }
};

TEST_F(MemoryDumpTest, PartsLieWhereTheLayoutSays) {
    plc.SetWord(kWordBlockCount, 2);
    SetDescriptor(0, 0x81, 100);
    SetDescriptor(1, 0x4F | 0x10, 50);  // a password and type bits 1
    for (uint16_t k = 0; k < 150; ++k) {
        plc.SetWord(static_cast<uint16_t>(kWordProgramMemory + k), static_cast<uint16_t>(0x1000 + k));
    }
    plc.SetWord(kWordCommentCount, 2);
    plc.SetWord(kWordCommentCapacity, 100);
    plc.SetWord(kWordDeviceBlockCount, 1);
    plc.SetWord(kWordDeviceBlocks, 0x0600);  // kind 6 (D), first 0
    plc.SetWord(kWordDeviceBlocks + 1, 0x0A00);  // ..10, last 0x0000 | ...
    frame.OnDumpPlcMemory();
    EXPECT_EQ(script.messages, (std::vector<std::string>{"OK"}));
    const std::vector<uint8_t> dump = Dump();
    ASSERT_EQ(dump.size(), 10300u + 4 + 40 + 2 + 5);
    EXPECT_EQ(WordAt(dump, 0), 20);                                   // version
    EXPECT_EQ(WordAt(dump, 2), static_cast<uint16_t>(frame.m_nModelCode));  // model
    EXPECT_EQ(WordAt(dump, 140), 2);                                  // header
    // 8-byte records: steps, password marker, flag bits, no password.
    EXPECT_EQ(std::vector<uint8_t>(dump.begin() + 142, dump.begin() + 158),
              (std::vector<uint8_t>{0, 100, 0, 1, 0, 0, 0, 0, 0, 50, 1, 1, 0, 0, 0, 0}));
    EXPECT_TRUE(std::all_of(dump.begin() + 158, dump.begin() + 10000, [](uint8_t b) { return b == 0; }));
    // The code of both blocks without a gap, the session byte taken off.
    EXPECT_EQ(WordAt(dump, 10000), 0x1000);
    EXPECT_EQ(WordAt(dump, 10198), 0x1000 + 99);
    EXPECT_EQ(WordAt(dump, 10200), 0x1000 + 100);
    EXPECT_EQ(WordAt(dump, 10298), 0x1000 + 149);
    EXPECT_EQ(WordAt(dump, 10300), 2);    // comments
    EXPECT_EQ(WordAt(dump, 10302), 100);  // their capacity
    EXPECT_EQ(WordAt(dump, 10344), 1);    // device blocks
    EXPECT_EQ(dump[10346], 6);
    // The project is untouched.
    EXPECT_TRUE(frame.m_pDoc->m_programs.empty());
}

TEST_F(MemoryDumpTest, CountsOutOfRangeGoOnWithWhatFits) {
    // No programs: zeros up to the code's place.
    plc.SetWord(kWordBlockCount, 0);
    plc.SetWord(kWordDeviceBlockCount, 7);
    frame.OnDumpPlcMemory();
    std::vector<uint8_t> dump = Dump();
    ASSERT_EQ(dump.size(), 10000u + 4 + 2);
    EXPECT_EQ(WordAt(dump, 140), 0);
    EXPECT_TRUE(std::all_of(dump.begin() + 142, dump.begin() + 10000, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(WordAt(dump, 10004), 7);  // recorded, but no descriptor read
    EXPECT_TRUE(Requests(kFnReadSystem).size() > 0);
    for (const std::vector<uint8_t>& request : Requests(kFnReadSystem)) {
        EXPECT_FALSE(request[2] == 0xF0 && request[3] >= 0x90 && request[3] < 0xB0);
    }

    // A header of 12 says 61502 and dumps one block.
    plc.SetWord(kWordBlockCount, 12);
    plc.SetWord(kWordDeviceBlockCount, 0);
    SetDescriptor(0, 0x01, 3);
    script.messages.clear();
    frame.OnDumpPlcMemory();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(61502), "OK"}));
    dump = Dump();
    EXPECT_EQ(dump.size(), 10006u + 4 + 2);
    EXPECT_EQ(WordAt(dump, 142), 3);

    // A comment count whose comments would pass the buffer is refused.
    plc.SetWord(kWordBlockCount, 0);
    plc.SetWord(kWordCommentCount, 0xFFFE);
    script.messages.clear();
    frame.OnDumpPlcMemory();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(61539), "OK"}));
    EXPECT_EQ(Dump().size(), 10000u + 4 + 2);
}

TEST_F(MemoryDumpTest, ASilentPlcWritesNoFile) {
    plc.InjectFault(FakePlcFault::NoAnswer, 1, kFnReadRegisters);
    frame.OnDumpPlcMemory();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(61459)}));
    EXPECT_TRUE(Dump().empty());
}

} // namespace
