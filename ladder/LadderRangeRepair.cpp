// Repair of the networks, compile ranges and compiled networks after a row
// was inserted, removed or changed. The rows are renumbered already when
// these run; the lists still hold the old numbers.

#include <algorithm>

#include "ladder/LadderProgram.h"

namespace {

using Index = std::ptrdiff_t;

// Shifts the entries from index on (none for a negative index).
template <typename Range>
void ShiftFrom(RangeList<Range>& ranges, Index from, int32_t by)
{
    // A lookup that found no slot gives -1, so callers pass its result straight in: nothing lies
    // below, nothing shifts.
    if (from >= 0)
        ranges.ShiftFrom(static_cast<std::size_t>(from), by);
}

// Inserts the pairs in order at index, or appends them for -1.
void InsertAt(RangeList<RowRange>& ranges, Index at, std::initializer_list<RowRange> pairs)
{
    // The index is capped at the size, so an index past the end appends as well.
    const auto where = at < 0 ? ranges.cend() : ranges.cbegin() + std::min<Index>(at, static_cast<Index>(ranges.size()));
    ranges.insert(where, pairs);
}

// Moves the last row of the range at index by `by`.
void MoveLast(RangeList<RowRange>& ranges, Index at, int32_t by)
{
    // The index is used unchecked, so unlike the two helpers above this one needs an entry that
    // was really found.
    const std::size_t index = static_cast<std::size_t>(at);
    ranges.SetLast(index, ranges.items()[index].last + by);
}

// Swaps one entry for several at the same place, which keeps the order of the list. The pairs must
// carry new row numbers already, since nothing here shifts them.
void ReplaceAt(RangeList<RowRange>& ranges, Index at, std::initializer_list<RowRange> pairs)
{
    ranges.EraseAt(static_cast<std::size_t>(at));
    InsertAt(ranges, at, pairs);
}

}  // namespace

// Shifts no other entry, so the range and the list must already agree on row numbers. The callers
// here are the updates that leave the number of rows alone.
void CLadderProgram::InsertCompileRange(const RowRange& range)
{
    InsertAt(m_compileRanges, FindCompileRangeSlot(range.first, range.last), {range});
}

void CLadderProgram::DropCompiledNetwork(int32_t index)
{
    // Copied first, because the entry is gone after the erase.
    const RowRange range = m_compiledNetworks.items()[static_cast<std::size_t>(index)];
    m_compiledNetworks.EraseAt(static_cast<std::size_t>(index));
    InsertCompileRange(range);
}

