/*
 * Checks the text tables directly and then the built shared library through the functions it
 * exports. The tables hold UTF-8, and each row is run through iconv to prove it can be written in
 * GBK. The exported functions hand out GBK bytes, so expected texts are given as bytes or compared
 * after conversion back to UTF-8. The fixture loads the library for each test, and a function
 * pointer obtained from it is usable only while that fixture keeps the library loaded.
 */
#include "lingvar/Lingvar.h"
#include "lingvar/TextTable.h"
#include "platform/CodePage.h"
#include "platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>
#include <string>
#include <string_view>

namespace {

// VANTOR_BIN_DIR has to reach the compiler as a quoted string naming the folder that holds the
// library.
const std::string kLingvarPath = std::string(VANTOR_BIN_DIR) + "/liblingvar.so";

// True when the whole UTF-8 text has a GBK form: a character GBK lacks would
// reach the user as '?'.
bool ConvertsToGbkWhole(std::string_view utf8) {
    // iconv_open takes the target first, then the source. Plain "GBK" asks for no transliteration,
    // so a missing character is reported as an error instead of being replaced by a lookalike.
    iconv_t cd = iconv_open("GBK", "UTF-8");
    // Without a converter the answer is false, so the table test fails instead of passing
    // unchecked.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    bool whole = true;
    while (inLeft > 0 && whole) {
        char buffer[256];
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        // E2BIG only says that the 256-byte buffer is full: iconv has moved `in` forward, and the
        // next pass goes on with an empty buffer. Any other error means a character without a GBK
        // form or broken UTF-8.
        if (iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) && errno != E2BIG) {
            whole = false;
        }
    }
    iconv_close(cd);
    return whole;
}

template <typename Row, std::size_t N, typename Text>
void ExpectAllConvert(const Row (&rows)[N], Text text, const char* table) {
    for (const Row& row : rows) {
        EXPECT_TRUE(ConvertsToGbkWhole(text(row))) << table << ": " << text(row);
    }
}

TEST(LingvarTable, EveryTextHasAGbkForm) {
    auto numbered = [](const lingvar::NumberedText& row) { return std::string_view(row.text); };
    ExpectAllConvert(lingvar::kStringResources, numbered, "strings");
    ExpectAllConvert(lingvar::kKindCaptions, numbered, "groups");
    ExpectAllConvert(lingvar::kLadderMessages, numbered, "ladder");
    ExpectAllConvert(lingvar::kCheckerMessages, numbered, "checker");
    ExpectAllConvert(lingvar::kSfcMessages, numbered, "sfc");
    ExpectAllConvert(lingvar::kModelNames, numbered, "models");
    // Returns a std::string by value, as the two texts are joined on the spot; it lives until the
    // check that uses it is done.
    ExpectAllConvert(lingvar::kInstructionTexts, [](const lingvar::InstructionText& row) {
        return std::string(row.tip) + row.description;
    }, "instructions");
    ExpectAllConvert(lingvar::kMenus, [](const lingvar::MenuRow& row) { return std::string_view(row.text); },
                     "menus");
}

// The library as its callers see it: loaded by file name, symbols by name.
class LingvarExports : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_lib.Load(kLingvarPath)) << m_lib.LastError(); }

    template <typename Fn>
    Fn Bind(const char* name) {
        // The caller names the function type, and nothing compares it with the exported signature.
        // A missing name is only recorded here, because ASSERT cannot be used in a function that
        // returns a value; tests assert the pointer before calling it.
        Fn fn = m_lib.Function<Fn>(name);
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }

    platform::SharedLibrary m_lib;
};

TEST_F(LingvarExports, EveryGroupAndCodeCallersPassHasAText) {
    auto kind = Bind<const char* (*)(int)>("FindKindStr");
    auto checker = Bind<const char* (*)(int)>("FindBooleanErrStr");
    auto ladder = Bind<const char* (*)(int)>("FindLadErrorStr");
    ASSERT_TRUE(kind && checker && ladder);
    for (int group = 0; group <= 18; ++group) {
        EXPECT_NE(kind(group), nullptr) << "group " << group;
    }
    for (int code = 0; code <= 29; ++code) {
        EXPECT_NE(checker(code), nullptr) << "check or editor code " << code;
    }
    for (int code = 0; code <= 24; ++code) {
        EXPECT_NE(ladder(code), nullptr) << "compile error " << code;
    }
    // 26, 28, 30 and 32 are left out, so this test says nothing about them.
    for (int code : {25, 27, 29, 31, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45}) {
        EXPECT_NE(ladder(code), nullptr) << "ladder message " << code;
    }
}

TEST_F(LingvarExports, TextsComeAsGbkBytes) {
    auto load = Bind<const char* (*)(int)>("LoadStringResource");
    ASSERT_NE(load, nullptr);
    const char* text = load(61482);
    ASSERT_NE(text, nullptr);
    // "无法打开文件!" in GBK.
    EXPECT_EQ(std::string(text), "\xCE\xDE\xB7\xA8\xB4\xF2\xBF\xAA\xCE\xC4\xBC\xFE!");
    EXPECT_EQ(platform::GbkToUtf8(load(62743)), "导入文件失败！");
    EXPECT_EQ(platform::GbkToUtf8(load(61518)), "PLC运行中! \n停止运行后，将执行写操作! \n是否继续？");
}

TEST_F(LingvarExports, NumbersWithoutTextGiveNull) {
    for (const char* name : {"FindKindStr", "FindInstructionTip", "FindstrDescription", "FindLadErrorStr",
                             "FindBooleanErrStr", "FindSFCErrStr", "FindModelTypeStr", "LoadStringResource"}) {
        auto fn = Bind<const char* (*)(int)>(name);
        ASSERT_NE(fn, nullptr);
        // One number below the range and one just past 16 bits; both must give null for each
        // lookup.
        EXPECT_EQ(fn(-1), nullptr) << name;
        EXPECT_EQ(fn(65536), nullptr) << name;
    }
}

TEST_F(LingvarExports, OneTextStaysAtOneAddress) {
    auto tip = Bind<const char* (*)(int)>("FindInstructionTip");
    ASSERT_NE(tip, nullptr);
    // EXPECT_EQ on two char pointers compares addresses, while the STREQ below compares contents,
    // so 96 and 99 may be separate copies.
    EXPECT_EQ(tip(96), tip(96));
    // The four forms of a family share their tip.
    EXPECT_STREQ(tip(96), tip(99));
}

TEST_F(LingvarExports, MenuResourcesListTheirEntries) {
    auto load = Bind<const LingvarMenuItem* (*)(int, int*)>("LoadMenuResource");
    ASSERT_NE(load, nullptr);
    // Starts at -1, a value no real count has, so a call that leaves it unwritten is noticed. The
    // unknown menu below must likewise set it to 0.
    int count = -1;
    const LingvarMenuItem* items = load(128, &count);
    ASSERT_NE(items, nullptr);
    ASSERT_GT(count, 0);
    EXPECT_EQ(items[0].nDepth, 0);
    EXPECT_EQ(platform::GbkToUtf8(items[0].pszText), "文件(&F)");

    count = -1;
    EXPECT_EQ(load(4711, &count), nullptr);
    EXPECT_EQ(count, 0);
    // The count is optional: passing null for it must still return the entries.
    EXPECT_NE(load(129, nullptr), nullptr);
}

} // namespace
