#pragma once
// A list of row ranges (networks, compile ranges, compiled networks) that
// knows when it is in order: every range's first row at or before its last,
// and every range ending before the next one begins. Such a list is searched
// by halves; one out of order (a damaged file) is searched from the front,
// as it always was, so the answers never differ.
//
// The edits the unit makes while rows come and go keep the order known by
// looking at the neighbours of what they change. Any other way to change the
// ranges in place (a non-const element, iterator or the whole vector) only
// marks the order unknown, and the next search checks the whole list once.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

template <typename Range>
class RangeList {
public:
    using Items = std::vector<Range>;
    using value_type = Range;
    using size_type = typename Items::size_type;
    using iterator = typename Items::iterator;
    using const_iterator = typename Items::const_iterator;
    using reference = Range&;
    using const_reference = const Range&;

    RangeList() = default;
    RangeList(std::initializer_list<Range> items) : m_items(items), m_order(Order::Unknown) {}
    RangeList(Items items) : m_items(std::move(items)), m_order(Order::Unknown) {}
    RangeList& operator=(Items items)
    {
        m_items = std::move(items);
        m_order = Order::Unknown;
        return *this;
    }
    RangeList& operator=(std::initializer_list<Range> items) { return *this = Items(items); }

    operator const Items&() const { return m_items; }
    const Items& items() const { return m_items; }
    bool operator==(const RangeList& other) const { return m_items == other.m_items; }
    friend bool operator==(const RangeList& list, const Items& items) { return list.m_items == items; }

