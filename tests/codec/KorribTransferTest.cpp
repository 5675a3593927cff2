// Korrib's transfer exports as another host calls them: libkorrib.so loaded
// by name, its port record filled from a real serial port on a
// pseudo-terminal, the fake PLC on the far side.

#include "codec/PlcTransfer.h"
#include "codec/ModbusCrc.h"
#include "platform/KorribSerialPort.h"
#include "tests/codec/KorribLibrary.h"
#include "tests/support/FakePlc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace {

using korribtest::KorribLibrary;

constexpr uint8_t kWriteProgram = 0x65;
constexpr uint8_t kReadProgram = 0x66;
constexpr uint8_t kTransferStart = 0x67;
constexpr uint8_t kTransferEnd = 0x68;
constexpr uint8_t kWriteBlock = 0x6A;

class KorribTransferTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(korrib.Loaded()) << korrib.LastError();
        // The process id keeps test runs that go on at the same time out of each other's folder.
        m_folder = std::filesystem::temp_directory_path() / ("korrib-transfer-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string File(const std::string& name, const std::string& text) {
        const std::string path = (m_folder / name).string();
        // Binary mode keeps the line ends as given. The temporary stream closes at the end of the
        // statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string Path(const std::string& name) const { return (m_folder / name).string(); }
    static std::string Read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    std::vector<std::vector<uint8_t>> Requests(uint8_t function) const { return plc.Requests(function); }
    // The code words of a statement in the encoder's form.
    std::vector<uint16_t> Code(const char* statement) const {
        // The encoder writes four hex digits per word. A statement it refuses gives an empty
        // vector, so callers that use front() must pass a valid one.
        const KorribLibrary::Encoded encoded = korrib.Encode(statement);
        std::vector<uint16_t> words;
        for (std::size_t i = 0; i + 3 < encoded.words.size(); i += 4) {
            words.push_back(static_cast<uint16_t>(std::stoul(encoded.words.substr(i, 4), nullptr, 16)));
        }
        return words;
    }

    KorribLibrary korrib;
    FakePlc plc;
    platform::CSerial serial;
    // The port is built from serial and the fake PLC's device path, so both must be declared
    // before it.
    platform::CKorribSerialPort port{serial, plc.DevicePath(), 1000};
    std::filesystem::path m_folder;
};

TEST_F(KorribTransferTest, ACommentFileWritesTheHeadersAndNoProgram) {
    const std::string path = File("comments.txt", "// first\r\n// second\r\n\r\n");
    EXPECT_EQ(korrib.WriteProToPLC(path.c_str(), port.Record()), 1);
    // Two block writes and nothing else: with no code words, no transfer is started or ended.
    EXPECT_EQ(plc.Functions(), (std::vector<uint8_t>{kWriteBlock, kWriteBlock}));
    EXPECT_EQ(plc.Word(0xF080), 0x0100);
    EXPECT_EQ(plc.Word(0xF000), 0x8000);  // 0x80, no words
    EXPECT_EQ(plc.Word(0xF001), 0x006D);  // 0, 'm'
    EXPECT_TRUE(serial.IsOpen());          // set up at the library's format
}

