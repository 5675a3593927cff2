// Lookups by row in the range lists: searched by halves while the list is
// known in order, yet always the answers of a scan from the front, for
// lists damaged out of order too and after every kind of change.

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "LadderTestKit.h"
#include "ladder/RangeList.h"

using namespace laddertest;

namespace {

int32_t ScanForRow(const Ranges& ranges, int32_t row)
{
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (ranges[i].Holds(row))
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t ScanForSlot(const Ranges& ranges, int32_t first, int32_t last)
{
    if (ranges.empty())
        return -1;
    if (last < ranges.front().first)
        return 0;
    for (std::size_t i = 0; i + 1 < ranges.size(); ++i) {
        if (ranges[i].last < first && ranges[i + 1].first > last)
            return static_cast<int32_t>(i + 1);
    }
    return -1;
}

// Every row and slot around the ranges, answered as the scan answers.
void ExpectScanAnswers(const RangeList<RowRange>& list, const char* context)
{
    const Ranges& ranges = list.items();
    for (int32_t row = -2; row < 44; ++row) {
        ASSERT_EQ(list.IndexHolding(row), ScanForRow(ranges, row)) << context << ", row " << row;
        for (int32_t last = row; last < row + 3; ++last)
            ASSERT_EQ(list.SlotFor(row, last), ScanForSlot(ranges, row, last)) << context << ", slot " << row;
    }
}

}  // namespace

TEST(RangeList, ListsInAndOutOfOrderAnswerAsAScan)
{
    const struct {
        const char* name;
        Ranges ranges;
    } cases[] = {
        {"empty", {}},
        {"one range", {{3, 5}}},
        {"in order with gaps", {{0, 1}, {4, 4}, {6, 9}, {20, 30}}},
        {"touching", {{0, 0}, {1, 1}, {2, 5}, {6, 6}}},
        {"overlapping", {{0, 5}, {3, 8}, {9, 9}}},
        {"out of order", {{10, 12}, {0, 2}, {5, 6}}},
        {"a range ending before it begins", {{0, 1}, {5, 3}, {6, 8}}},
        {"the same range twice", {{2, 4}, {2, 4}}},
        {"one range inside another", {{0, 20}, {5, 6}, {21, 22}}},
    };
    for (const auto& c : cases) {
        const RangeList<RowRange> list(c.ranges);
        ExpectScanAnswers(list, c.name);
    }
}

// Random edits of every kind, the order-keeping ones and those through a
// plain element, each followed by every lookup: a stale "in order" would
// show as an answer the scan does not give.
TEST(RangeList, EveryChangeKeepsTheAnswersOfAScan)
{
    std::mt19937 random(37);
    const auto pick = [&random](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    };
    for (int round = 0; round < 40; ++round) {
        RangeList<RowRange> list;
        for (int32_t first = 0; first < 40; first += pick(2, 4))
            list.push_back({first, first + pick(0, 1)});
        for (int step = 0; step < 60; ++step) {
            const std::size_t size = list.size();
            const std::size_t at = size == 0 ? 0 : static_cast<std::size_t>(pick(0, static_cast<int32_t>(size) - 1));
            const RowRange any{pick(-1, 42), pick(-1, 42)};
            switch (pick(0, 10)) {
            case 0:
                list.push_back(any);
                break;
            case 1:
                list.insert(list.cbegin() + static_cast<std::ptrdiff_t>(std::min(at, size)), {any, any});
                break;
            case 2:
                if (size > 0)
                    list.EraseAt(at);
                break;
            case 3:
                list.ShiftFrom(at, pick(-2, 2));
                break;
            case 4:
                if (size > 0)
                    list.SetLast(at, list.items()[at].last + pick(-2, 2));
                break;
            case 5:
                if (size > 0)
                    list.SetFirst(at, list.items()[at].first + pick(-2, 2));
                break;
            case 6:
                if (size > 0)
                    list.Set(at, any);
                break;
            case 7:
                if (size > 0)
                    list[at].last = any.last;  // a plain element
                break;
            case 8:
                if (size > 0)
                    list.pop_back();
                break;
            case 9:
                list.ShiftAfter(any.first, pick(-2, 2));
                break;
            default:
                list = Ranges(list.items().rbegin(), list.items().rend());
                break;
            }
            ExpectScanAnswers(list, "after an edit");
        }
    }
}

// A unit built and edited by its own row operations keeps lists in order,
// and its finds agree with a scan of the lists after every edit.
TEST(RangeList, UnitFindsAgreeWithAScanThroughInsertsAndDeletes)
{
    auto unit = MakeUnit({Cells(), LineComment(), Cells(), OutputComment(), Cells(), Cells()});
    unit->m_compiledNetworks = {Net(0, 0), Net(1, 2)};
    unit->m_compileRanges = {{3, 4}};
    std::mt19937 random(5);
    const auto pick = [&random](int32_t high) { return std::uniform_int_distribution<int32_t>(0, high)(random); };
    for (int step = 0; step < 300; ++step) {
        const int32_t row = pick(unit->RungCount() - 1);
        switch (pick(4)) {
        case 0:
        case 1:
            unit->InsertEmptyRung(row);
            break;
        case 2:
            unit->InsertLineCommentAt(row, "note");
            break;
        case 3:
            if (unit->RungCount() > 3)
                unit->RemoveRungAt(row);
            break;
        default:
            if (unit->RungCount() > 3)
                unit->DeleteRow(row);
            break;
        }
        for (int32_t r = -1; r <= unit->RungCount(); ++r) {
            ASSERT_EQ(unit->FindNetworkIndex(r), ScanForRow(unit->m_networks, r)) << "step " << step;
            ASSERT_EQ(unit->FindCompileRangeIndex(r), ScanForRow(unit->m_compileRanges, r)) << "step " << step;
            ASSERT_EQ(unit->FindCompiledNetworkIndex(r),
                      ScanForRow(Ranges(unit->m_compiledNetworks.cbegin(), unit->m_compiledNetworks.cend()), r))
                << "step " << step;
        }
    }
}
