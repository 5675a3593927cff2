/*
 * Checks that CResourceTexts finds texts and menus by number in a shared library, using the real
 * liblingvar.so from the binary directory. The fixture loads that library anew for each test, and
 * most tests wrap it in a local CResourceTexts, which leaves the shared instance alone. One test
 * goes through SetResourceModule and GetInstance instead. Chinese texts arrive in GBK and are
 * converted to UTF-8 before they meet a literal. The last tests hold the texts against the
 * program's instruction table and against the model list file.
 */
#include "program/ResourceTexts.h"
#include "program/InstructionTables.h"
#include "platform/CodePage.h"
#include "platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kBinDir = VANTOR_BIN_DIR;

class ResourceTextsTest : public testing::Test {
protected:
    // A failed load is fatal here, so gtest skips the test body instead of running it without
    // texts.
    void SetUp() override { ASSERT_TRUE(m_lingvar.Load(kBinDir + "/liblingvar.so")) << m_lingvar.LastError(); }
    // The binding outlives a test, while m_lingvar dies with the fixture. Unbinding first keeps
    // the instance from pointing at a destroyed library.
    void TearDown() override { SetResourceModule(nullptr); }

    platform::SharedLibrary m_lingvar;
};

std::string Utf8(const std::string& gbk) { return platform::GbkToUtf8(gbk); }

TEST_F(ResourceTextsTest, EachFunctionGivesItsText) {
    const CResourceTexts texts(&m_lingvar);
    EXPECT_EQ(Utf8(texts.FindKindStr(0)), "基本指令");
    EXPECT_EQ(Utf8(texts.FindKindStr(14)), "触点比较");
    EXPECT_EQ(Utf8(texts.FindInstructionTip(96)), "传送");  // MOV
    // Codes 96 and 99 are two forms of one instruction and share the tip.
    EXPECT_EQ(Utf8(texts.FindInstructionTip(99)), "传送");  // DMOVP
    EXPECT_NE(Utf8(texts.FindstrDescription(96)).find("(S)"), std::string::npos);
    EXPECT_EQ(Utf8(texts.FindLadErrorStr(31)), "此位置无法进行该操作!");
    EXPECT_EQ(Utf8(texts.FindBooleanErrStr(26)), "双线圈输出!");
    EXPECT_EQ(Utf8(texts.FindSFCErrStr(0)), "此符号不能删除!");
    EXPECT_EQ(texts.FindModelTypeStr(0), "ZB05-20MR");
    EXPECT_EQ(texts.FindModelTypeStr(193), "ZB05JQX-36MR");
    EXPECT_EQ(Utf8(texts.LoadString(62701)), "主程序");
    EXPECT_EQ(Utf8(texts.LoadString(61486)), "未连接!");
}

TEST_F(ResourceTextsTest, NumbersWithoutTextGiveTheEmptyString) {
    const CResourceTexts texts(&m_lingvar);
    EXPECT_EQ(texts.FindKindStr(19), "");
    EXPECT_EQ(texts.FindInstructionTip(-1), "");
    EXPECT_EQ(texts.FindBooleanErrStr(30), "");
    // Model codes have gaps: 0 and 1 name a model, 2 does not.
    EXPECT_EQ(texts.FindModelTypeStr(2), "");
    EXPECT_EQ(texts.LoadString(0), "");
    EXPECT_TRUE(texts.LoadMenu(0).empty());
}

TEST_F(ResourceTextsTest, CallersOwnTheirCopies) {
    const CResourceTexts texts(&m_lingvar);
    std::string first = texts.FindLadErrorStr(43);
    const std::string second = texts.FindLadErrorStr(43);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    // If a lookup handed out shared storage, this write would show up in the next lookup of 43.
    first[0] = 'x';
    EXPECT_EQ(texts.FindLadErrorStr(43), second);
}

TEST_F(ResourceTextsTest, AModuleWithoutTheFunctionsAnswersEmpty) {
    platform::SharedLibrary korrib;
    ASSERT_TRUE(korrib.Load(kBinDir + "/libkorrib.so")) << korrib.LastError();
    platform::SharedLibrary unloaded;
    // Three ways to have no texts: a loaded library lacking the functions, one never loaded, and
    // null. The cast gives the list one element type, which a bare nullptr would prevent.
    for (const platform::SharedLibrary* module : {&korrib, &unloaded, static_cast<platform::SharedLibrary*>(nullptr)}) {
        const CResourceTexts texts(module);
        EXPECT_EQ(texts.FindKindStr(0), "");
        EXPECT_EQ(texts.FindModelTypeStr(0), "");
        EXPECT_EQ(texts.LoadString(61482), "");
        EXPECT_TRUE(texts.LoadMenu(128).empty());
    }
}

TEST_F(ResourceTextsTest, TheInstanceBindsToTheResourceModule) {
    SetResourceModule(nullptr);
    // Even with no module bound, GetInstance returns an object that can be called, and its lookups
    // give the empty string.
    EXPECT_EQ(CResourceTexts::GetInstance()->LoadString(61482), "");

    SetResourceModule(&m_lingvar);
    CResourceTexts* instance = CResourceTexts::GetInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance, CResourceTexts::GetInstance());
    EXPECT_EQ(Utf8(instance->LoadString(61482)), "无法打开文件!");

    SetResourceModule(nullptr);
    EXPECT_EQ(CResourceTexts::GetInstance()->LoadString(61482), "");
}

