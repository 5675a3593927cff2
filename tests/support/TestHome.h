#pragma once
// A fresh temporary home for a test program: the user's data and settings
// folders point into it while it lives, so a real user's files are never
// touched, and it is removed at the end.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class CTestHome {
public:
    explicit CTestHome(const char* name)
    {
        m_path = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
        if (mkdtemp(m_path.data()) == nullptr) {
            m_path.clear();
            return;
        }
        setenv("XDG_DATA_HOME", (m_path + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_path + "/config").c_str(), 1);
    }
    ~CTestHome()
    {
        std::error_code ignored;
        if (!m_path.empty()) {
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    CTestHome(const CTestHome&) = delete;
    CTestHome& operator=(const CTestHome&) = delete;

    bool IsValid() const { return !m_path.empty(); }

private:
    std::string m_path;
};
