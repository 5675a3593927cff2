// The functions every wizard shares: the format word, the spin rule, the
// operand texts, the radix reader and the count limit.

#include "wizards/WizardFunctions.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The two int32 ends serve both as inputs that the spin rule must step without overflow and as the
// saturated results of digit strings too long for an int.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(WizardFunctionsTest, FormatWordHoldsTheLineSettingsAndTheWizardsBits)
{
    struct Case {
        int32_t dataBits, parity, stopBits, baud;
        uint16_t extra;
        const char* text;
    };
    // The fields are choice indexes, not line values. For H8F, data choice 1 sets bit 0, parity 2
    // and stop 1 together fill bits 1 to 3, and baud 6 gives the high digit 8; baud 0 and 7 give 2
    // and 9. The extra bits are added above that: H300 for both characters, H2000 for ASCII.
    const Case cases[] = {
        {1, 2, 1, 6, 0, "H8F"},                                               // the page defaults: 143
        {1, 2, 1, 6, kFormatStartCharacter | kFormatEndCharacter, "H38F"},   // RS with both characters
        {1, 2, 1, 6, kFormatAscii, "H208F"},                                  // MBUS in ASCII
        {0, 2, 1, 6, kFormatAscii, "H208E"},                                  // seven data bits clear bit 0
        {1, 0, 0, 0, 0, "H21"},
        {1, 1, 0, 7, 0, "H93"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatHexWord(BuildCommFormatWord(c.dataBits, c.parity, c.stopBits, c.baud, c.extra)), c.text)
            << c.text;
    }
    EXPECT_EQ(BuildCommFormatWord(1, 2, 1, 6, 0), 143);
}

TEST(WizardFunctionsTest, SpinRuleStepsEachLetterWithinItsRange)
{
    struct Case {
        int32_t letter, number, step, result;
    };
    // X and Y numbers are octal digits held in a decimal int, so 7 steps to 10 and 17 to 20. The
    // 8, which is no octal digit, still counts as eight and steps to 11, octal nine. M jumps
    // between 7679 and 8000 in both directions. Letter codes outside the known ones leave the
    // number unchanged.
    const Case cases[] = {
        {kLetterX, 7, 1, 10},      {kLetterX, 377, 1, 377},   {kLetterX, 0, -1, 0},      {kLetterY, 17, 1, 20},
        {kLetterY, 10, -1, 7},     {kLetterX, 8, 1, 11},      {kLetterM, 7679, 1, 8000}, {kLetterM, 8000, -1, 7679},
        {kLetterM, 8511, 1, 8511}, {kLetterM, 0, -1, 0},      {kLetterT, 511, 1, 511},   {kLetterC, 255, 1, 255},
        {kLetterS, 4095, 1, 4095}, {kLetterS, 10, -1, 9},     {6, 5, 1, 5},              {-1, 5, 1, 5},
        // Numbers typed past the int range step without overflowing.
        {kLetterM, kMax, 1, 8511}, {kLetterT, kMin, -1, 0},   {kLetterX, kMax, 1, 377},  {kLetterC, kMin, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StepElementNumber(c.number, c.letter, c.step), c.result)
            << "letter " << c.letter << " number " << c.number << " step " << c.step;
    }
}

TEST(WizardFunctionsTest, OperandTexts)
{
    // Mnemonic and letter come out in capitals, and the number is written without zero padding.
    EXPECT_EQ(BuildConditionStatement("ld", "x", 10), "LD X10");
    EXPECT_EQ(BuildConditionStatement("LDF", "M", 8000), "LDF M8000");
    // Choices 1 to 16 select V0 to V15 and 17 to 32 select Z0 to Z15. Choice 0, and anything
    // outside 0 to 32 such as 33 or -1, gives the bare register.
    const std::pair<int32_t, const char*> registers[] = {
        {0, "D100"}, {1, "D100V0"}, {16, "D100V15"}, {17, "D100Z0"}, {32, "D100Z15"}, {33, "D100"}, {-1, "D100"}};
    for (const auto& [choice, text] : registers) {
        EXPECT_EQ(FormatIndexedRegister(100, choice), text) << choice;
    }
    EXPECT_EQ(FormatCountOperand(kRadixK, "10"), "K10");
    EXPECT_EQ(FormatCountOperand(kRadixH, "ff"), "HFF");
    EXPECT_EQ(FormatCountOperand(kRadixD, "0"), "D0");
    EXPECT_EQ(FormatConstant(5), "K5");
}

TEST(WizardFunctionsTest, RadixTextsAreReadDigitByDigit)
{
    struct Case {
        const char* text;
        int32_t base, value;
    };
    // The result -1 means a wrong digit, which is why a sign or a blank is refused too. Empty text
    // reads as 0, so a caller that needs a digit has to test for emptiness itself.
    const Case cases[] = {
        {"1FF", 16, 511}, {"1ff", 16, 511}, {"8", 8, -1},     {"17", 8, 15},  {"", 10, 0},  {"", 16, 0},
        {"GZ", 16, -1},   {"A", 10, -1},    {"99", 10, 99},   {"-1", 10, -1}, {" 1", 10, -1},
        // Twenty digits stop at the largest int; a wrong digit after them still counts.
        {"99999999999999999999", 10, kMax}, {"FFFFFFFFFFFFFFFFFFFF", 16, kMax}, {"9999999999999999999X", 10, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseRadixText(c.text, c.base), c.value) << c.text << " in " << c.base;
    }
}

TEST(WizardFunctionsTest, CountTextsStayWithinTheirRadix)
{
    struct Case {
        const char* text;
        int32_t radix;
        const char* limited;
    };
    // K and H counts stop at 255, written as FF in hex, and D stops at 8000. Text that cannot be
    // read in its radix becomes 0, while an accepted text comes back as typed, so ff keeps its
    // small letters.
    const Case cases[] = {
        {"1FF", kRadixH, "FF"},  {"9000", kRadixD, "8000"}, {"300", kRadixK, "255"}, {"12", kRadixK, "12"},
        {"1A", kRadixK, "0"},    {"G", kRadixH, "0"},       {"0", kRadixD, "0"},     {"", kRadixK, "0"},
        {"8000", kRadixD, "8000"}, {"ff", kRadixH, "ff"},   {"99999999999999999999", kRadixK, "255"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LimitCountText(c.text, c.radix), c.limited) << c.text << " radix " << c.radix;
    }
}

TEST(WizardFunctionsTest, IntFieldsSaturateAndRefuseWhatIsNoInteger)
{
    // Outer blanks and one sign are accepted here, unlike in the radix reader. An empty optional
    // separates text that is no integer from a number that was merely too large and saturated.
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"12", 12},
        {" -5 ", -5},
        {"+7", 7},
        {"99999999999999999999", kMax},
        {"-99999999999999999999", kMin},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1.5", std::nullopt},
        {"abc", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ParseIntegerField(text), value) << text;
    }
}

} // namespace
