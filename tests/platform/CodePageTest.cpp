/*
 * Checks the conversions between GBK, Big5 and UTF-8 and the helpers that walk double-byte text.
 * Most tests run a table of cases through one or two functions and print the failing case. The
 * common rule is that a lead byte and its trail byte form one unit: it is converted, cut or
 * replaced as a whole, and a trail byte is not mistaken for an ASCII letter. Input that cannot be
 * converted yields a question mark instead of an error, and the text after it survives.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using platform::CodePage;

// One entry serves either direction. In the round-trip table both sides are exact; in the tables
// of broken input one side is the input and the other the expected result with its question marks.
struct Conversion {
    const char* name;
    CodePage page;
    std::string bytes; // code-page bytes
    std::string utf8;
};

// Pairs that convert both ways without loss.
const Conversion kRoundTrips[] = {
    {"ascii", CodePage::Gbk, "LD X000", "LD X000"},
    {"empty", CodePage::Big5, "", ""},
    {"gbk", CodePage::Gbk, "\xD6\xD0\xCE\xC4", "中文"},
    {"gbk mixed", CodePage::Gbk, "X0\xD6\xD0;", "X0中;"},
    {"gbk only", CodePage::Gbk, "\xDF\x40", "這"},
    {"euro", CodePage::Gbk, "\x80", "€"},
    {"big5", CodePage::Big5, "\xA4\xA4\xA4\xE5", "中文"},
    {"big5 low trail", CodePage::Big5, "\xB3\x6F", "這"},
};

TEST(CodePage, ConvertsBothWays) {
    for (const Conversion& c : kRoundTrips) {
        EXPECT_EQ(platform::ToUtf8(c.bytes, c.page), c.utf8) << c.name;
        EXPECT_EQ(platform::FromUtf8(c.utf8, c.page), c.bytes) << c.name;
    }
}

TEST(CodePage, UnconvertibleBecomesQuestionMark) {
    // One question mark stands for one character, not one byte: the four-byte clef and the two
    // bytes of a cut sequence each give a single "?". Literals such as "A\xFF" "B" are split
    // because a hex escape would otherwise swallow the letter B as another digit.
    const Conversion cases[] = {
        {"no big5 form", CodePage::Big5, "a?b", "aぁb"},
        {"outside gbk", CodePage::Gbk, "?X", "𝄞X"},
        {"simplified in big5", CodePage::Big5, "?", "简"},
        {"broken utf-8", CodePage::Gbk, "A?B", "A\xFF" "B"},
        {"cut utf-8 at end", CodePage::Gbk, "A?", "A\xE4\xB8"},
        {"cut utf-8 inside", CodePage::Gbk, "?A", "\xE4\xB8" "A"},
    };
    for (const Conversion& c : cases) {
        EXPECT_EQ(platform::FromUtf8(c.utf8, c.page), c.bytes) << c.name;
    }
}

TEST(CodePage, BrokenCodePageBytesBecomeQuestionMarks) {
    // A blank cannot be a trail byte, so after the lone lead 0xB0 it is kept, while an unassigned
    // but well-formed pair is replaced as a whole.
    const Conversion cases[] = {
        {"lead byte at end", CodePage::Gbk, "A\xB0", "A?"},
        {"lead before blank", CodePage::Gbk, "\xB0 X", "? X"},
        {"lone 0xFF", CodePage::Gbk, "\xFF" "A", "?A"},
        {"unassigned big5 pair", CodePage::Big5, "\xA3\xD0Z", "?Z"},
    };
    for (const Conversion& c : cases) {
        EXPECT_EQ(platform::ToUtf8(c.bytes, c.page), c.utf8) << c.name;
    }
}

TEST(CodePage, Gb2312ToBig5MapsSimplifiedToTraditional) {
    const struct {
        const char* name;
        std::string gb;
        std::string big5;
    } cases[] = {
        {"zhe han", "\xD5\xE2\xBA\xBA", "\xB3\x6F\xBA\x7E"},
        {"jian", "\xBC\xF2", "\xC2\xB2"},
        {"ascii kept", "LD X0 ;c", "LD X0 ;c"},
        {"empty", "", ""},
        {"gbk-only character", "A\xDF\x40", "A\xB3\x6F"},
        {"missing in big5", "\xA4\xA1\xD5\xE2", "?\xB3\x6F"},
        {"broken lead at end", "X\xD5", "X?"},
    };
    // Simplified D5 E2 and traditional DF 40 both end up as Big5 B3 6F, so text that is already
    // traditional passes through as well.
    for (const auto& c : cases) {
        EXPECT_EQ(platform::Gb2312ToBig5(c.gb), c.big5) << c.name;
    }
}

TEST(CodePage, LeadByteRange) {
    EXPECT_FALSE(platform::IsDbcsLeadByte(0x80));
    EXPECT_TRUE(platform::IsDbcsLeadByte(0x81));
    EXPECT_TRUE(platform::IsDbcsLeadByte(0xFE));
    EXPECT_FALSE(platform::IsDbcsLeadByte(0xFF));
    EXPECT_FALSE(platform::IsDbcsLeadByte('A'));
    // Where char is signed, '\xB0' is negative; it must still be judged as the byte 0xB0.
    EXPECT_TRUE(platform::IsDbcsLeadByte('\xB0'));
    EXPECT_FALSE(platform::IsDbcsLeadByte('\x7F'));
}

TEST(CodePage, CutNeverSplitsADoubleByteCharacter) {
    const struct {
        std::string text;
        std::size_t limit;
        std::string cut;
    } cases[] = {
        {"ABCD", 2, "AB"},
        {"ABCD", 9, "ABCD"},
        {"A\xD6\xD0" "B", 2, "A"},
        {"A\xD6\xD0" "B", 3, "A\xD6\xD0"},
        {"\xD6\xD0", 1, ""},
        {"\xD6\xD0", 0, ""},
        {"AB\xD6", 3, "AB\xD6"}, // a lone lead byte at the end is one byte
        {"\xD6\x41\x42", 2, "\xD6\x41"},
    };
    // With "A", D6 D0, "B" and a limit of 2, the cut would fall between D6 and D0, so it moves
    // back to 1. A limit of 3 keeps the pair.
    for (const auto& c : cases) {
        EXPECT_EQ(platform::CutToByteLimit(c.text, c.limit), c.cut) << c.text << " / " << c.limit;
    }
}

TEST(CodePage, ChangesTheCaseOfAsciiOnlyAndSkipsTrailBytes) {
    const struct {
        std::string text;
        std::string upper;
        std::string lower;
    } cases[] = {
        {"ld x0", "LD X0", "ld x0"},
        {"MoV k1z d0", "MOV K1Z D0", "mov k1z d0"},
        {"\x81\x61x", "\x81\x61X", "\x81\x61x"},     // trail byte 'a' stays
        {"\x81\x41X", "\x81\x41X", "\x81\x41x"},     // trail byte 'A' stays
        {"a\xB0\x7A" "z", "A\xB0\x7A" "Z", "a\xB0\x7A" "z"},
        {"q\xB0", "Q\xB0", "q\xB0"},                 // lead byte at the end
        {"\xE4\xF6", "\xE4\xF6", "\xE4\xF6"},
        {"", "", ""},
    };
    // Trail bytes can have the values of ASCII letters: in B0 7A 7A the first 7A belongs to the
    // character and stays, and the second is a real "z" and becomes "Z".
    for (const auto& c : cases) {
        EXPECT_EQ(platform::ToUpperAscii(c.text), c.upper) << c.text;
        EXPECT_EQ(platform::ToLowerAscii(c.text), c.lower) << c.text;
    }
}

TEST(CodePage, ConversionsAreSafeFromManyThreads) {
    const std::string gb = "\xD5\xE2\xBA\xBA LD X0 \xD6\xD0\xCE\xC4";
    const std::string expectedBig5 = platform::Gb2312ToBig5(gb);
    const std::string expectedUtf8 = platform::GbkToUtf8(gb);
    std::vector<int> failures(8, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < failures.size(); ++t) {
        // t is captured by value because the loop goes on changing it. Each thread writes its own
        // element of failures, so no lock is needed, and the counts are read after the joins.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                if (platform::Gb2312ToBig5(gb) != expectedBig5 || platform::GbkToUtf8(gb) != expectedUtf8 ||
                    platform::Utf8ToGbk(expectedUtf8) != gb) {
                    ++failures[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int f : failures) {
        EXPECT_EQ(f, 0);
    }
}

} // namespace