TEST_F(KorribTransferTest, WordsGoInBlocksOfOneHundredTwentyAndReadBack) {
    // 121 words: 121 single-word statements.
    std::string text;
    // 60 rounds of two statements and the final "end" make 121 words, one more than a block holds.
    // The lower-case "y000" and "end" also need the line normalising.
    for (int i = 0; i < 60; ++i) {
        text += "LD X000\r\nOUT y000\r\n";
    }
    text += "end";
    const std::string path = File("program.txt", text);
    ASSERT_EQ(korrib.WriteProToPLC(path.c_str(), port.Record()), 1);
    const std::vector<std::vector<uint8_t>> blocks = Requests(kWriteProgram);
    ASSERT_EQ(blocks.size(), 2u);
    // Bytes 2 and 3 of a request hold the address, high byte first, and byte 5 the word count. The
    // second block starts 120 words on, at 0x8000 + 0x78 = 0x8078.
    EXPECT_EQ((blocks[0][2] << 8 | blocks[0][3]), 0x8000);
    EXPECT_EQ(blocks[0][5], 120);
    EXPECT_EQ((blocks[1][2] << 8 | blocks[1][3]), 0x8078);
    EXPECT_EQ(blocks[1][5], 1);
    const std::vector<std::vector<uint8_t>> ends = Requests(kTransferEnd);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ((ends[0][4] << 8 | ends[0][5]), 121);
    // The total 121 is 0x0079 and straddles two words: its high byte is the low half of 0xF000 and
    // its low byte the high half of 0xF001.
    EXPECT_EQ(plc.Word(0xF000) & 0xFF, 0);
    EXPECT_EQ(plc.Word(0xF001) >> 8, 121);
    // The PLC took the session byte off: it holds the plain code.
    EXPECT_EQ(plc.Word(0x8000), Code("LD,X000").front());
    EXPECT_EQ(plc.Word(0x8001), Code("OUT,Y000").front());
    const std::vector<uint8_t> start = Requests(kTransferStart).at(0);
    // The start request carries a random byte and a mask, and the session byte is the two combined
    // with AND. It must not be 0, or the XOR would send the program unchanged.
    const uint8_t session = start[5] & start[2];
    EXPECT_NE(session, 0);
    EXPECT_EQ(blocks[0][7] ^ session, Code("LD,X000").front() >> 8);

    // The read writes the first four words' statements.
    plc.ClearLog();
    const std::string out = Path("read.txt");
    ASSERT_EQ(korrib.ReadProFromPLC(out.c_str(), port.Record()), 1);
    EXPECT_EQ(Read(out), "LD X000\r\nOUT Y000\r\nLD X000\r\nOUT Y000\r\n");
    EXPECT_EQ(plc.Functions(), (std::vector<uint8_t>{kTransferStart, kReadProgram, kTransferEnd}));
    // The read ends with 0xFF in the byte where the write put the high half of its word count.
    EXPECT_EQ(Requests(kTransferEnd)[0][4], 0xFF);
}

TEST_F(KorribTransferTest, TheSessionByteMasksEveryProgramByte) {
    // Mask 0xFF and random 0x5A give the session byte 0x5A.
    std::deque<uint8_t> draws = {0xFF, 0x5A, 0x00};
    const korrib::TransferRandom random = [&] {
        const uint8_t value = draws.front();
        draws.pop_front();
        return value;
    };
    // ASC keeps the blank of its text "A B", a byte 0x20 of the code.
    const std::string path = File("asc.txt", "asc A B d0\r\n");
    // Calls the library's internal function, not the export, because this one accepts the source
    // of random bytes.
    ASSERT_EQ(korrib::WriteProgramFile(path.c_str(), static_cast<const KorribPort*>(port.Record()), random), 1);
    EXPECT_EQ(plc.SessionByte(), -1);
    const std::vector<std::vector<uint8_t>> blocks = Requests(kWriteProgram);
    ASSERT_EQ(blocks.size(), 1u);
    const std::vector<uint16_t> code = Code("ASC A B D0");
    ASSERT_EQ(blocks[0][5], code.size());
    for (std::size_t k = 0; k < code.size(); ++k) {
        // Data starts at byte 7 of the request, high byte of each word first.
        EXPECT_EQ(blocks[0][7 + 2 * k], (code[k] >> 8) ^ 0x5A);
        EXPECT_EQ(blocks[0][8 + 2 * k], (code[k] & 0xFF) ^ 0x5A);
        EXPECT_EQ(plc.Word(static_cast<uint16_t>(0x8000 + k)), code[k]);
    }
    int blanks = 0;
    for (std::size_t i = 0; i < 2 * code.size(); ++i) {
        const uint8_t plain = static_cast<uint8_t>(i % 2 == 0 ? code[i / 2] >> 8 : code[i / 2]);
        if (plain == 0x20) {
            // 0x20 ^ 0x5A = 0x7A. A blank inside the code is masked like any other byte.
            EXPECT_EQ(blocks[0][7 + i], 0x7A);
            ++blanks;
        }
    }
    // Guards the loop above, which would check nothing if the code held no 0x20.
    EXPECT_GT(blanks, 0);
}

