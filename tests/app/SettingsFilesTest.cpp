/*
 * Checks what the shell keeps between runs: the link settings record, the numbered error texts and
 * the list of recent files. The parsing rules stand in tables whose case name is printed on a
 * failure. Link settings go through real files in gtest's temporary directory, error texts mostly
 * through a string stream, and the recent files stay in memory. Paths below a folder that does not
 * exist stand for files that can't be opened.
 */
#include "app/ErrorTexts.h"
#include "app/LinkSettings.h"
#include "app/RecentFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string TempPath(const std::string& name) {
    return (std::filesystem::path(testing::TempDir()) / name).string();
}

// Replaces the old content. The cases share one path, so without this a short record could be
// followed by bytes of the longer one before it.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct LinkSettingsCase {
    const char* name;
    std::vector<uint8_t> bytes;
    LinkSettings expected;
};

TEST(LinkSettingsFile, FieldsReadShortKeepTheirDefaults) {
    // The record is five 4-byte little-endian signed fields with the defaults 0, 1, 1, 2, 1. Eight
    // bytes set the first two fields. With ten, the third has only two of its bytes and stays 1
    // instead of becoming 7. 1F 01 00 00 reads as 0x11F, and bytes past the twentieth are ignored.
    const std::vector<LinkSettingsCase> cases = {
        {"empty", {}, {0, 1, 1, 2, 1}},
        {"eight bytes", {3, 0, 0, 0, 2, 0, 0, 0}, {3, 2, 1, 2, 1}},
        {"a field cut short", {3, 0, 0, 0, 2, 0, 0, 0, 7, 0}, {3, 2, 1, 2, 1}},
        {"all five", {5, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, {5, 3, 0, 1, 0}},
        {"little-endian and signed", {0x1F, 0x01, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, {0x11F, -1, 1, 2, 1}},
        {"longer than the record",
         {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 9, 9},
         {1, 0, 1, 0, 1}},
    };
    for (const LinkSettingsCase& c : cases) {
        const std::string path = TempPath("PZ.DAT");
        WriteBytes(path, c.bytes);
        EXPECT_EQ(ReadLinkSettings(path), c.expected) << c.name;
    }
}

TEST(LinkSettingsFile, MissingFileGivesTheDefaults) {
    EXPECT_EQ(ReadLinkSettings(TempPath("no-such-folder/PZ.DAT")), LinkSettings{});
}

TEST(LinkSettingsFile, WritesTwentyBytesThatReadBack) {
    const std::string path = TempPath("PZ-written.DAT");
    // Each value differs from its default, so a field that was not written or not read back would
    // show.
    const LinkSettings settings{31, 3, 0, 0, 0};
    ASSERT_TRUE(WriteLinkSettings(path, settings));
    EXPECT_EQ(std::filesystem::file_size(path), LinkSettings::kFileSize);
    EXPECT_EQ(ReadLinkSettings(path), settings);
    EXPECT_FALSE(WriteLinkSettings(TempPath("no-such-folder/PZ.DAT"), settings));
}

struct ErrorTextsCase {
    const char* name;
    std::string file;
    std::vector<ErrorText> expected;
};

TEST(ErrorTextsFile, ParsesUntilTheFirstLineWithoutSeparator) {
    // The number is read from the leading digits, 0 if there are none, and the text begins after
    // the first separator. The first line that breaks the form ends the reading, so later good
    // lines are dropped as well. In the last case the second line has 5 + 65530 = 65535
    // characters, one too many, and only the first entry remains.
    const std::vector<ErrorTextsCase> cases = {
        {"third line without separator", "1$$$$one\n2$$$$two\nthree\n4$$$$four\n", {{1, "one"}, {2, "two"}}},
        {"an empty line ends reading", "1$$$$one\n\n2$$$$two\n", {{1, "one"}}},
        {"no digit before the separator", "abc$$$$x\n", {{0, "x"}}},
        {"nothing after the separator", "5$$$$", {{5, ""}}},
        {"a second separator is text", "6$$$$a$$$$b\n", {{6, "a$$$$b"}}},
        {"leading blanks, digits then other text", "  17x$$$$t\n", {{17, "t"}}},
        {"CR LF line ends", "8$$$$eight\r\n9$$$$nine\r\n", {{8, "eight"}, {9, "nine"}}},
        {"duplicates kept in order", "3$$$$a\n3$$$$b\n", {{3, "a"}, {3, "b"}}},
        {"code-page bytes kept", "6101$$$$\xB4\xED\xCE\xF3\n", {{6101, "\xB4\xED\xCE\xF3"}}},
        {"a line longer than 65534 characters", "1$$$$a\n2$$$$" + std::string(65530, 'x') + "\n3$$$$c\n",
         {{1, "a"}}},
    };
    for (const ErrorTextsCase& c : cases) {
        std::istringstream in(c.file);
        EXPECT_EQ(ParseErrorTexts(in), c.expected) << c.name;
    }
}

TEST(ErrorTextsFile, LooksUpTheFirstEntryOfANumber) {
    const std::vector<ErrorText> texts = {{3, "a"}, {3, "b"}, {7, "c"}};
    EXPECT_EQ(FindErrorText(texts, 3), "a");
    EXPECT_EQ(FindErrorText(texts, 7), "c");
    // An unknown number gives an empty text, not an error.
    EXPECT_EQ(FindErrorText(texts, 4), "");
    EXPECT_TRUE(ReadErrorTexts(TempPath("no-such-folder/ERR.DAT")).empty());
}

TEST(ErrorTextsFile, TheShippedFileHasEntries) {
    // Needs ERR.DAT in place in the directory that the build passes as VANTOR_BIN_DIR.
    const std::vector<ErrorText> texts = ReadErrorTexts(std::string(VANTOR_BIN_DIR) + "/ERR.DAT");
    EXPECT_FALSE(texts.empty());
}

TEST(RecentFileList, NewestFirstFourAtMostEachOnce) {
    CRecentFileList list;
    for (const char* path : {"/p/a.rnx", "/p/b.rnx", "/p/c.rnx", "/p/d.rnx", "/p/e.rnx"}) {
        list.Add(path);
    }
    // Five paths were added and four are kept, so the oldest, a, has dropped out.
    EXPECT_EQ(list.Paths(), (std::vector<std::string>{"/p/e.rnx", "/p/d.rnx", "/p/c.rnx", "/p/b.rnx"}));
    // Adding a listed path moves it to the front instead of repeating it; an empty path is
    // ignored.
    list.Add("/p/c.rnx");
    list.Add("");
    EXPECT_EQ(list.Paths(), (std::vector<std::string>{"/p/c.rnx", "/p/e.rnx", "/p/d.rnx", "/p/b.rnx"}));
    // Indexes count from 0, so this takes out e; index 9 is past the end and changes nothing.
    list.Remove(1);
    list.Remove(9);
    EXPECT_EQ(list.Paths(), (std::vector<std::string>{"/p/c.rnx", "/p/d.rnx", "/p/b.rnx"}));
    EXPECT_EQ(list.Get(3), "");

    // Assign keeps the given order, unlike Add. The blank and the second x are skipped before
    // counting, so w is the fourth entry and v no longer fits.
    list.Assign({"/p/x.rnx", "", "/p/x.rnx", "/p/y.rnx", "/p/z.rnx", "/p/w.rnx", "/p/v.rnx"});
    EXPECT_EQ(list.Paths(), (std::vector<std::string>{"/p/x.rnx", "/p/y.rnx", "/p/z.rnx", "/p/w.rnx"}));
}

} // namespace