    // --- reading ----------------------------------------------------------
    size_type size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    const Range& operator[](size_type index) const { return m_items[index]; }
    const Range& at(size_type index) const { return m_items.at(index); }
    const Range& front() const { return m_items.front(); }
    const Range& back() const { return m_items.back(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    const_iterator cbegin() const { return m_items.cbegin(); }
    const_iterator cend() const { return m_items.cend(); }

    // Index of the first range that holds the row; -1 for none.
    int32_t IndexHolding(int32_t row) const
    {
        if (!InOrder()) {
            for (std::size_t i = 0; i < m_items.size(); ++i) {
                if (m_items[i].Holds(row))
                    return static_cast<int32_t>(i);
            }
            return -1;
        }
        // The last range that begins at or before the row is the only one
        // that may hold it.
        const auto after = std::upper_bound(m_items.begin(), m_items.end(), row,
                                            [](int32_t r, const Range& range) { return r < range.first; });
        if (after == m_items.begin() || !std::prev(after)->Holds(row))
            return -1;
        return static_cast<int32_t>(std::prev(after) - m_items.begin());
    }

    // Index at which (first, last) goes between the ranges around it: 0 before
    // the first range, else the first i + 1 where range i ends before first
    // and range i + 1 begins after last; -1 for none (append).
    int32_t SlotFor(int32_t first, int32_t last) const
    {
        if (m_items.empty())
            return -1;
        if (last < m_items.front().first)
            return 0;
        if (!InOrder()) {
            for (std::size_t i = 0; i + 1 < m_items.size(); ++i) {
                if (m_items[i].last < first && m_items[i + 1].first > last)
                    return static_cast<int32_t>(i + 1);
            }
            return -1;
        }
        // Ends and beginnings both rise: the only candidate is the range
        // before the first one that begins after last.
        const auto after = std::upper_bound(m_items.begin(), m_items.end(), last,
                                            [](int32_t l, const Range& range) { return l < range.first; });
        if (after == m_items.end() || std::prev(after)->last >= first)
            return -1;
        return static_cast<int32_t>(after - m_items.begin());
    }

    // --- edits that keep the order known ----------------------------------
    void clear()
    {
        m_items.clear();
        m_order = Order::Sorted;
    }
    void reserve(size_type count) { m_items.reserve(count); }
    void push_back(Range range)
    {
        m_items.push_back(std::move(range));
        Recheck(m_items.size() - 1, 1);
    }
    void pop_back()
    {
        Taken();
        m_items.pop_back();
    }
    iterator insert(const_iterator where, Range range)
    {
        const std::size_t at = static_cast<std::size_t>(where - m_items.cbegin());
        const auto it = m_items.insert(where, std::move(range));
        Recheck(at, 1);
        return it;
    }
    iterator insert(const_iterator where, std::initializer_list<Range> ranges)
    {
        const std::size_t at = static_cast<std::size_t>(where - m_items.cbegin());
        const auto it = m_items.insert(where, ranges);
        Recheck(at, ranges.size());
        return it;
    }
    // Taking ranges out of a list in order leaves it in order.
    iterator erase(const_iterator where)
    {
        Taken();
        return m_items.erase(where);
    }
    iterator erase(const_iterator from, const_iterator to)
    {
        Taken();
        return m_items.erase(from, to);
    }
    void EraseAt(std::size_t index) { erase(m_items.cbegin() + static_cast<std::ptrdiff_t>(index)); }

    // Moves the rows of the ranges from index on (none for an index past
    // the end) by `by`.
    void ShiftFrom(std::size_t index, int32_t by)
    {
        for (std::size_t i = index; i < m_items.size(); ++i)
            m_items[i].Shift(by);
        if (index < m_items.size())
            Recheck(index, 0);
    }
    // Moves the rows of every range that begins after row by `by`.
    void ShiftAfter(int32_t row, int32_t by)
    {
        if (!InOrder()) {
            for (Range& range : m_items) {
                if (range.first > row)
                    range.Shift(by);
            }
            m_order = Order::Unknown;
            return;
        }
        const auto after = std::upper_bound(m_items.begin(), m_items.end(), row,
                                            [](int32_t r, const Range& range) { return r < range.first; });
        ShiftFrom(static_cast<std::size_t>(after - m_items.begin()), by);
    }
    void Set(std::size_t index, Range range)
    {
        m_items[index] = std::move(range);
        Recheck(index, 1);
    }
    void SetFirst(std::size_t index, int32_t first)
    {
        m_items[index].first = first;
        Recheck(index, 1);
    }
    void SetLast(std::size_t index, int32_t last)
    {
        m_items[index].last = last;
        Recheck(index, 1);
    }

    // --- any other change -------------------------------------------------
    Range& operator[](size_type index) { return Changed()[index]; }
    Range& at(size_type index) { return Changed().at(index); }
    Range& front() { return Changed().front(); }
    Range& back() { return Changed().back(); }
    iterator begin() { return Changed().begin(); }
    iterator end() { return Changed().end(); }
    template <typename... Args>
    Range& emplace_back(Args&&... args)
    {
        return Changed().emplace_back(std::forward<Args>(args)...);
    }

private:
    enum class Order : uint8_t { Unknown, Sorted, Unsorted };

    static bool Ordered(const Range& range) { return range.first <= range.last; }
    static bool Ordered(const Range& before, const Range& after) { return before.last < after.first; }

    bool InOrder() const
    {
        if (m_order == Order::Unknown) {
            bool sorted = true;
            for (std::size_t i = 0; i < m_items.size() && sorted; ++i)
                sorted = Ordered(m_items[i]) && (i == 0 || Ordered(m_items[i - 1], m_items[i]));
            m_order = sorted ? Order::Sorted : Order::Unsorted;
        }
        return m_order == Order::Sorted;
    }

    // A list out of order may come into order by any edit.
    void Taken()
    {
        if (m_order == Order::Unsorted)
            m_order = Order::Unknown;
    }

    // After the ranges at index .. index + count - 1 were put in or changed
    // (none: a boundary at index moved), a list known in order stays so
    // when they are in order among themselves and with their neighbours.
    void Recheck(std::size_t index, std::size_t count)
    {
        Taken();
        if (m_order != Order::Sorted)
            return;
        const std::size_t end = std::min(index + count, m_items.size());
        bool sorted = true;
        for (std::size_t i = index; i < end && sorted; ++i)
            sorted = Ordered(m_items[i]);
        for (std::size_t i = index == 0 ? 1 : index; i <= end && i < m_items.size() && sorted; ++i)
            sorted = Ordered(m_items[i - 1], m_items[i]);
        if (!sorted)
            m_order = Order::Unsorted;
    }

    Items& Changed()
    {
        m_order = Order::Unknown;
        return m_items;
    }

    Items m_items;
    mutable Order m_order = Order::Sorted;
};