// The row is looked up among the compiled networks first, then among the ranges waiting for a
// compile, and the first match settles it. In each branch the entries below move down by one
// before new pairs go in, because the pairs are written in new numbers and a later shift would
// count the row twice.
void CLadderProgram::ExtendRangesAfterInsert(int32_t row, int32_t kind, int32_t compiledFirst, int32_t rangeFirst)
{
    const int32_t a = row;
    if (const Index xi = FindCompiledNetworkIndex(a); xi >= 0) {
        const RowRange x = m_compiledNetworks.items()[static_cast<std::size_t>(xi)];
        if (kind == kRowCells && !(compiledFirst < a && a <= x.last)) {
            // A rung above the network's first cell rung: the network moves
            // down whole and the new rung waits for its own compile.
            ShiftFrom(m_compiledNetworks, xi, +1);
            // The slot is found while the list still has its old numbers. With a network {4, 7},
            // compiledFirst 4 and a new rung at 4, the network becomes {5, 8} and {4, 4} waits for
            // a compile.
            const Index slot = FindCompileRangeSlot(a, a);
            ShiftFrom(m_compileRanges, slot, +1);
            InsertAt(m_compileRanges, slot, {{a, a}});
            return;
        }
        // The network itself stays out of the shift: it loses its compiled state and returns below
        // as compile ranges.
        ShiftFrom(m_compiledNetworks, xi + 1, +1);
        m_compiledNetworks.EraseAt(static_cast<std::size_t>(xi));
        const Index slot = FindCompileRangeSlot(x.first, x.last);
        ShiftFrom(m_compileRanges, slot, +1);
        // A cell rung splits the rows and any other row only lengthens them. For {4, 7} and a row
        // at 6, a cell rung gives {4, 6} and {7, 8}, another kind gives {4, 8}.
        if (kind == kRowCells)
            InsertAt(m_compileRanges, slot, {{x.first, a}, {a + 1, x.last + 1}});
        else
            InsertAt(m_compileRanges, slot, {{x.first, x.last + 1}});
        return;
    }
    if (m_nRungCount == a + 2) {
        // Directly above the empty last row.
        m_compileRanges.push_back({a, a});
        return;
    }
    const Index yi = FindCompileRangeIndex(a);
    if (yi < 0 || rangeFirst == -1)
        return;
    const RowRange y = m_compileRanges.items()[static_cast<std::size_t>(yi)];
    // Compiled networks below the waiting range move down too. Their slot is looked up by the old
    // bounds of the range, so this comes before the range changes.
    ShiftFrom(m_compiledNetworks, FindCompiledNetworkSlot(y.first, y.last), +1);
    if (kind == kRowCells && (rangeFirst >= a || y.last < a)) {
        // The shift includes the range itself: {4, 7} with a rung at 4 and rangeFirst 4 turns into
        // {4, 4} and {5, 8}.
        ShiftFrom(m_compileRanges, yi, +1);
        InsertAt(m_compileRanges, yi, {{a, a}});
    } else if (kind == kRowCells) {
        ShiftFrom(m_compileRanges, yi + 1, +1);
        ReplaceAt(m_compileRanges, yi, {{y.first, a}, {a + 1, y.last + 1}});
    } else {
        ShiftFrom(m_compileRanges, yi + 1, +1);
        MoveLast(m_compileRanges, yi, +1);
    }
}

// Keeps the list of all networks in step, whether compiled or not. It uses the same shift, split
// and lengthen steps as the ranges, but a row found in no network gets one here.
void CLadderProgram::ExtendNetworksAfterInsert(int32_t row, int32_t kind, int32_t netFirst)
{
    const int32_t a = row;
    const Index qi = FindNetworkIndex(a);
    if (qi < 0) {
        // Appended, as while loading: a row below a comment row belongs to
        // the comment's network.
        const Index above = a > 0 && RowIsComment(a - 1) ? FindNetworkIndex(a - 1) : -1;
        if (above >= 0)
            MoveLast(m_networks, above, +1);
        else
            m_networks.push_back({a, a});
        return;
    }
    const RowRange q = m_networks.items()[static_cast<std::size_t>(qi)];
    if (kind == kRowCells && netFirst >= a && a >= q.first) {
        ShiftFrom(m_networks, qi, +1);
        InsertAt(m_networks, qi, {{a, a}});
    } else if (kind == kRowCells) {
        // The links above reach the new empty rung; the rows below it start
        // a network of their own.
        ShiftFrom(m_networks, qi + 1, +1);
        // For {3, 5} and a rung at 4 this gives {3, 4} and {5, 6}.
        ReplaceAt(m_networks, qi, {{q.first, a}, {a + 1, q.last + 1}});
    } else {
        ShiftFrom(m_networks, qi + 1, +1);
        MoveLast(m_networks, qi, +1);
    }
}

