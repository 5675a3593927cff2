/*
 * Checks number formatting and parsing that must not depend on the C locale. The strict parsers
 * accept a text only as a whole and return no value otherwise, while the Leading functions read
 * what they can from the front and fall back to 0. The last test repeats samples of both under a
 * decimal-comma locale.
 */
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "tests/support/DecimalCommaLocale.h"

namespace {

TEST(Numbers, FormatsLikePrintf) {
    EXPECT_EQ(platform::Format("%.6e", 1234567.0), "1.234567e+06");
    EXPECT_EQ(platform::Format("X%.3o", 15), "X017");
    EXPECT_EQ(platform::Format("%g", 0.5), "0.5");
    EXPECT_EQ(platform::Format("%s", ""), "");
    // 300 characters show that long output is neither cut nor limited to a small buffer.
    const std::string wide(300, 'w');
    EXPECT_EQ(platform::Format("%s!", wide.c_str()), wide + "!");
}

TEST(Numbers, ParsesWholeIntegers) {
    const struct {
        const char* text;
        int base;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"0", 10, 0},
        {"-32768", 10, -32768},
        {"+17", 10, 17},
        {"7fFF", 16, 0x7FFF},
        {"777", 8, 511},
        {"9223372036854775807", 10, INT64_MAX},
        {"-9223372036854775808", 10, INT64_MIN},
        {"9223372036854775808", 10, std::nullopt},
        {"", 10, std::nullopt},
        {"-", 10, std::nullopt},
        {"+-1", 10, std::nullopt},
        {" 1", 10, std::nullopt},
        {"1 ", 10, std::nullopt},
        {"12a", 10, std::nullopt},
        {"0x1F", 16, std::nullopt},
        {"8", 8, std::nullopt},
        {"1", 1, std::nullopt},
    };
    // One sign is allowed, but no blanks, no "0x" prefix and no digit outside the base. One past
    // INT64_MAX gives no value instead of wrapping or clamping.
    for (const auto& c : cases) {
        EXPECT_EQ(platform::ParseInteger(c.text, c.base), c.value) << c.text << " base " << c.base;
    }
}

TEST(Numbers, ParsesWholeRealsInDecimalOnly) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1.5", 1.5},
        {"-2.5e3", -2500.0},
        {"+.25", 0.25},
        {"1E-2", 0.01},
        {"3", 3.0},
        {"1,5", std::nullopt},
        {"1.5x", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x1p3", std::nullopt},
        {"1e999", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::ParseDouble(c.text), c.value) << c.text;
    }
    EXPECT_EQ(platform::ParseFloat("0.1"), 0.1f);
    // 1e39 fits a double but exceeds the float range of about 3.4e38, so it is refused and not
    // turned into infinity.
    EXPECT_EQ(platform::ParseFloat("1e39"), std::nullopt);
}

TEST(Numbers, LeadingNumbersReadLikeAtoiAndAtof) {
    EXPECT_EQ(platform::LeadingInt("  42abc"), 42);
    EXPECT_EQ(platform::LeadingInt("-7"), -7);
    EXPECT_EQ(platform::LeadingInt("abc"), 0);
    EXPECT_EQ(platform::LeadingInt(""), 0);
    // Unlike ParseInteger, too large a number is clamped here.
    EXPECT_EQ(platform::LeadingInt("99999999999"), INT32_MAX);
    EXPECT_EQ(platform::LeadingDouble(" 2.5,7"), 2.5);
    EXPECT_EQ(platform::LeadingDouble("x"), 0.0);
}

TEST(Numbers, IgnoreADecimalCommaLocale) {
    DecimalCommaLocale locale;
    // Not every machine has such a locale installed, so its absence skips the test.
    if (!locale.Active()) {
        GTEST_SKIP() << "no decimal-comma locale";
    }
    char plain[16];
    // Plain snprintf follows the locale, so "1,5" proves that the checks below really run under
    // it.
    std::snprintf(plain, sizeof plain, "%.1f", 1.5);
    ASSERT_STREQ(plain, "1,5") << "the locale is not in force";

    EXPECT_EQ(platform::Format("%.1f", 1.5), "1.5");
    EXPECT_EQ(platform::Format("%.6e", 0.125), "1.250000e-01");
    EXPECT_EQ(platform::ParseDouble("1.5"), 1.5);
    EXPECT_EQ(platform::ParseDouble("1,5"), std::nullopt);
    EXPECT_EQ(platform::ParseFloat("2.75"), 2.75f);
    EXPECT_EQ(platform::LeadingDouble("3.25"), 3.25);

    std::snprintf(plain, sizeof plain, "%.1f", 1.5);
    EXPECT_STREQ(plain, "1,5") << "the caller's locale must come back";
}

} // namespace
