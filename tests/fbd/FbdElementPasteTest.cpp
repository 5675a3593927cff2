// Element boxes through the copy buffer: a pasted box counts its element
// once more in the unit's usage tables, and undoing the paste takes the
// count back.

#include "fbd/blocks/FBDBlock.h"
#include "tests/fbd/FbdViewKit.h"

#include <gtest/gtest.h>

namespace {

using FbdElementPasteTest = FbdViewFixture;

TEST_F(FbdElementPasteTest, APastedX000Counts2)
{
    CFBDNetwork& network = unit->m_networks.emplace_back();
    CFBDBlock& input = network.AddBlock(MakeElementBox(kFbdTypeX, "X000"));
    CFBDBlock& output = network.AddBlock(MakeElementBox(kFbdTypeY, "Y000"));
    network.Connect(input, output, 0);
    unit->RebuildElementUsage();
    view.AttachProgram();
    ASSERT_EQ(unit->GetElementUsage(kUsageX, 0), 1);

    view.OnEditSelectAll();
    view.OnEditCopy();
    unit->ClearSelection();
    unit->m_nCurNetwork = -1;
    view.OnEditPaste();
    ASSERT_EQ(unit->m_networks.size(), 2u);
    EXPECT_EQ(unit->GetElementUsage(kUsageX, 0), 2);
    EXPECT_EQ(unit->GetElementUsage(kUsageY, 0), 2);

    view.OnEditUndo();
    ASSERT_EQ(unit->m_networks.size(), 1u);
    EXPECT_EQ(unit->GetElementUsage(kUsageX, 0), 1);
}

} // namespace