// The counterpart of the insert: row is the number the removed row had, and everything below moves
// up by one. A compiled network that loses a row gives up its compiled state, and what is left of
// it waits for a compile.
void CLadderProgram::ShrinkRangesAfterDelete(int32_t row, int32_t kind)
{
    const int32_t a = row;
    if (const Index xi = FindCompiledNetworkIndex(a); xi >= 0) {
        const RowRange x = m_compiledNetworks.items()[static_cast<std::size_t>(xi)];
        m_compiledNetworks.EraseAt(static_cast<std::size_t>(xi));
        ShiftFrom(m_compiledNetworks, xi, -1);
        const Index slot = FindCompileRangeSlot(x.first, x.last);
        ShiftFrom(m_compileRanges, slot, -1);
        // The removed row was the whole network, so nothing is left to compile. The lists below
        // were shifted before this exit.
        if (x.first == a && x.last == a)
            return;
        // Only a cell rung strictly inside parts the rows above from those below: {4, 7} without 5
        // gives {4, 4} and {5, 6}, but without 4 it gives {4, 6}.
        if (a == x.first || a == x.last || kind != kRowCells)
            InsertAt(m_compileRanges, slot, {{x.first, x.last - 1}});
        else
            InsertAt(m_compileRanges, slot, {{x.first, a - 1}, {a, x.last - 1}});
        return;
    }
    const Index yi = FindCompileRangeIndex(a);
    if (yi < 0)
        return;
    ShiftFrom(m_compileRanges, yi + 1, -1);
    const RowRange y = m_compileRanges.items()[static_cast<std::size_t>(yi)];
    if (y.first == a && y.last == a)
        m_compileRanges.EraseAt(static_cast<std::size_t>(yi));
    else if (a == y.first || a == y.last || kind != kRowCells)
        MoveLast(m_compileRanges, yi, -1);
    else
        ReplaceAt(m_compileRanges, yi, {{y.first, a - 1}, {a, y.last - 1}});
    // No compiled network holds the row in this branch, so whole networks move and none changes
    // its length.
    m_compiledNetworks.ShiftAfter(a, -1);
}

void CLadderProgram::ShrinkNetworksAfterDelete(int32_t row, int32_t kind, int32_t netFirst)
{
    const int32_t a = row;
    const Index qi = FindNetworkIndex(a);
    if (qi < 0)
        return;
    ShiftFrom(m_networks, qi + 1, -1);
    const RowRange q = m_networks.items()[static_cast<std::size_t>(qi)];
    // The lower bound is netFirst and not q.first. With {3, 6} and netFirst 4, removing 4 leaves
    // one network {3, 5}, while removing 5 gives {3, 4} and {5, 5}.
    if (kind == kRowCells && netFirst < a && a < q.last) {
        ReplaceAt(m_networks, qi, {{q.first, a - 1}, {a, q.last - 1}});
        return;
    }
    // A network left without rows (its one rung, or a lone comment row) goes.
    if (q.first == a && q.last == a)
        m_networks.EraseAt(static_cast<std::size_t>(qi));
    else
        MoveLast(m_networks, qi, -1);
}

