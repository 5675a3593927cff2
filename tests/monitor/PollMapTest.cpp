// The address map and the read planning, without a PLC.

#include "monitor/PollMap.h"

#include <gtest/gtest.h>

namespace {

// Checks how element names become coil and register addresses, how requested numbers become read
// groups, and how reply bytes become named results. A planner rounds each number down to the start
// of its group and gives {start, count} pairs; MergePollGroups then joins touching pairs in place
// up to a limit, and the decoders name the values from the group's start address. Numbers()
// supplies the request lists, with the first member of each entry left at 0. X numbers go in as
// their written octal digits, so 17 stands for coil 15.
MonitorRequestList Numbers(std::initializer_list<int32_t> numbers)
{
    MonitorRequestList list;
    for (const int32_t n : numbers) {
        list.push_back({0, n});
    }
    return list;
}

TEST(PollMapTest, MapsElementsToCoilsAndRegisters)
{
    struct Case {
        const char* element;
        bool coil;
        int32_t address;  // -1: refused
    };
    // The rows sit on the edges of the ranges. M1535 and M1536 are 2047 and 7424, and S1023 and
    // S1024 are 3071 and 4352, so each series goes on in another area. Y010 is 256 + 8 = 264. As
    // registers, C199 and C200 are neighbours, but from C200 on each counter takes two: C210 is
    // 17096 + 20.
    const Case cases[] = {
        {"X000", true, 0},        {"X017", true, 15},       {"X377", true, 255},     {"X8", true, -1},
        {"X18", true, -1},        {"Y010", true, 264},      {"M0", true, 512},       {"M1535", true, 2047},
        {"M1536", true, 7424},    {"M7679", true, 13567},   {"M7680", true, -1},     {"M8000", true, 3840},
        {"M8511", true, 4351},    {"S1023", true, 3071},    {"S1024", true, 4352},   {"S4096", true, -1},
        {"T511", true, 3583},     {"C255", true, 3839},     {"C256", true, -1},      {"D0", true, -1},
        {"m10", true, -1},        {"M", true, -1},          {"M99999999999", true, -1},
        {"T5", false, 16389},     {"C199", false, 17095},   {"C200", false, 17096},  {"C210", false, 17116},
        {"D0", false, 17208},     {"D8511", false, 25719},  {"D8512", false, -1},    {"Z3", false, 25726},
        {"V3", false, 25727},     {"V16", false, -1},       {"X0", false, -1},       {"#", false, -1},
    };
    for (const Case& c : cases) {
        int32_t address = -1;
        const bool found = c.coil ? GetCoilAddress(c.element, address) : GetRegisterAddress(c.element, address);
        EXPECT_EQ(found, c.address >= 0) << c.element;
        if (found) {
            EXPECT_EQ(address, c.address) << c.element;
            if (c.coil) {
                // The way back from address to name. It holds because the accepted coils in the
                // table are spelled as CoilElementName writes them, X and Y with three octal
                // digits.
                EXPECT_EQ(CoilElementName(address), c.element[0] == 'X' || c.element[0] == 'Y' ? std::string(c.element)
                                                                                                : std::string(c.element));
            }
        }
    }
    // "18" gives 1 * 8 + 8 = 16, so a caller has to refuse the digits 8 and 9 itself, as
    // GetCoilAddress does for X18. A number too large for the result gives -1.
    EXPECT_EQ(ParseOctal("17"), 15);
    EXPECT_EQ(ParseOctal("18"), 16);  // digits are not checked
    EXPECT_EQ(ParseOctal("777777777777777"), -1);
}

TEST(PollMapTest, PlansCoilGroupsOfWholeBytes)
{
    // X0 and X5 share the group at 0, and 17 is coil 15 in the group at 8. The planner leaves
    // touching groups apart; joining them is the separate step that follows.
    std::vector<PollGroup> x = PlanCoilGroups('X', Numbers({0, 5, 17}), false);
    EXPECT_EQ(x, (std::vector<PollGroup>{{0, 8}, {8, 8}}));
    MergePollGroups(x, pollmap::kCoilsPerRead);
    EXPECT_EQ(x, (std::vector<PollGroup>{{0, 16}}));

    std::vector<PollGroup> m = PlanCoilGroups('M', Numbers({1535, 1536}), false);
    MergePollGroups(m, pollmap::kCoilsPerRead);
    EXPECT_EQ(m, (std::vector<PollGroup>{{2040, 8}, {7424, 8}}));

    // The last argument makes timer and counter groups four coils wide instead of eight. T197 is
    // coil 3269: rounded down to a multiple of 4 it gives 3268, to a multiple of 8 it gives 3264.
    EXPECT_EQ(PlanCoilGroups('T', Numbers({197}), true), (std::vector<PollGroup>{{3268, 4}}));
    EXPECT_EQ(PlanCoilGroups('T', Numbers({197}), false), (std::vector<PollGroup>{{3264, 8}}));
    EXPECT_EQ(PlanCoilGroups('C', Numbers({97, 221}), true), (std::vector<PollGroup>{{3680, 4}, {3804, 4}}));
    // The upper relays do not exist on the JQX line: the group at 0 stands in.
    EXPECT_EQ(PlanCoilGroups('M', Numbers({2000}), true), (std::vector<PollGroup>{{0, 8}}));
    EXPECT_EQ(PlanCoilGroups('M', Numbers({2000}), false), (std::vector<PollGroup>{{7888, 8}}));
    // X digits 8 and 9 and numbers beyond the map plan nothing.
    EXPECT_TRUE(PlanCoilGroups('X', Numbers({18, 400}), false).empty());
    EXPECT_TRUE(PlanCoilGroups('T', Numbers({512}), false).empty());
}

TEST(PollMapTest, MergesNeighboursInListOrderWithinTheLimit)
{
    MonitorRequestList d;
    for (int32_t n = 0; n < 250; ++n) {
        d.push_back({0, n});
    }
    std::vector<PollGroup> groups = PlanDataRegisterGroups(d);
    EXPECT_EQ(groups.size(), 32u);
    MergePollGroups(groups, pollmap::kRegistersPerRead);
    EXPECT_EQ(groups, (std::vector<PollGroup>{{17208, 120}, {17328, 120}, {17448, 16}}));

    // Touching groups that are not neighbours in the list stay apart.
    std::vector<PollGroup> apart = {{16, 8}, {0, 8}, {8, 8}};
    // Each group is compared with the one after it in the list. {0, 8} ends where {8, 8} starts
    // and they join; {16, 8} would continue that range but stands before it, so it stays.
    MergePollGroups(apart, 2000);
    EXPECT_EQ(apart, (std::vector<PollGroup>{{16, 8}, {0, 16}}));

    EXPECT_EQ(PlanTimerValueGroups(Numbers({197}), true), (std::vector<PollGroup>{{16580, 4}}));
    // Timers 5 and 7 share the first group and 9 falls into the second. They touch, but no merge
    // has been asked for.
    EXPECT_EQ(PlanTimerValueGroups(Numbers({5, 7, 9}), false), (std::vector<PollGroup>{{16384, 8}, {16392, 8}}));
}

TEST(PollMapTest, DecodesRepliesByTheGroupStart)
{
    // The lowest bit of a byte is the lowest coil. 0x21 sets bits 0 and 5, X000 and X005, and 0x80
    // in the second byte sets coil 8 + 7 = 15, X017.
    const uint8_t coilData[] = {0x21, 0x80};
    std::vector<MonitorResult> results;
    DecodeCoilGroup({0, 16}, coilData, results);
    ASSERT_EQ(results.size(), 16u);
    EXPECT_EQ(results[0], (MonitorResult{"X000", 1}));
    EXPECT_EQ(results[5], (MonitorResult{"X005", 1}));
    EXPECT_EQ(results[15], (MonitorResult{"X017", 1}));
    EXPECT_EQ(results[14], (MonitorResult{"X016", 0}));

    const uint8_t registers[] = {0xFF, 0xFF, 0x00, 0x02, 0x12, 0x34, 0x00, 0x01};
    results.clear();
    // Registers arrive high byte first, but a 32-bit counter's low word comes first: FFFF and 0002
    // give 0x2FFFF as one result for two registers. A single register is unsigned, so ;T5 is
    // 65535. The decoders append to the list, and a start outside the map, 30000, adds nothing.
    DecodeRegisterGroup({17096 + 20, 2}, registers, results);
    DecodeRegisterGroup({16389, 1}, registers, results);
    DecodeRegisterGroup({17208 + 100, 2}, registers + 4, results);
    DecodeRegisterGroup({25727, 1}, registers + 2, results);
    DecodeRegisterGroup({30000, 1}, registers, results);
    EXPECT_EQ(results, (std::vector<MonitorResult>{{";C210", 0x2FFFF}, {";T5", 65535}, {"D100", 0x1234}, {"D101", 1},
                                                    {"V3", 2}}));
}

} // namespace
