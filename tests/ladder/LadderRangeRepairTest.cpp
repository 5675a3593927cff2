/*
 * Checks how ladder edits keep three row lists in step: the compiled networks, the ranges left to
 * compile and the list of networks. Each table case writes the lists into a small unit by hand,
 * runs one edit and compares all three. An edited network leaves the compiled list and its rows,
 * merged or split, join the compile ranges, while compiled networks below only shift their rows.
 * Two further tests cover the edit kind flags and the steps of a shifted network.
 */
#include <functional>

#include <gtest/gtest.h>

#include "LadderTestKit.h"

using namespace laddertest;

namespace {

std::vector<CompiledNetwork> Compiled(const Ranges& ranges)
{
    std::vector<CompiledNetwork> networks;
    for (const RowRange& range : ranges)
        networks.push_back(Net(range.first, range.last));
    return networks;
}

// Each network converts to a plain row range, so its steps and texts stay out of the comparison.
Ranges RangesOf(const std::vector<CompiledNetwork>& networks)
{
    return Ranges(networks.begin(), networks.end());
}

// The caller changes the link flags first; this then sets the kind and repairs the ranges and the
// network list around the row. With rows 0 to 2 as one network and no link left in row 1, a
// removal splits it into {0, 1} and {2, 2}; a link still set in row 1 keeps {0, 2}.
void Edit(CLadderProgram& unit, int32_t row, CLadderProgram::EditKind kind)
{
    unit.SetEditKind(kind);
    unit.UpdateRangesForRow(row, 0);
    unit.UpdateNetworkLinks(row);
}

}  // namespace

