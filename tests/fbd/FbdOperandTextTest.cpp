// Canonical operand and statement texts, and the element-name test of find.

#include <gtest/gtest.h>

#include "fbd/OperandText.h"
#include "tests/support/DecimalCommaLocale.h"

namespace {

// Both members point at string literals, which lets the table below be constexpr.
struct TextCase {
    const char* input;
    const char* canonical;
};

// Numbers after I, X and Y are filled to three digits (I5 gives I005), while H, D and T lose their
// leading zeros (T010 gives T10). An exponent form is rescaled to one digit before the point:
// E15+2 is 1500, so it comes out as E1.5+3.
constexpr TextCase kOperandCases[] = {
    {"H00FF", "HFF"},     {"H000", "H0"},       {"I5", "I005"},        {"I10", "I010"},
    {"I100", "I100"},     {"X17", "X017"},      {"Y7", "Y007"},        {"D0100", "D100"},
    {"K+5", "K5"},        {"K-5", "K-5"},       {"D100V1", "D100V1"},  {"K4M0", "K4M0"},
    {"d0100", "D100"},    {"H0FFV1", "HFFV1"},  {" T010 ", "T10"},
    // Floats: exponent forms keep an exponent, plain ones six digits.
    {"E1.5+3", "E1.5+3"}, {"E2-3", "E2.0-3"},   {"E15+2", "E1.5+3"},   {"E123.4567", "E123.457"},
    {"E0.1234567", "E0.123456"}, {"E1234567.5", "E1234570"}, {"E0", "E0"}, {"E-5.25", "E-5.25"},
    {"E1.5", "E1.5"},
    // An exponent of zero is left out rather than written as a bare sign.
    {"E15-1", "E1.5"},
    // Magnitudes past the plain form's 21 characters keep an exponent.
    {"E1+30", "E1.0+30"},
};

// Shared by the two tests below, so that a new row is checked under both locales.
void ExpectOperandTable()
{
    for (const TextCase& c : kOperandCases)
        EXPECT_EQ(NormalizeOperandText(c.input, kNormalizeOperand), c.canonical) << c.input;
}

TEST(FbdOperandText, CanonicalOperands) { ExpectOperandTable(); }

TEST(FbdOperandText, CanonicalOperandsUnderADecimalCommaLocale)
{
    DecimalCommaLocale locale;
    // Without the locale the second run would only repeat the first, so the test reports a skip
    // instead of a pass.
    if (!locale.Active())
        GTEST_SKIP() << "no locale compiler";
    ExpectOperandTable();
}

TEST(FbdOperandText, StatementsAndComments)
{
    // Runs of blanks shrink to one, and each operand takes its canonical form on its own.
    EXPECT_EQ(NormalizeOperandText("  mov  d0100   d200 ", kNormalizeStatement), "MOV D100 D200");
    EXPECT_EQ(NormalizeOperandText("ld x7", kNormalizeStatement), "LD X007");
    EXPECT_EQ(NormalizeOperandText("END", kNormalizeStatement), "END");
    EXPECT_EQ(NormalizeOperandText("start", kNormalizeElementComment), ";start");
    EXPECT_EQ(NormalizeOperandText("start", kNormalizeOutputComment), "<start");
    EXPECT_EQ(NormalizeOperandText("start", kNormalizeLineComment), "*start");
    EXPECT_EQ(NormalizeOperandText("D0", 5), "");
    EXPECT_EQ(NormalizeOperandText("D0", -1), "");
}

TEST(FbdOperandText, HostileTextsStayBounded)
{
    EXPECT_EQ(NormalizeOperandText("E" + std::string(1000, '9'), kNormalizeOperand).substr(0, 1), "E");
    // The number is clamped to INT32_MAX instead of wrapping.
    EXPECT_EQ(NormalizeOperandText("D" + std::string(40, '9'), kNormalizeOperand), "D2147483647");
    EXPECT_EQ(NormalizeOperandText("", kNormalizeOperand), "");
    // The two bytes form one double-byte GBK character, which must come through unchanged.
    EXPECT_EQ(NormalizeOperandText("\xB0\xA1", kNormalizeStatement), "\xB0\xA1");
}

TEST(FbdOperandText, ElementTexts)
{
    // X and Y numbers are octal, so X18 and Y9 fail on their last digit.
    const std::pair<const char*, int32_t> cases[] = {
        {"M100", 1}, {"X017", 1}, {"X18", 0}, {"Y9", 0}, {"K10", 0}, {"D", 0},
        {"D100", 1}, {"m100", 0}, {"MOV", 0}, {"T5", 1}, {"", 0},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(IsElementText(text), expected) << text;
}

} // namespace