// Rows keep their numbers here, so ranges are only joined, split or sent back for a compile. A
// nonzero mode drops the compiled network of the row without looking at the change flags. The
// result is 0 on every path.
int32_t CLadderProgram::UpdateRangesForRow(int32_t row, int32_t mode)
{
    const int32_t a = row;
    const Index xi = FindCompiledNetworkIndex(a);
    if (mode != 0) {
        if (xi >= 0)
            DropCompiledNetwork(static_cast<int32_t>(xi));
        return 0;
    }
    const CLadderRung* rung = GetRung(a);
    const bool linked = rung != nullptr && rung->HasLinkFlag();

    if (xi >= 0) {
        const RowRange x = m_compiledNetworks.items()[static_cast<std::size_t>(xi)];
        if (m_bLinkAdded) {
            // Taken before the erase, which changes the size it is compared with.
            const bool lastCompiled = static_cast<std::size_t>(xi) + 1 == m_compiledNetworks.size();
            m_compiledNetworks.EraseAt(static_cast<std::size_t>(xi));
            // A link added above the last row joins rows of the same network, so its bounds stay
            // and only the compile is due again.
            if (a != x.last) {
                InsertCompileRange(x);
            } else if (m_nRungCount == a + 3 && lastCompiled) {
                // Linked down to the rung above the empty last row.
                int32_t last = x.last;
                if (!m_compileRanges.empty()) {
                    last = m_compileRanges.items().back().last;
                    m_compileRanges.pop_back();
                }
                // With 9 rows, x {4, 6} and a last waiting range {7, 7}, a link at 6 gives {4, 7}.
                m_compileRanges.push_back({x.first, last});
            } else if (const Index zi = FindCompiledNetworkIndex(x.last + 1); zi >= 0) {
                // The compiled network below is taken in and loses its compiled state too: {4, 6}
                // and {7, 9} become one range {4, 9}.
                const int32_t last = m_compiledNetworks.items()[static_cast<std::size_t>(zi)].last;
                m_compiledNetworks.EraseAt(static_cast<std::size_t>(zi));
                InsertCompileRange({x.first, last});
            } else if (const Index yi = FindCompileRangeIndex(x.last + 1); yi >= 0) {
                // The range below is waiting already, so it grows upward instead of a second entry
                // being made.
                m_compileRanges.SetFirst(static_cast<std::size_t>(yi), x.first);
            } else {
                InsertCompileRange(x);
            }
        } else if (m_bLinkRemoved && a != x.last) {
            m_compiledNetworks.EraseAt(static_cast<std::size_t>(xi));
            // Another link left on the rung still holds the rows together. Without one, {4, 7}
            // parts at 5 into {4, 5} and {6, 7}.
            if (linked) {
                InsertCompileRange(x);
            } else {
                InsertCompileRange({x.first, a});
                InsertCompileRange({a + 1, x.last});
            }
        } else if (m_bCellChanged) {
            DropCompiledNetwork(static_cast<int32_t>(xi));
        }
        return 0;
    }

    // A row that is waiting already needs nothing for a changed cell; only links can move the
    // bounds of its range.
    const Index yi = FindCompileRangeIndex(a);
    if (yi < 0)
        return 0;
    const RowRange y = m_compileRanges.items()[static_cast<std::size_t>(yi)];
    if (m_bLinkAdded && a == y.last) {
        if (const Index zi = FindCompiledNetworkIndex(a + 1); zi >= 0) {
            m_compileRanges.SetLast(static_cast<std::size_t>(yi), m_compiledNetworks.items()[static_cast<std::size_t>(zi)].last);
            m_compiledNetworks.EraseAt(static_cast<std::size_t>(zi));
        } else if (const Index next = FindCompileRangeIndex(a + 1); next >= 0) {
            const RowRange merged{y.first, m_compileRanges.items()[static_cast<std::size_t>(next)].last};
            m_compileRanges.EraseAt(static_cast<std::size_t>(next));
            // Looked up again by row, since the erase can move the entry; the row is still inside
            // it.
            const Index at = FindCompileRangeIndex(a);
            m_compileRanges.Set(static_cast<std::size_t>(at), merged);
        }
    } else if (m_bLinkRemoved && a != y.last && !linked) {
        ReplaceAt(m_compileRanges, yi, {{y.first, a}, {a + 1, y.last}});
    }
    return 0;
}

// Makes the same joins and splits in the list of all networks, where compiled state plays no part.
// A link added inside a network changes nothing, nor does one at its end with no network below.
void CLadderProgram::UpdateNetworkLinks(int32_t row)
{
    const int32_t a = row;
    const Index qi = FindNetworkIndex(a);
    if (qi < 0)
        return;
    const RowRange q = m_networks.items()[static_cast<std::size_t>(qi)];
    if (m_bLinkAdded && a == q.last) {
        const Index next = FindNetworkIndex(q.last + 1);
        if (next < 0)
            return;
        const RowRange merged{q.first, m_networks.items()[static_cast<std::size_t>(next)].last};
        m_networks.EraseAt(static_cast<std::size_t>(next));
        m_networks.Set(static_cast<std::size_t>(FindNetworkIndex(a)), merged);
        return;
    }
    const CLadderRung* rung = GetRung(a);
    // A split needs the rung to exist and to have no link left; a link removed from the last row
    // has nothing below it to part.
    if (m_bLinkRemoved && a != q.last && rung != nullptr && !rung->HasLinkFlag())
        ReplaceAt(m_networks, qi, {{q.first, a}, {a + 1, q.last}});
}
