#pragma once
// The connected groups of a network's blocks, by their places: a union-find
// that counts its groups as links join them. The converter keeps one while
// it links blocks, so the duplicate merge and the split into connected
// groups need no walk of their own over a large network, and a network
// that is one group moves whole.

#include <cstddef>
#include <cstdint>
#include <vector>

class CFBDNetwork;

class CBlockGroups {
public:
    CBlockGroups() = default;
    // The groups of the network's links; numbers its blocks.
    explicit CBlockGroups(const CFBDNetwork& network);

    // A group of its own for the block at the next place.
    void Add();
    void Join(std::size_t a, std::size_t b);
    std::size_t Root(std::size_t at);
    bool Together(std::size_t a, std::size_t b) { return Root(a) == Root(b); }
    std::size_t Count() const { return m_count; }
    std::size_t Size() const { return m_parent.size(); }
    // Drops the places `removed(place)` holds true for, each joined with a
    // place that stays; the others move up and keep their groups.
    template <class Removed>
    void Compact(Removed removed);
    void Clear();

private:
    std::vector<uint32_t> m_parent;
    std::size_t m_count = 0;
};

template <class Removed>
void CBlockGroups::Compact(Removed removed)
{
    constexpr uint32_t kNone = UINT32_MAX;
    const std::size_t size = m_parent.size();
    std::vector<uint32_t> roots(size);
    for (std::size_t i = 0; i < size; ++i)
        roots[i] = static_cast<uint32_t>(Root(i));
    // Each group's new root is its first place that stays.
    std::vector<uint32_t> firstKept(size, kNone);
    uint32_t kept = 0;
    m_count = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (removed(i))
            continue;
        uint32_t& root = firstKept[roots[i]];
        if (root == kNone) {
            root = kept;
            ++m_count;
        }
        m_parent[kept++] = root;
    }
    m_parent.resize(kept);
}
