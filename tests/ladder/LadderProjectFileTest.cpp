/*
 * Saves a project of two ladder programs to bytes, loads them into a fresh document and compares
 * the first unit's row kinds, compiled networks and network list with the unit that was saved.
 */
#include <gtest/gtest.h>

#include "LadderTestKit.h"
#include "document/ProjectFile.h"
#include "document/QY700Doc.h"
#include "program/ByteStream.h"
#include "program/ProjectFileVersion.h"

using namespace laddertest;

TEST(LadderProjectFile, LadderUnitsRoundTripThroughTheProjectFile)
{
    CQY700Doc doc;
    doc.InsertProgramAt(0, "main", kProgramLadder);
    doc.InsertProgramAt(1, "sub", kProgramLadder);
    doc.RenumberPrograms();
    auto& unit = static_cast<CLadderProgram&>(*doc.m_programs[0].pUnit);
    unit.InsertEmptyRung(0);
    Put(unit, 0, 0, kCellOpenContact, "X000");
    Put(unit, 0, 9, kCellCoil, "Y000");
    // The comment becomes row 0 and pushes the rung down, so X000 is looked up in row 1 after
    // loading.
    unit.InsertLineCommentBefore(0, "start");
    // Set after the last edit because inserting rows rewrites the lists. Rows 0 to 1 hold steps 0
    // to 1: two steps for three texts, the comment taking none.
    CompiledNetwork network = Net(0, 1, 0, 1);
    network.texts = {"* start", "LD X000", "OUT Y000"};
    unit.m_compiledNetworks = {network};
    unit.m_compileRanges.clear();

    ProjectSettings settings;
    settings.strPassword = kUnsetProgramPassword;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(doc.WriteProject(settings, bytes));

    CQY700Doc back;
    ProjectSettings backSettings;
    CByteReader in(bytes);
    ASSERT_EQ(back.ReadProject(in, backSettings), 1);
    ASSERT_EQ(back.m_programs.size(), 2u);
    ASSERT_EQ(back.m_programs[0].nType, kProgramLadder);
    const auto* loaded = dynamic_cast<const CLadderProgram*>(back.m_programs[0].pUnit.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(RowKinds(*loaded), RowKinds(unit));
    EXPECT_EQ(loaded->GetRung(1)->GetCell(0)->m_strText, "X000");
    EXPECT_EQ(loaded->m_compiledNetworks, unit.m_compiledNetworks);
    EXPECT_EQ(loaded->m_networks, unit.m_networks);
    // The second program was never edited, so its single rung is the one it was created with.
    const auto* second = dynamic_cast<const CLadderProgram*>(back.m_programs[1].pUnit.get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->RungCount(), 1);
    EXPECT_EQ(g_nProjectFileVersion, kCurrentProjectFileVersion);
}
