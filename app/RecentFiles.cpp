/*
 * Keeps m_paths free of empty and repeated entries by checking at both ways in, Add and Assign.
 */
#include "app/RecentFiles.h"

#include <algorithm>

void CRecentFileList::Add(const std::string& path) {
    if (path.empty()) {
        return;
    }
    // Erasing first keeps a listed path from pushing another out: adding C to A B C D gives C A B
    // D.
    std::erase(m_paths, path);
    m_paths.insert(m_paths.begin(), path);
    if (m_paths.size() > kSize) {
        m_paths.resize(kSize);
    }
}

void CRecentFileList::Remove(std::size_t n) {
    if (n < m_paths.size()) {
        m_paths.erase(m_paths.begin() + static_cast<std::ptrdiff_t>(n));
    }
}

std::string CRecentFileList::Get(std::size_t n) const { return n < m_paths.size() ? m_paths[n] : std::string(); }

void CRecentFileList::Assign(const std::vector<std::string>& paths) {
    m_paths.clear();
    for (const std::string& path : paths) {
        if (!path.empty() && m_paths.size() < kSize && std::ranges::find(m_paths, path) == m_paths.end()) {
            m_paths.push_back(path);
        }
    }
}