TEST(LadderRangeRepair, EveryEditLeavesTheListsRepaired)
{
    const struct {
        const char* name;
        std::vector<RowSpec> rows;
        // State before the edit. A network in neither of the first two lists, such as {2, 2} in
        // the first case, must not be drawn into the compile ranges.
        Ranges compiled, ranges, networks;
        std::function<void(CLadderProgram&)> edit;
        // Expected lists use the row numbers after the edit: a rung inserted at row 2 into {0, 2}
        // leaves {0, 2} and {3, 3} to compile, and the compiled {3, 3} becomes {4, 4}.
        Ranges wantCompiled, wantRanges, wantNetworks;
    } cases[] = {
        {"link at a compiled network's last row merges it with the next",
         {Cells(), Cells(), Cells(), Cells()}, {{0, 0}, {1, 1}}, {}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}},
         [](CLadderProgram& u) { Link(u, 0, 0); Edit(u, 0, CLadderProgram::kEditLinkAdded); },
         {}, {{0, 1}}, {{0, 1}, {2, 2}, {3, 3}}},
        {"link at the last compiled network's last row takes the last range",
         {Cells(), Cells(), Cells()}, {{0, 0}}, {{1, 1}}, {{0, 0}, {1, 1}, {2, 2}},
         [](CLadderProgram& u) { Link(u, 0, 0); Edit(u, 0, CLadderProgram::kEditLinkAdded); },
         {}, {{0, 1}}, {{0, 1}, {2, 2}}},
        {"link at a compile range's last row merges it with the next range",
         {Cells(), Cells(), Cells()}, {}, {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}, {2, 2}},
         [](CLadderProgram& u) { Link(u, 0, 0); Edit(u, 0, CLadderProgram::kEditLinkAdded); },
         {}, {{0, 1}}, {{0, 1}, {2, 2}}},
        {"last link removed inside a compiled network splits it",
         {Cells(), Cells(), Cells(), Cells()}, {{0, 2}}, {}, {{0, 2}, {3, 3}},
         [](CLadderProgram& u) { Edit(u, 1, CLadderProgram::kEditLinkRemoved); },
         {}, {{0, 1}, {2, 2}}, {{0, 1}, {2, 2}, {3, 3}}},
        {"a link left keeps the network whole",
         {Cells(), Cells(), Cells(), Cells()}, {{0, 2}}, {}, {{0, 2}, {3, 3}},
         [](CLadderProgram& u) { Link(u, 1, 4); Edit(u, 1, CLadderProgram::kEditLinkRemoved); },
         {}, {{0, 2}}, {{0, 2}, {3, 3}}},
        {"a changed cell drops the network into its sorted place",
         {Cells(), Cells(), Cells(), Cells(), Cells()}, {{1, 2}}, {{0, 0}, {3, 3}}, {{0, 0}, {1, 2}, {3, 3}, {4, 4}},
         [](CLadderProgram& u) { Edit(u, 2, CLadderProgram::kEditCellChanged); },
         {}, {{0, 0}, {1, 2}, {3, 3}}, {{0, 0}, {1, 2}, {3, 3}, {4, 4}}},
        {"a changed comment row drops its network",
         {LineComment(), Cells(), Cells()}, {{0, 1}}, {}, {{0, 1}, {2, 2}},
         [](CLadderProgram& u) { u.UpdateRangesForRow(0, 1); },
         {}, {{0, 1}}, {{0, 1}, {2, 2}}},
        {"a rung below a compiled network's first rung splits it",
         {Cells(), Cells(), Cells(), Cells(), Cells()}, {{0, 2}, {3, 3}}, {}, {{0, 2}, {3, 3}, {4, 4}},
         [](CLadderProgram& u) { u.InsertEmptyRung(2); },
         {{4, 4}}, {{0, 2}, {3, 3}}, {{0, 2}, {3, 3}, {4, 4}, {5, 5}}},
        {"a rung above a compiled network's first rung moves it down",
         {LineComment(), Cells(), Cells()}, {{0, 1}}, {}, {{0, 1}, {2, 2}},
         [](CLadderProgram& u) { u.InsertEmptyRung(1); },
         {{1, 2}}, {{0, 0}}, {{0, 0}, {1, 2}, {3, 3}}},
        {"a comment row inside a compile range lengthens it",
         {Cells(), Cells(), Cells(), Cells()}, {{3, 3}}, {{0, 1}}, {{0, 1}, {2, 2}, {3, 3}},
         [](CLadderProgram& u) { u.InsertLineCommentAt(1, "c"); },
         {{4, 4}}, {{0, 2}}, {{0, 2}, {3, 3}, {4, 4}}},
        {"a rung removed inside a compiled network splits it",
         {Cells(), Cells(), Cells(), Cells()}, {{0, 2}}, {}, {{0, 2}, {3, 3}},
         [](CLadderProgram& u) { u.RemoveRungAt(1); },
         {}, {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}, {2, 2}}},
        {"a rung removed from a compile range moves the later compiled networks",
         {Cells(), Cells(), Cells(), Cells()}, {{2, 2}}, {{0, 1}}, {{0, 1}, {2, 2}, {3, 3}},
         [](CLadderProgram& u) { u.RemoveRungAt(0); },
         {{1, 1}}, {{0, 0}}, {{0, 0}, {1, 1}, {2, 2}}},
        {"a compiled comment row removed shortens the network",
         {LineComment(), Cells(), Cells()}, {{0, 1}}, {}, {{0, 1}, {2, 2}},
         [](CLadderProgram& u) { u.RemoveRungAt(0); },
         {}, {{0, 0}}, {{0, 0}, {1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto unit = MakeUnit(c.rows);
        // MakeUnit gives each rung its own network, so the lists are overwritten here; a case can
        // then start from {0, 2} with no links set.
        unit->m_compiledNetworks = Compiled(c.compiled);
        unit->m_compileRanges = c.ranges;
        unit->m_networks = c.networks;
        c.edit(*unit);
        EXPECT_EQ(RangesOf(unit->m_compiledNetworks), c.wantCompiled);
        EXPECT_EQ(unit->m_compileRanges, c.wantRanges);
        EXPECT_EQ(unit->m_networks, c.wantNetworks);
        EXPECT_TRUE(RowsConsistent(*unit));
    }
}

TEST(LadderRangeRepair, ExactlyOneEditKindIsSet)
{
    CLadderProgram unit;
    for (const auto kind : {CLadderProgram::kEditLinkAdded, CLadderProgram::kEditLinkRemoved,
                            CLadderProgram::kEditCellChanged}) {
        // The same unit runs through all the kinds, so a flag left over from the previous pass
        // would make the sum 2.
        unit.SetEditKind(kind);
        EXPECT_EQ(unit.m_bLinkAdded + unit.m_bLinkRemoved + unit.m_bCellChanged, 1);
    }
    unit.ClearEditKind();
    EXPECT_EQ(unit.m_bLinkAdded + unit.m_bLinkRemoved + unit.m_bCellChanged, 0);
}

TEST(LadderRangeRepair, CompiledStepsStayWhenRowsMove)
{
    auto unit = MakeUnit({Cells(), Cells(), Cells()});
    unit->m_compiledNetworks = {Net(1, 1, 4, 6)};
    unit->m_compileRanges = {{0, 0}};
    unit->InsertEmptyRung(0);
    ASSERT_EQ(unit->m_compiledNetworks.size(), 1u);
    // The row moves from 1 to 2 while the steps stay 4 to 6.
    EXPECT_EQ(unit->m_compiledNetworks[0], (Net(2, 2, 4, 6)));
    // The new rung is {0, 0} and the old range moves to {1, 1}; the two are neighbours but are not
    // merged.
    EXPECT_EQ(unit->m_compileRanges, (Ranges{{0, 0}, {1, 1}}));
}
