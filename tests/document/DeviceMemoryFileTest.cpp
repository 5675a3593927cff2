// Device-memory text files: what the export writes and what the import
// makes of files written by it, by hand or by a spreadsheet, and of damaged
// ones.

#include "document/DeviceMemoryFile.h"

#include "document/DeviceMemory.h"
#include "tests/support/DeviceBlocks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>

namespace {

DeviceMemoryBlock Block(int32_t kind, int32_t first, std::vector<int32_t> values, int32_t width = 0,
                        int32_t format = 0) {
    return MakeDeviceBlock(kind, first, std::move(values), width, format);  // no name: the file gives it
}

// Both readings of a text, as the import makes them.
DeviceMemoryImport Import(const std::string& text, bool jqx = false) {
    // The first reading consumes its stream, so the second needs a fresh one over the same text,
    // header line included.
    std::istringstream first(text);
    const DeviceMemoryLayout layout = ReadDeviceMemoryLayout(first);
    std::istringstream second(text);
    return ReadDeviceMemoryText(second, layout, jqx);
}

using Entries = std::vector<int32_t>;

// Values are written in unsigned decimal whatever the header names: 65535 stays 65535 under HEX,
// and -1 becomes 4294967295. Width 0 gives 16, 1 gives 32 and -1 an empty field.
TEST(DeviceMemoryFile, ExportWritesTheStoredEntries) {
    EXPECT_EQ(DeviceMemoryText(Block(kDeviceData, 100, {5, 65535})), "HEX\t16\r\nD100\t5\r\nD101\t65535\r\n");
    EXPECT_EQ(DeviceMemoryText(Block(kDeviceCounter32, 200, {-1}, 1, 1)), "DEC\t32\r\nC200\t4294967295\r\n");
    EXPECT_EQ(DeviceMemoryText(Block(kDeviceRelay, 8, {1}, -1, 2)), "FLOAT\t\r\nM8\t1\r\n");
}

TEST(DeviceMemoryFile, WhatTheExportWritesReadsBack) {
    // Several blocks sit at limits: C199 is the last 16-bit counter, C200 the first 32-bit one.
    // The first block has width 1, yet its four entries take four lines, not two pairs.
    for (const DeviceMemoryBlock& block :
         {Block(kDeviceData, 100, {1, 2, 3, 65535}, 1, 2), Block(kDeviceTimer, 10, {100, 0}, 0, 1),
          Block(kDeviceCounter16, 198, {7, 8}), Block(kDeviceCounter32, 200, {-1, 70000}, 1, 0),
          Block(kDeviceStep, 4095, {1}, 0, 1)}) {
        const DeviceMemoryImport imported = Import(DeviceMemoryText(block));
        ASSERT_TRUE(imported.block) << DeviceMemoryText(block);
        EXPECT_EQ(imported.nBadLine, 0);
        EXPECT_EQ(*imported.block, block) << DeviceMemoryText(block);
    }
}

TEST(DeviceMemoryFile, SpreadsheetFilesWithoutHeader) {
    DeviceMemoryImport imported = Import("D100,1\r\nD101,2\r\n");
    ASSERT_TRUE(imported.block);
    EXPECT_EQ(*imported.block, Block(kDeviceData, 100, {1, 2}));

    for (const char* text : {"D100 0x1F\n", "d100\t1fh\n", " D100 , 31 \n"}) {
        imported = Import(text);
        ASSERT_TRUE(imported.block) << text;
        EXPECT_EQ(imported.block->values, Entries{31}) << text;
    }
    // Numbers going up by two hold pairs: low half first.
    imported = Import("D10\t65537\nD12\t-1\n");
    ASSERT_TRUE(imported.block);
    // 65537 is 0x10001, which gives 1 and 1, and -1 gives two halves of 0xFFFF. The pairs become
    // four 16-bit entries, D10 to D13.
    EXPECT_EQ(*imported.block, Block(kDeviceData, 10, {1, 1, 0xFFFF, 0xFFFF}));
    // A single line shows no step of two, so its value has to fit 16 bits, and -1 does not.
    EXPECT_EQ(Import("D100\t-1\n").nBadLine, 1);
    EXPECT_EQ(Import("M10\t1\nM11\t0\n").block->nKind, kDeviceRelay);
}

TEST(DeviceMemoryFile, TheHeaderIsExactlyAFormatName) {
    // Both lines are data, although the first value ends in the letters of a format name.
    DeviceMemoryImport imported = Import("D100\t0XDEC\nD101\t0X1\n");
    ASSERT_TRUE(imported.block);
    EXPECT_EQ(imported.block->values, (Entries{0xDEC, 1}));
    imported = Import("dec , 32\nD5\t1\n");
    ASSERT_TRUE(imported.block);
    EXPECT_EQ(imported.block->nFormat, 1);
    EXPECT_EQ(imported.block->nWidth, 1);
}

TEST(DeviceMemoryFile, RefusedLines) {
    struct Case { std::string text; bool jqx; int32_t badLine; int32_t entries; };
    // nBadLine counts from the first line after the header: T40 stands on the third line of its
    // file and is reported as 2. Entries read before the bad line are kept. A line without a
    // separator ends the data quietly after at least one entry, but is a bad line when it comes
    // first. 4294967296 is 2^32 and would wrap to 0 if cut to 32 bits. The binary text is built
    // with its length, 6, because it starts with a zero byte.
    for (const Case& c : {
             Case{"T5\t1\n", false, 1, 0},          // timers only in exported files
             Case{"HEX\t16\nT5\t1\n", false, 0, 1},
             Case{"HEX\t16\nT39\t1\nT40\t1\n", true, 2, 1},
             Case{"HEX\t16\nC199\t1\nC200\t1\n", false, 2, 1},
             Case{"HEX\t16\nC100\t1\n", true, 1, 0},
             Case{"HEX\t16\nC220\t4294967295\n", true, 0, 1},
             Case{"HEX\t16\nC0\t65536\n", false, 1, 0},
             Case{"M10\t2\n", false, 1, 0},
             Case{"X10\t1\n", false, 1, 0},
             Case{"D600\t1\n", true, 1, 0},
             Case{"D7999\t1\nD8000\t1\n", false, 2, 1},
             Case{"D7997\t1\nD7999\t1\n", false, 2, 2},  // the pair of D7999 would reach D8000
             Case{"D100\t1\nD101\t2\nD103\t3\n", false, 3, 2},
             Case{"D100\t1\nM101\t1\n", false, 2, 1},
             Case{"D100\t1\nD101\t2\nnoseparator\nD102\t3\n", false, 0, 2},
             Case{"noseparator\nD100\t1\n", false, 1, 0},
             Case{"D4294967296\t1\n", false, 1, 0},
             Case{"D100\t4294967296\n", false, 1, 0},
             Case{"D100\t\n", false, 1, 0},
             Case{"D\t1\n", false, 1, 0},
             Case{"", false, 1, 0},
             Case{"HEX\t16\r\n", false, 1, 0},
             Case{std::string("\0\x01\xff\xfe\n\x80", 6), false, 1, 0},
         }) {
        const DeviceMemoryImport imported = Import(c.text, c.jqx);
        EXPECT_EQ(imported.nBadLine, c.badLine) << c.text;
        EXPECT_EQ(imported.block ? imported.block->values.size() : 0u, static_cast<std::size_t>(c.entries)) << c.text;
    }
}

TEST(DeviceMemoryFile, ValueForms) {
    struct Case { const char* text; bool valid; uint32_t value; };
    // Negative numbers come back in two's complement, so -2147483648 gives 0x80000000 and one less
    // is refused. 04294967295 would fit by its value, but its eleven digits are refused.
    for (const Case c : {Case{"0X1F", true, 31}, Case{"1FH", true, 31}, Case{"0XFFFFFFFF", true, 0xFFFFFFFF},
                         Case{"0X1FFFFFFFF", false, 0}, Case{"FFFFFFFFH", true, 0xFFFFFFFF}, Case{"H", false, 0},
                         Case{"0X", false, 0}, Case{"4294967295", true, 0xFFFFFFFF}, Case{"+5", true, 5},
                         Case{"-1", true, 0xFFFFFFFF}, Case{"-2147483648", true, 0x80000000},
                         Case{"-2147483649", false, 0}, Case{"04294967295", false, 0}, Case{"1.5", false, 0},
                         Case{"", false, 0}}) {
        uint32_t value = 0;
        EXPECT_EQ(ParseImportValue(c.text, value), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(DeviceMemoryFile, LongLinesEndTheFile) {
    // Six characters and 65528 blanks make 65534. That length is accepted, and the carriage return
    // before the line feed does not count. One more blank ends the reading there, with the earlier
    // entries kept and no bad line reported.
    const std::string longest = "D101\t2" + std::string(65534 - 6, ' ');
    DeviceMemoryImport imported = Import("D100\t1\n" + longest + "\r\nD102\t3\n");
    ASSERT_TRUE(imported.block);
    EXPECT_EQ(imported.block->values, (Entries{1, 2, 3}));
    imported = Import("D100\t1\n" + longest + " \nD102\t3\n");
    ASSERT_TRUE(imported.block);
    EXPECT_EQ(imported.block->values, Entries{1});
    EXPECT_EQ(imported.nBadLine, 0);
    EXPECT_EQ(Import(std::string(100000, 'D') + "\nD1\t1\n").nBadLine, 1);
}

// An endless line, never held whole.
class EndlessText : public std::streambuf {
public:
    EndlessText() { setg(m_chunk, m_chunk, m_chunk + sizeof m_chunk); }

protected:
    int_type underflow() override {
        // The chunk set by the constructor is not counted, so up to 51200 refills follow it. The
        // limit stops a reader that searches for the line end, which would otherwise run for ever.
        m_given += sizeof m_chunk;
        if (m_given > kTotal) {
            return traits_type::eof();
        }
        // The same chunk is served again: D1, a tab and zero bytes. It holds no line feed, so the
        // whole stream is one line.
        setg(m_chunk, m_chunk, m_chunk + sizeof m_chunk);
        return traits_type::to_int_type(m_chunk[0]);
    }

private:
    static constexpr std::size_t kTotal = std::size_t{200} << 20;
    char m_chunk[4096] = {'D', '1', '\t'};
    std::size_t m_given = 0;
};

TEST(DeviceMemoryFile, AHugeLineIsNeverReadWhole) {
    EndlessText endless;
    std::istream in(&endless);
    const DeviceMemoryLayout layout = ReadDeviceMemoryLayout(in);
    EXPECT_FALSE(layout.bHeader);
    EndlessText again;
    std::istream second(&again);
    const DeviceMemoryImport imported = ReadDeviceMemoryText(second, layout, false);
    EXPECT_FALSE(imported.block);
    EXPECT_EQ(imported.nBadLine, 1);
}

TEST(DeviceMemoryFile, NoMoreEntriesThanTheKindHas) {
    std::string text;
    for (int n = 0; n < 10000; ++n) {
        text += "D" + std::to_string(n) + "\t" + std::to_string(n) + "\n";
    }
    const DeviceMemoryImport imported = Import(text);
    ASSERT_TRUE(imported.block);
    EXPECT_EQ(imported.block->values.size(), 8000u);
    EXPECT_EQ(imported.block->nLast, 7999);
    EXPECT_EQ(imported.nBadLine, 8001);
}

// The last extension is dropped, and dots in folder names do not matter. The name is cut to ten
// bytes: speeds.2024 has eleven and loses its 4. The last name has seven characters, 14 bytes in
// GBK.
TEST(DeviceMemoryFile, NamesOfFiles) {
    EXPECT_EQ(DeviceMemoryNameOfFile("/tmp/x.y/Main.txt"), "Main");
    EXPECT_EQ(DeviceMemoryNameOfFile("speeds.2024.txt"), "speeds.202");
    EXPECT_EQ(DeviceMemoryNameOfFile("/tmp/noext"), "noext");
    // GBK bytes, never cut inside a character: five characters are ten bytes.
    EXPECT_EQ(DeviceMemoryNameOfFile("/tmp/预置数据表格一.txt").size(), 10u);
}

TEST(DeviceMemoryFile, AFailedExportLeavesTheOldFileWhole) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "vantor-devmem-export";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "taken");
    const std::string path = (folder / "block.txt").string();
    std::ofstream(path) << "old";
    ASSERT_TRUE(ExportDeviceMemory(Block(kDeviceData, 0, {1}), path));
    std::ifstream written(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "HEX\t16\r\nD0\t1\r\n");
    // A folder in the file's place cannot be replaced.
    EXPECT_FALSE(ExportDeviceMemory(Block(kDeviceData, 0, {1}), (folder / "taken").string()));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "taken"));
    // The two entries are the block file and the folder, so the failed export has left no
    // temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);
    std::filesystem::remove_all(folder);
}

} // namespace
