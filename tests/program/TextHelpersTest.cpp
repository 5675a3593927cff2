/*
 * Checks the statement and text helpers against tables of inputs and exact results. Statement
 * normalising is tested both as a returned string and as a write into a caller's buffer, where a
 * result that does not fit leaves an empty string. A statement whose first word is ASC followed by
 * a blank keeps its inner blanks, since they may be part of its text. The tests share no state and
 * can run in any order.
 */
#include "program/TextHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(NormalizeStatement, WritesTheCommaForm) {
    const struct {
        std::string text;
        std::string form;
    } cases[] = {
        {"LD  X000", "LD,X000"},
        {"MOV K10\tD0", "MOV,K10,D0"},
        {"OUT T0 K10", "OUT,T0,K10"},
        {" \t LD X0 \r\n", "LD,X0"},
        {"MOV \t K1  D0", "MOV,K1,D0"},
        {"   ", ""},
        {"", ""},
        {"ASC", "ASC"},
        {"ASC ", "ASC"},
        {"ASC  AB  C D0", "ASC  AB  C D0"},
        {"asc ABC D0", "asc ABC D0"},
        {"  Asc a b D0  ", "Asc a b D0"},
        {"ASC\tAB D0", "ASC,AB,D0"},
        {"ASCI X0", "ASCI,X0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormalizeStatement(c.text), c.form) << '"' << c.text << '"';
    }
}

TEST(NormalizeStatement, BufferFormNeverWritesPastTheBuffer) {
    char buffer[100];
    std::memset(buffer, 'x', sizeof buffer);
    NormalizeStatement("LD X0", buffer);
    EXPECT_STREQ(buffer, "LD,X0");

    const std::string fits = "MOV " + std::string(95, '1'); // comma form of 99 bytes
    NormalizeStatement(fits, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), "MOV," + std::string(95, '1'));

    char guarded[101];
    guarded[100] = '#';
    // One character more makes the comma form 100 bytes, which leaves no room for the closing zero
    // in a size of 100. The byte behind that size must stay untouched.
    NormalizeStatement(fits + "1", guarded, 100);
    EXPECT_STREQ(guarded, "");
    EXPECT_EQ(guarded[100], '#');
}

TEST(ExpandTabs, TrimsAndTurnsTabRunsIntoOneBlank) {
    const struct {
        std::string text;
        std::string expanded;
    } cases[] = {
        {"LD\t\tX0", "LD X0"},
        {"\tOUT\tY0\t", "OUT Y0"},
        {"MOV K1 \tD0", "MOV K1  D0"},
        {"LD X0", "LD X0"},
        {" \t ", " \t "}, // nothing but white space: left as it was
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExpandTabs(c.text), c.expanded) << '"' << c.text << '"';
    }
}

TEST(CountLetters, CountsAsciiLettersOnly) {
    EXPECT_EQ(CountLetters("K4M0"), 2);
    EXPECT_EQ(CountLetters("D0Z1"), 2);
    EXPECT_EQ(CountLetters("123"), 0);
    EXPECT_EQ(CountLetters(""), 0);
    // The four signs are the direct neighbours of A to Z and a to z in ASCII, so a range that is
    // off by one would count them.
    EXPECT_EQ(CountLetters("aZ_@[`{"), 2);
}

TEST(IsJQXModelCode, OnlyTheJqxLine) {
    for (std::uint32_t code : {1u, 65u, 81u, 129u, 193u}) {
        EXPECT_EQ(IsJQXModelCode(code), 1) << code;
    }
    // 257 is 0x101, whose low byte is 1: the whole value has to match, not its last byte.
    for (std::uint32_t code : {0u, 2u, 64u, 66u, 80u, 128u, 194u, 0xFFFFFFFFu, 257u}) {
        EXPECT_EQ(IsJQXModelCode(code), 0) << code;
    }
}

TEST(ConvertToBig5, MapsSimplifiedTextToTraditionalBig5) {
    EXPECT_EQ(ConvertToBig5("\xD5\xE2\xBA\xBA"), "\xB3\x6F\xBA\x7E");
    EXPECT_EQ(ConvertToBig5("LD X0"), "LD X0");
    EXPECT_EQ(ConvertToBig5(""), "");
}

} // namespace
