#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale.h>
#include <optional>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// glibc keeps a small allocation when a locale is loaded through LOCPATH.
locale_t NewLocaleFromLocPath(const char* name) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    const locale_t loaded = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    return loaded;
}

TEST(Numbers, FormatsLikePrintf) {
    EXPECT_EQ(platform::Format("%.6e", 1234567.0), "1.234567e+06");
    EXPECT_EQ(platform::Format("X%.3o", 15), "X017");
    EXPECT_EQ(platform::Format("%g", 0.5), "0.5");
    EXPECT_EQ(platform::Format("%s", ""), "");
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
    EXPECT_EQ(platform::ParseFloat("1e39"), std::nullopt);
}

TEST(Numbers, LeadingNumbersReadLikeAtoiAndAtof) {
    EXPECT_EQ(platform::LeadingInt("  42abc"), 42);
    EXPECT_EQ(platform::LeadingInt("-7"), -7);
    EXPECT_EQ(platform::LeadingInt("abc"), 0);
    EXPECT_EQ(platform::LeadingInt(""), 0);
    EXPECT_EQ(platform::LeadingInt("99999999999"), INT32_MAX);
    EXPECT_EQ(platform::LeadingDouble(" 2.5,7"), 2.5);
    EXPECT_EQ(platform::LeadingDouble("x"), 0.0);
}

// A decimal-comma locale made for the test from a tiny definition; the test
// is skipped where the locale compiler or its character maps are missing.
class DecimalCommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vantor-locale-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        std::ofstream(m_folder / "comma.src") << "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\n"
                                                  "grouping 3\nEND LC_NUMERIC\n";
        const std::string command = "localedef -c -i '" + (m_folder / "comma.src").string() +
                                    "' -f ANSI_X3.4-1968 '" + (m_folder / "comma").string() +
                                    "' >/dev/null 2>&1";
        [[maybe_unused]] const int status = std::system(command.c_str());
        if (!std::filesystem::exists(m_folder / "comma" / "LC_NUMERIC")) {
            GTEST_SKIP() << "no locale compiler";
        }
        setenv("LOCPATH", m_folder.c_str(), 1);
        m_comma = NewLocaleFromLocPath("comma");
        unsetenv("LOCPATH");
        if (m_comma == static_cast<locale_t>(nullptr)) {
            GTEST_SKIP() << "decimal-comma locale not loadable";
        }
        m_previous = uselocale(m_comma);
    }

    void TearDown() override {
        if (m_comma != static_cast<locale_t>(nullptr)) {
            uselocale(m_previous);
            freelocale(m_comma);
        }
        std::filesystem::remove_all(m_folder);
    }

    std::filesystem::path m_folder;
    locale_t m_comma = static_cast<locale_t>(nullptr);
    locale_t m_previous = static_cast<locale_t>(nullptr);
};

TEST_F(DecimalCommaLocale, NumbersIgnoreTheLocale) {
    char plain[16];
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
