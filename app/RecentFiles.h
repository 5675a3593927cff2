#pragma once
// The program's own list of recent projects: the newest first, at most four
// paths, each once. The window layer stores it in the user's settings
// ("My Recent File List", entries "MyFile1" to "MyFile4") and shows it as
// the commands 57616 to 57619.

#include <cstddef>
#include <string>
#include <vector>

class CRecentFileList {
public:
    static constexpr std::size_t kSize = 4;
    static constexpr int kFirstCommand = 57616;
    static constexpr const char* kSection = "My Recent File List";
    static constexpr const char* kEntryFormat = "MyFile%d";
    static constexpr std::size_t kDisplayLength = 30;

    // Puts the path at the top; a path already listed moves there, and the
    // oldest entry goes when the list is full. An empty path is ignored.
    void Add(const std::string& path);
    // Drops entry n; the entries below move up. Out of range: nothing.
    void Remove(std::size_t n);
    // Entry n, empty when there is none.
    std::string Get(std::size_t n) const;
    std::size_t GetSize() const { return m_paths.size(); }
    const std::vector<std::string>& Paths() const { return m_paths; }
    // Replaces the list with the stored entries, in order; empty ones are
    // skipped, repeats kept once.
    void Assign(const std::vector<std::string>& paths);

private:
    std::vector<std::string> m_paths;
};
