// The frames on the wire, the CRC and the ASCII form, the password packing
// and the unlock rules: what the PLC checks byte for byte.

#include "link/ModbusCrc.h"
#include "link/PlcFrames.h"
#include "link/PlcLink.h"
#include "link/PlcPassword.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes int so that the tests can list plain hex literals; a value above 255 would keep its low
// byte only.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> bytes;
    for (const int v : values) {
        bytes.push_back(static_cast<uint8_t>(v));
    }
    return bytes;
}

TEST(Crc, MatchesTheModbusCheckValues) {
    const std::string check = "123456789";
    // 0x4B37 is the well-known check value of CRC-16/MODBUS over these nine digits.
    EXPECT_EQ(ComputeModbusCrc16(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0x4B37);
    const uint8_t probe[] = {0x01, 0x3A};
    EXPECT_EQ(ComputeModbusCrc16(probe, 2), 0x3380);
    // The CRC goes out low byte first, so 0x3380 from the line above ends the frame as 80 33.
    EXPECT_EQ(BuildModemCheckFrame(), Bytes({0x01, 0x3A, 0x80, 0x33}));
    // With no bytes to process, the CRC stays at its start value.
    EXPECT_EQ(ComputeModbusCrc16(probe, 0), 0xFFFF);
}

// Compares whole frames where the table lists their bytes. A case with an empty list, such as
// "session end", is checked for its length and closing CRC only.
TEST(Frames, StationOneFramesAreTheProtocolsBytes) {
    const uint8_t words[2] = {0x00, 0x00};
    struct Case {
        const char* name;
        PlcFrame frame;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {"model read", BuildReadRegistersFrame(1, kRegModel, 1), Bytes({0x01, 0x03, 0x62, 0x79, 0x00, 0x01, 0x4A, 0x6B})},
        {"version read", BuildReadRegistersFrame(1, kRegVersion, 1),
         Bytes({0x01, 0x03, 0x62, 0x7A, 0x00, 0x01, 0xBA, 0x6B})},
        {"slave id", BuildSlaveIdFrame(), Bytes({0x01, 0x11, 0xC0, 0x2C})},
        {"echo", BuildDiagnosticsFrame(1), Bytes({0x01, 0x08, 0x00, 0x00, 0xA5, 0x37, 0xDA, 0x8D})},
        {"stop", BuildRunStopFrame(1, 'S', 'T'), Bytes({0x01, 0x6C, 0xFF, 0x00, 0x53, 0x54, 0x9C, 0xD8})},
        {"run", BuildRunStopFrame(1, 'R', 'U'), Bytes({0x01, 0x6C, 0xFF, 0x00, 0x52, 0x55, 0x5C, 0x88})},
        {"state", BuildRunStateQueryFrame(1), Bytes({0x01, 0x6C, 0xFF, 0x02, 0x00, 0x00, 0x00, 0x17})},
        {"password state", BuildReadSystemFrame(1, kWordPasswordState, 1),
         Bytes({0x01, 0x6B, 0xF0, 0xEA, 0x00, 0x01, 0xF7, 0x37})},
        {"unlock", BuildPasswordFrame(1, "12345678", kPasswordUnlock),
         Bytes({0x01, 0x6C, 0x50, 0x53, 0x00, 0x04, 0x12, 0x34, 0x56, 0x78, 0x30, 0x0D})},
        {"modem release", BuildModemReleaseFrame(), Bytes({0x01, 0x3B, 0x41, 0xF3})},
        {"C200 write", BuildWriteRegistersFrame(1, 0x42C8, Bytes({0x23, 0x45, 0x00, 0x01}).data(), 4),
         Bytes({0x01, 0x10, 0x42, 0xC8, 0x00, 0x02, 0x04, 0x23, 0x45, 0x00, 0x01, 0x0D, 0x6B})},
        {"session end", BuildSessionEndFrame(1, 0xFF00), {}},
        {"one word 106", BuildWriteBlockFrame(1, kWordBlockCount, words, 1), {}},
    };
    for (const Case& c : cases) {
        if (!c.expected.empty()) {
            EXPECT_EQ(c.frame, c.expected) << c.name;
        }
        // Every frame ends with its own CRC, low byte first.
        ASSERT_GE(c.frame.size(), 4u) << c.name;
        // The size check before this keeps size() - 2 from wrapping round on an empty frame. The
        // CRC covers all bytes but its own two.
        const uint16_t crc = ComputeModbusCrc16(c.frame.data(), c.frame.size() - 2);
        EXPECT_EQ(c.frame[c.frame.size() - 2], crc & 0xFF) << c.name;
        EXPECT_EQ(c.frame[c.frame.size() - 1], crc >> 8) << c.name;
    }
}

// Each value travels as its decimal digits, one per nibble: 58 becomes 0x58, and of the year 2024
// only 24 is sent, as 0x24.
TEST(Frames, ClockFrameCarriesBcdValues) {
    const PlcFrame frame = BuildClockFrame(1, {58, 59, 23, 31, 12, 2024, 2});
    ASSERT_EQ(frame.size(), 14u);
    EXPECT_EQ(std::vector<uint8_t>(frame.begin() + 4, frame.begin() + 10), Bytes({0x58, 0x59, 0x23, 0x31, 0x12, 0x24}));
    EXPECT_EQ(frame[10], 2);
    // A date out of range gives an empty frame and not a wrong one: the year 2100 here, the month
    // 13 in the next line.
    EXPECT_TRUE(BuildClockFrame(1, {0, 0, 0, 1, 1, 2100, 0}).empty());
    EXPECT_TRUE(BuildClockFrame(1, {0, 0, 0, 1, 13, 2024, 0}).empty());
}

TEST(Frames, SizesStayWithinOneCrc) {
    // Holds 124 words, the largest count that BuildWriteProgramFrame accepts below. The 125-word
    // call must be refused before its data is read, or it would run past the end.
    std::vector<uint8_t> data(2 * 124, 0x11);
    // 120 words of function 101: 249 bytes, the CRC over 247.
    const PlcFrame block = BuildWriteProgramFrame(1, kWordProgramMemory, data.data(), 120);
    EXPECT_EQ(block.size(), 249u);
    EXPECT_EQ(block[6], 240);
    // 7 bytes of header, 248 of data and 2 of CRC make 257. One word more would make 259.
    EXPECT_EQ(BuildWriteProgramFrame(1, kWordProgramMemory, data.data(), 124).size(), 257u);
    EXPECT_TRUE(BuildWriteProgramFrame(1, kWordProgramMemory, data.data(), 125).empty());
    // This header is two bytes longer than the program frame's, so the same 257 bytes are reached
    // one word earlier: 9 + 246 + 2.
    EXPECT_EQ(BuildWriteDocumentFrame(1, kWordProgramMemory, 2, data.data(), 123).size(), 257u);
    EXPECT_TRUE(BuildWriteDocumentFrame(1, kWordProgramMemory, 2, data.data(), 124).empty());
    // 9 coils: 2 data bytes; 48 bytes of registers: 24 registers.
    const PlcFrame coils = BuildWriteBitsFrame(1, 0x0200, 9, data.data());
    EXPECT_EQ(coils[6], 2);
    // 7 bytes of header, the 2 data bytes and the CRC.
    EXPECT_EQ(coils.size(), 11u);
    const PlcFrame registers = BuildWriteRegistersFrame(1, 0x4338, data.data(), 48);
    // The length is passed in bytes, but the frame carries both numbers: the register count in
    // bytes 4 and 5, the byte count in byte 6.
    EXPECT_EQ(registers[5], 24);
    EXPECT_EQ(registers[6], 48);
    // Three bytes are no whole number of registers, so no frame is built.
    EXPECT_TRUE(BuildWriteRegistersFrame(1, 0x4338, data.data(), 3).empty());
}

TEST(Ascii, EncodesWithLeadingZerosAndLrc) {
    const uint8_t bytes[] = {0x01, 0x03, 0x62, 0x7A, 0x00, 0x01};
    // The LRC is the two's complement of the byte sum: 01 + 03 + 62 + 7A + 00 + 01 = E1, and 100 -
    // E1 = 1F, all in hex.
    EXPECT_EQ(CPlcLink::EncodeAsciiFrame(bytes, sizeof bytes), ":0103627A00011F\r\n");
    const uint8_t small[] = {0x0A};
    EXPECT_EQ(CPlcLink::EncodeAsciiFrame(small, 1).substr(0, 3), ":0A");
    // The sum of nothing is 0, and its complement must wrap to "00" and not give a third digit.
    const std::array<char, 2> none = CPlcLink::ComputeLrc(0, "");
    EXPECT_EQ(std::string(none.begin(), none.end()), "00");
}

TEST(Ascii, DecodeGivesAnRtuReplyWithAFreshCrc) {
    uint8_t out[16] = {};
    // The five bytes 01 03 02 00 05 stay, the LRC F5 is dropped and two CRC bytes are added, which
    // makes 7. A buffer of 6 is therefore too small further down.
    ASSERT_EQ(CPlcLink::DecodeAsciiFrame(":0103020005F5\r\n", out, sizeof out), 7u);
    EXPECT_EQ(out[2], 2);
    EXPECT_EQ(out[4], 5);
    EXPECT_TRUE(CPlcLink::CheckRtuReply(out, 7));
    // Too small a buffer, no frame, digits not in pairs: nothing.
    EXPECT_EQ(CPlcLink::DecodeAsciiFrame(":0103020005F5\r\n", out, 6), 0u);
    EXPECT_EQ(CPlcLink::DecodeAsciiFrame("0103020005F5\r\n", out, sizeof out), 0u);
    EXPECT_EQ(CPlcLink::DecodeAsciiFrame(":0103020005F\r\n", out, sizeof out), 0u);
}

TEST(Ascii, ReplyCheckWantsDigitsLrcAndLineEnd) {
    const auto check = [](const std::string& text) {
        return CPlcLink::CheckAsciiReply(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    };
    EXPECT_TRUE(check(":0103020005F5\r\n"));
    // Lower-case digits count as well, here in the LRC.
    EXPECT_TRUE(check(":0103020005f5\r\n"));
    EXPECT_FALSE(check(":0103020005F6\r\n"));  // wrong LRC
    EXPECT_FALSE(check(":0103020005F5\r"));    // no LF
    EXPECT_FALSE(check(":01030G0005F5\r\n"));  // not hexadecimal
    EXPECT_FALSE(check("0103020005F5\r\n"));
}

TEST(Ascii, GatheredChunksReadAsOneReply) {
    std::string gathered;
    ASSERT_TRUE(CPlcLink::AppendAsciiChunk(gathered, ":010302000AF0\r\n"));
    ASSERT_TRUE(CPlcLink::AppendAsciiChunk(gathered, ":010302000BEF\r\n"));
    // The byte counts are added, 2 + 2 = 4, and the data joined behind one header: 000A, then
    // 000B.
    EXPECT_EQ(gathered.substr(0, 15), ":010304000A000B");
    uint8_t out[16];
    // 3 bytes of header, 4 of data and 2 of CRC.
    ASSERT_EQ(CPlcLink::DecodeAsciiFrame(gathered, out, sizeof out), 9u);
    EXPECT_EQ(out[2], 4);

    // A chunk of an odd number of data digits, or one that takes the reply
    // past 255 bytes, is refused and changes nothing.
    const std::string before = gathered;
    EXPECT_FALSE(CPlcLink::AppendAsciiChunk(gathered, ":0103020000BEF\r\n"));
    EXPECT_EQ(gathered, before);
    // This chunk announces 0xFE = 254 data bytes; with the 4 already gathered that is 258, more
    // than the one count byte can say.
    const std::string big = ":0103FE" + std::string(2 * 254, '0') + "00\r\n";
    EXPECT_FALSE(CPlcLink::AppendAsciiChunk(gathered, big));
    EXPECT_EQ(gathered, before);
}

TEST(Rtu, ReplyCheckRefusesExceptions) {
    std::vector<uint8_t> reply = {0x01, 0x83, 0x02};
    // 0x83 is function 3 with the exception bit 0x80 set. The CRC is made valid so that the
    // exception alone is the reason for the refusal.
    AppendCrc(reply);
    EXPECT_FALSE(CPlcLink::CheckRtuReply(reply.data(), reply.size()));
    EXPECT_TRUE(CPlcLink::IsExceptionReply(reply.data(), reply.size()));
    reply[1] = 0x03;
    EXPECT_FALSE(CPlcLink::IsExceptionReply(reply.data(), reply.size()));
}

TEST(Password, PacksTheWayThePlcStoresIt) {
    struct Case {
        const char* text;
        uint8_t first;
    };
    // The digit A is the special case. These values fit a rule where it adds 0x10 as the high
    // digit and 0x11 as the low one, so "AA" gives 0x10 + 0x11 = 0x21. "12" and "BF" pack as plain
    // hex.
    const Case cases[] = {{"A0000000", 0x10}, {"0A000000", 0x11}, {"AA000000", 0x21}, {"aa000000", 0x21},
                          {"12345678", 0x12}, {"BF000000", 0xBF}, {"00001a2b", 0x00}};
    for (const Case& c : cases) {
        const auto packed = PackPasswordDigits(c.text);
        // Stops here on an empty result, since the next line dereferences it.
        ASSERT_TRUE(packed) << c.text;
        EXPECT_EQ((*packed)[0], c.first) << c.text;
    }
    // The third byte comes from "1a": 0x10 for the 1 and 0x11 for the a.
    EXPECT_EQ((*PackPasswordDigits("00001a2b"))[2], 0x21);
    // Only 8 hexadecimal digits are a password.
    for (const char* bad : {"1234567", "123456789", "1234567G", "", "12 45678"}) {
        EXPECT_FALSE(PackPasswordDigits(bad)) << bad;
        // A refused password must give an empty frame, so that no unlock request is built from it.
        EXPECT_TRUE(BuildPasswordFrame(1, bad, kPasswordUnlock).empty()) << bad;
    }
}

TEST(Password, UnlockRulesOverTheStates) {
    struct Case {
        int32_t state;
        bool any;       // rule any level, not unlocked
        bool anyAfter;  // rule any level, unlocked
        bool level1;
        bool levels13;
    };
    // The low byte is the level, and levels 1 to 3 are the ones that ask for a password. With
    // 0x400 added, one unlock is enough under AnyLevel; without it the password is needed even
    // after the unlock. Compare 1 with 0x401 in the anyAfter column.
    const Case cases[] = {
        {0, false, false, false, false},     {1, true, true, true, true},
        {2, true, true, false, false},       {3, true, true, false, true},
        {0x401, true, false, true, true},    {0x402, true, false, false, false},
        {0x403, true, false, false, true},   {0x404, false, false, false, false},
        {5, false, false, false, false},     {0x400, false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NeedsPlcPassword(c.state, UnlockRule::AnyLevel, false), c.any) << c.state;
        EXPECT_EQ(NeedsPlcPassword(c.state, UnlockRule::AnyLevel, true), c.anyAfter) << c.state;
        EXPECT_EQ(NeedsPlcPassword(c.state, UnlockRule::Level1, false), c.level1) << c.state;
        EXPECT_EQ(NeedsPlcPassword(c.state, UnlockRule::Levels1And3, false), c.levels13) << c.state;
        // The shift picks the states with 0x400: 0x401 >> 8 is 4. For the plain states 0 to 5 the
        // second operand is false, so this line checks nothing about them.
        EXPECT_FALSE(NeedsPlcPassword(c.state, UnlockRule::Level1, true) && (c.state >> 8) == 4) << c.state;
    }
    EXPECT_TRUE(IsProtectedState(0x402));
    EXPECT_FALSE(IsProtectedState(0x404));
    EXPECT_FALSE(IsProtectedState(5));
}

} // namespace
