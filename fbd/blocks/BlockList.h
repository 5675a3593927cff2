#pragma once
// The blocks a block's output drives. Nearly every block drives one or two,
// and a large diagram has tens of thousands of blocks: those two are held in
// the block itself, more go to the heap. It lives in its block, which is
// never copied or moved, so neither is it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

class CFBDBlock;

class CBlockList {
public:
    using value_type = CFBDBlock*;
    using size_type = std::size_t;
    using iterator = CFBDBlock**;
    using const_iterator = CFBDBlock* const*;

    CBlockList() = default;
    CBlockList(std::initializer_list<CFBDBlock*> blocks) { *this = blocks; }
    ~CBlockList()
    {
        if (OnHeap())
            delete[] m_heap;
    }
    CBlockList(const CBlockList&) = delete;
    CBlockList& operator=(const CBlockList&) = delete;
    CBlockList& operator=(std::initializer_list<CFBDBlock*> blocks)
    {
        clear();
        for (CFBDBlock* block : blocks)
            push_back(block);
        return *this;
    }

    iterator begin() { return Data(); }
    iterator end() { return Data() + m_size; }
    const_iterator begin() const { return Data(); }
    const_iterator end() const { return Data() + m_size; }
    size_type size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    CFBDBlock* front() const { return Data()[0]; }
    CFBDBlock* operator[](size_type index) const { return Data()[index]; }

    void push_back(CFBDBlock* block)
    {
        if (m_size == m_capacity)
            Grow();
        Data()[m_size++] = block;
    }
    void clear() { m_size = 0; }
    iterator erase(const_iterator at) { return erase(at, at + 1); }
    iterator erase(const_iterator first, const_iterator last)
    {
        const auto from = const_cast<iterator>(first);
        const iterator rest = std::move(const_cast<iterator>(last), end(), from);
        m_size = static_cast<uint32_t>(rest - begin());
        return from;
    }

    friend bool operator==(const CBlockList& list, const std::vector<CFBDBlock*>& blocks)
    {
        return std::equal(list.begin(), list.end(), blocks.begin(), blocks.end());
    }

private:
    static constexpr uint32_t kInPlace = 2;

    // Once on the heap a list stays there, so its capacity tells where it is.
    bool OnHeap() const { return m_capacity != kInPlace; }
    CFBDBlock** Data() { return OnHeap() ? m_heap : m_inPlace; }
    CFBDBlock* const* Data() const { return OnHeap() ? m_heap : m_inPlace; }

    void Grow()
    {
        const uint32_t capacity = m_capacity * 2;
        auto* grown = new CFBDBlock*[capacity];
        std::copy(begin(), end(), grown);
        if (OnHeap())
            delete[] m_heap;
        m_heap = grown;
        m_capacity = capacity;
    }

    union {
        CFBDBlock* m_inPlace[kInPlace] = {};
        CFBDBlock** m_heap;
    };
    uint32_t m_size = 0;
    uint32_t m_capacity = kInPlace;
};
