#pragma once
// A set of small keys in one array, found by linear probing: the compile
// walks keep tens of thousands of blocks in such sets, and a table of
// nodes would ask the heap for every one. Key{} marks a free slot and is
// never a member; `Hash` spreads a key over the bits of a size_t.

#include <algorithm>
#include <cstddef>
#include <vector>

template <class Key, class Hash>
class COpenSet {
public:
    // False when the key is there already.
    bool Insert(const Key& key)
    {
        if ((m_size + 1) * 2 > m_slots.size()) {
            Grow();
        }
        std::size_t at = Home(key);
        for (; !(m_slots[at] == Key{}); at = Next(at)) {
            if (m_slots[at] == key) {
                return false;
            }
        }
        m_slots[at] = key;
        ++m_size;
        return true;
    }

    bool Contains(const Key& key) const
    {
        if (m_size == 0) {
            return false;
        }
        for (std::size_t at = Home(key); !(m_slots[at] == Key{}); at = Next(at)) {
            if (m_slots[at] == key) {
                return true;
            }
        }
        return false;
    }

    void Erase(const Key& key)
    {
        if (m_size == 0) {
            return;
        }
        std::size_t hole = Home(key);
        for (; !(m_slots[hole] == key); hole = Next(hole)) {
            if (m_slots[hole] == Key{}) {
                return;
            }
        }
        // Keys behind the hole that would no longer be found move up into it.
        for (std::size_t at = Next(hole); !(m_slots[at] == Key{}); at = Next(at)) {
            const std::size_t home = Home(m_slots[at]);
            const bool between = hole <= at ? (home > hole && home <= at) : (home > hole || home <= at);
            if (!between) {
                m_slots[hole] = m_slots[at];
                hole = at;
            }
        }
        m_slots[hole] = Key{};
        --m_size;
    }

    void Clear()
    {
        if (m_size != 0) {
            std::fill(m_slots.begin(), m_slots.end(), Key{});
            m_size = 0;
        }
    }
    std::size_t Capacity() const { return m_slots.size(); }

private:
    std::size_t Next(std::size_t at) const { return (at + 1) & (m_slots.size() - 1); }
    std::size_t Home(const Key& key) const
    {
        return static_cast<std::size_t>((Hash()(key) * 0x9E3779B97F4A7C15ull) >> 24) & (m_slots.size() - 1);
    }
    void Grow()
    {
        std::vector<Key> old(std::max<std::size_t>(64, m_slots.size() * 2));
        old.swap(m_slots);
        m_size = 0;
        for (const Key& key : old) {
            if (!(key == Key{})) {
                Insert(key);
            }
        }
    }

    std::vector<Key> m_slots;
    std::size_t m_size = 0;
};

// The hash of a block pointer for COpenSet.
struct BlockPointerHash {
    template <class Pointer>
    std::size_t operator()(Pointer block) const
    {
        return reinterpret_cast<std::size_t>(block);
    }
};
