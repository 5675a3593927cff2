#pragma once
// A per-user data folder of the benchmark's own (XDG_DATA_HOME) while it
// lives: undo steps and autosave copies go there, and go with it.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

class BenchHome {
public:
    BenchHome()
    {
        m_home = (std::filesystem::temp_directory_path() / "vantor-bench-XXXXXX").string();
        m_made = mkdtemp(m_home.data()) != nullptr;
        const char* saved = std::getenv("XDG_DATA_HOME");
        m_hadPrevious = saved != nullptr;
        m_previous = saved != nullptr ? saved : "";
        if (m_made)
            setenv("XDG_DATA_HOME", m_home.c_str(), 1);
    }
    ~BenchHome()
    {
        if (m_hadPrevious)
            setenv("XDG_DATA_HOME", m_previous.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        if (m_made)
            std::filesystem::remove_all(m_home);
    }
    BenchHome(const BenchHome&) = delete;
    BenchHome& operator=(const BenchHome&) = delete;

    bool Made() const { return m_made; }

private:
    std::string m_home;
    std::string m_previous;
    bool m_hadPrevious = false;
    bool m_made = false;
};
