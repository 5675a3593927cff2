#pragma once
// Short names packed into numbers, and open-addressing tables keyed by
// them: the used-element scans look the same few names up many times, and
// a packed key costs no string and no allocation per lookup.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

// A name of 1 to 8 bytes without a NUL as a number whose order is the
// names' byte order: the bytes from the top, the rest zero. 0 when the name
// does not pack. Inline: the scans pack every name they meet.
constexpr uint64_t PackedName(std::string_view name)
{
    constexpr std::size_t kBytes = sizeof(uint64_t);
    if (name.empty() || name.size() > kBytes)
        return 0;
    uint64_t key = 0;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0)
            return 0;
        key = key << 8 | byte;
    }
    return key << (8 * (kBytes - name.size()));
}

// The name a packed key holds, in bytes of the caller's: no string made.
constexpr std::string_view UnpackedName(uint64_t key, std::array<char, sizeof(uint64_t)>& bytes)
{
    std::size_t length = 0;
    for (; length < bytes.size(); ++length) {
        bytes[length] = static_cast<char>(key >> (8 * (bytes.size() - 1 - length)));
        if (bytes[length] == 0)
            break;
    }
    return std::string_view(bytes.data(), length);
}

// Packed names in open addressing, each with a value; key 0 marks a free
// slot. Half full at most, so that a probe ends soon.
template <class Value>
class CPackedTable {
public:
    std::size_t Count() const { return m_count; }

    // The key's value, put in as Value{} when the table did not hold the
    // key; the flag tells which. The value stays where it is until the next
    // key goes in.
    std::pair<Value*, bool> Emplace(uint64_t key)
    {
        if (2 * (m_count + 1) > m_slots.size())
            Grow();
        Slot& slot = m_slots[SlotOf(key)];
        if (slot.key == key)
            return {&slot.value, false};
        slot.key = key;
        ++m_count;
        return {&slot.value, true};
    }

    // Every key with its value, in no order.
    template <class Visit>
    void ForEach(Visit visit) const
    {
        for (const Slot& slot : m_slots) {
            if (slot.key != 0)
                visit(slot.key, slot.value);
        }
    }

    void Clear()
    {
        m_slots.clear();
        m_count = 0;
        m_shift = 64;
    }

private:
    struct Slot {
        uint64_t key = 0;
        Value value{};
    };

    static constexpr std::size_t kLeastSlots = 256;

    // The slot that holds the key, or the free one it goes into. The
    // multiplier spreads every byte of the key into the top bits, which
    // pick the slot: a short name fills the key's top bytes only.
    std::size_t SlotOf(uint64_t key) const
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> m_shift);
        while (m_slots[slot].key != 0 && m_slots[slot].key != key)
            slot = (slot + 1) & mask;
        return slot;
    }

    void Grow()
    {
        const std::size_t size = std::max(kLeastSlots, 2 * m_slots.size());
        std::vector<Slot> previous = std::exchange(m_slots, std::vector<Slot>(size));
        m_shift = 64 - std::countr_zero(size);
        for (Slot& old : previous) {
            if (old.key != 0)
                m_slots[SlotOf(old.key)] = std::move(old);
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
    int m_shift = 64;  // of the hash, whose top bits index the slots
};