TEST_F(KorribTransferTest, LinesAreNormalisedForTheEncoder) {
    // The comment is cut, letters become capitals, and each run of blanks or tabs between tokens
    // becomes one comma.
    EXPECT_EQ(korrib::NormalizeTransferLine("  ld   x0\t// start"), "LD,X0");
    EXPECT_EQ(korrib::NormalizeTransferLine("mov k5  d0"), "MOV,K5,D0");
    // ASC keeps blanks as separators and the case of its text, because both belong to the operand;
    // the destination is still capitalised.
    EXPECT_EQ(korrib::NormalizeTransferLine("asc  ab cd d0 "), "ASC ab cd D0");
    EXPECT_EQ(korrib::NormalizeTransferLine("// only"), std::nullopt);
    EXPECT_EQ(korrib::NormalizeTransferLine(""), std::nullopt);
    // A lone tab gives an empty text, not nullopt. The difference matters: nullopt lines are
    // skipped, while an empty text makes the write return kTransferEmptyLine.
    EXPECT_EQ(korrib::NormalizeTransferLine("\t"), "");
}

TEST_F(KorribTransferTest, FilesThatCannotBeWrittenSendNothing) {
    struct Case {
        std::string name;
        std::string text;
        int result;
    };
    std::string longCode;
    // The line is 16 characters, so the loop stops at 3750 of them. At nine words each, as in the
    // decoder's DMOV rows, that is 67,500 bytes of code from a text shorter than that of huge.txt.
    while (longCode.size() < 60000) {
        longCode += "DMOV K99999 D0\r\n";  // more than 32768 bytes of code
    }
    // The binary row passes its length, 15, because the text contains a NUL that would otherwise
    // end it.
    const Case cases[] = {
        {"tab.txt", "LD X000\r\n\t\r\nOUT Y000\r\n", korrib::kTransferEmptyLine},
        {"long.txt", "LD X000\r\n" + std::string(150, 'X') + "\r\n", 0},
        {"bad.txt", "LD X000\r\nFOO X0\r\n", 0},
        {"binary.txt", std::string("LD X000\r\n\x01\x02\x00\xff\r\n", 15), 0},
        {"huge.txt", std::string(70000, ' '), 0},
        {"image.txt", longCode, 0},
    };
    for (const Case& c : cases) {
        const std::string path = File(c.name, c.text);
        EXPECT_EQ(korrib.WriteProToPLC(path.c_str(), port.Record()), c.result) << c.name;
    }
    EXPECT_EQ(korrib.WriteProToPLC(Path("missing.txt").c_str(), port.Record()), 0);
    // The whole file is converted before the port is touched, so a fault in a late line cannot
    // leave half a program in the PLC.
    EXPECT_TRUE(plc.Log().empty());
    EXPECT_FALSE(serial.IsOpen());
    // The read opens its file first.
    EXPECT_EQ(korrib.ReadProFromPLC(m_folder.string().c_str(), port.Record()), 0);
    EXPECT_TRUE(plc.Log().empty());
}

TEST_F(KorribTransferTest, AWrongWordCountEndsTheWriteWithoutAnEnd) {
    const std::string path = File("program.txt", "LD X000\r\nOUT Y000\r\n");
    // The write-program reply names 1 word instead of 2; its CRC is right.
    std::vector<uint8_t> reply = {1, kWriteProgram, 0x80, 0x00, 0, 1};
    const uint16_t crc = ComputeModbusCrc16(reply.data(), reply.size());
    // The CRC goes low byte first.
    reply.push_back(static_cast<uint8_t>(crc));
    reply.push_back(static_cast<uint8_t>(crc >> 8));
    plc.InjectRawReply(reply, kWriteProgram);
    EXPECT_EQ(korrib.WriteProToPLC(path.c_str(), port.Record()), 0);
    // The end request would confirm the program, so it must not follow a block whose reply
    // disagrees with the count sent.
    EXPECT_TRUE(Requests(kTransferEnd).empty());
    // A silent PLC fails within the port's time-out.
    plc.InjectFault(FakePlcFault::NoAnswer, 1, kTransferStart);
    EXPECT_EQ(korrib.WriteProToPLC(path.c_str(), port.Record()), 0);
}

} // namespace
