#pragma once
// Puts a decimal-comma numeric locale in force on the calling thread while
// it lives, as the window layer's locale may be. The locale is compiled for
// the test from a tiny definition; Active() is false where that cannot be
// done (no locale compiler), and the test should then skip.

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale.h>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

class DecimalCommaLocale {
public:
    DecimalCommaLocale()
    {
        char pattern[] = "/tmp/vantor-locale-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            return;
        m_folder = pattern;
        std::ofstream(m_folder / "comma.src") << "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\n"
                                                  "grouping 3\nEND LC_NUMERIC\n";
        const std::string command = "localedef -c -i '" + (m_folder / "comma.src").string() +
                                    "' -f ANSI_X3.4-1968 '" + (m_folder / "comma").string() +
                                    "' >/dev/null 2>&1";
        [[maybe_unused]] const int status = std::system(command.c_str());
        if (!std::filesystem::exists(m_folder / "comma" / "LC_NUMERIC"))
            return;
        setenv("LOCPATH", m_folder.c_str(), 1);
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();  // glibc keeps a small allocation for a LOCPATH locale
#endif
        m_comma = newlocale(LC_NUMERIC_MASK, "comma", static_cast<locale_t>(nullptr));
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
        unsetenv("LOCPATH");
        if (m_comma != static_cast<locale_t>(nullptr))
            m_previous = uselocale(m_comma);
    }

    ~DecimalCommaLocale()
    {
        if (m_comma != static_cast<locale_t>(nullptr)) {
            uselocale(m_previous);
            freelocale(m_comma);
        }
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder);
    }

    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    // True when printf now writes 1.5 as "1,5".
    bool Active() const
    {
        if (m_comma == static_cast<locale_t>(nullptr))
            return false;
        char plain[16];
        std::snprintf(plain, sizeof plain, "%.1f", 1.5);
        return std::string(plain) == "1,5";
    }

private:
    std::filesystem::path m_folder;
    locale_t m_comma = static_cast<locale_t>(nullptr);
    locale_t m_previous = static_cast<locale_t>(nullptr);
};