TEST_F(ResourceTextsTest, MenusKeepTheirOrder) {
    const CResourceTexts texts(&m_lingvar);
    std::vector<std::string> titles;
    for (const ResourceMenuItem& item : texts.LoadMenu(129)) {
        // LoadMenu returns a flat list in which nDepth carries the nesting, and depth 0 marks the
        // titles of the menu bar.
        if (item.nDepth == 0) {
            titles.push_back(Utf8(item.strText));
        }
    }
    ASSERT_GE(titles.size(), 3u);
    EXPECT_EQ(titles.front(), "文件(&F)");
    EXPECT_EQ(titles.back(), "帮助(&H)");
}

// A command stands once in a menu: two entries would show one state twice.
TEST_F(ResourceTextsTest, NoCommandStandsTwiceInAMenu) {
    const CResourceTexts texts(&m_lingvar);
    for (const int menu : {128, 129, 132, 138, 139, 171, 216, 235}) {
        std::set<int> seen;
        for (const ResourceMenuItem& item : texts.LoadMenu(menu)) {
            // Titles and separators carry command 0 and may repeat. For other commands
            // insert().second turns false at the second occurrence.
            EXPECT_TRUE(item.nCommand == 0 || seen.insert(item.nCommand).second)
                << "menu " << menu << ": " << item.nCommand << " " << Utf8(item.strText);
        }
    }
}

TEST_F(ResourceTextsTest, AContextMenuIsTheFirstPopup) {
    const std::vector<ResourceMenuItem> menu = {
        {1, 9, "before any title"}, {0, 0, "first"}, {1, 1, "one"},    {1, 0, ""},
        {2, 2, "nested"},           {1, 3, "three"}, {0, 0, "second"}, {1, 4, "four"},
    };
    std::vector<int> commands;
    for (const ResourceMenuItem& item : FirstPopupItems(menu)) {
        commands.push_back(item.nCommand);
    }
    // Command 9 stands before the first title and is dropped, the separator stays as 0, the nested
    // item at depth 2 is skipped, and "second" ends the popup before 4.
    EXPECT_EQ(commands, (std::vector<int>{1, 0, 3}));
    EXPECT_TRUE(FirstPopupItems({}).empty());
    const CResourceTexts texts(&m_lingvar);
    std::vector<std::string> curves;
    for (const ResourceMenuItem& item : FirstPopupItems(texts.LoadMenu(235))) {
        curves.push_back(std::to_string(item.nCommand) + " " + Utf8(item.strText));
    }
    EXPECT_EQ(curves, (std::vector<std::string>{"32982 添加(&A)", "32983 删除(&D)"}));
}

// The instruction help lists every row of the instruction table under its
// group caption, with the row's tip and description.
TEST_F(ResourceTextsTest, EveryInstructionHasHelpTexts) {
    const CResourceTexts texts(&m_lingvar);
    for (const InstrSetEntry& row : InstrSetTable()) {
        EXPECT_FALSE(texts.FindInstructionTip(row.code).empty()) << row.mnemonic;
        EXPECT_FALSE(texts.FindstrDescription(row.code).empty()) << row.mnemonic;
        EXPECT_FALSE(texts.FindKindStr(row.group).empty()) << row.mnemonic;
    }
}

// The model list shipped next to the program names exactly the models of
// the main-unit table, as the model dialogs compare them: a "TYPE:" line,
// trimmed, its last character not part of the name.
TEST_F(ResourceTextsTest, ModelListNamesTheTableModels) {
    // The order matters: the names are compared with the file position by position at the end.
    const int kModelCodes[] = {0,  64,  16, 80, 144, 208, 148, 212, 8,  72, 24, 88,  152,
                               216, 1, 65, 129, 193, 81,  68,  25, 89, 9,  73, 153, 217};
    const CResourceTexts texts(&m_lingvar);
    std::vector<std::string> tableNames;
    for (int code : kModelCodes) {
        tableNames.push_back(texts.FindModelTypeStr(code));
        EXPECT_FALSE(tableNames.back().empty()) << code;
    }
    // Two codes sharing a name would make the set smaller than the list.
    EXPECT_EQ(std::set<std::string>(tableNames.begin(), tableNames.end()).size(), tableNames.size());

    std::ifstream file(kBinDir + "/zb05.spe");
    ASSERT_TRUE(file) << "zb05.spe next to the program";
    std::vector<std::string> fileNames;
    for (std::string line; std::getline(file, line);) {
        const auto first = line.find_first_not_of(" \t\r\n");
        const auto last = line.find_last_not_of(" \t\r\n");
        // A blank line gives npos, and substr would throw on that, so it becomes an empty string.
        line = first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
        if (line.size() > 4 && line.compare(0, 5, "TYPE:") == 0) {
            // Five characters of prefix and one at the end go: a line of 15 characters yields the
            // 9 of "ZB05-20MR". For a bare "TYPE:" the length wraps to a huge value and substr
            // returns an empty name.
            fileNames.push_back(line.substr(5, line.size() - 6));
        }
    }
    EXPECT_EQ(fileNames, tableNames);
}

} // namespace
