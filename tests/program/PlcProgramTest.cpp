#include "program/PlcProgram.h"

#include <gtest/gtest.h>

namespace {

TEST(FindSortedInsertIndex, FollowsByteOrder)
{
    const NameList list{"D10", "D3"};
    struct Case { const char* name; int32_t index; };
    for (const Case c : {Case{"D2", 1}, Case{"D10", -1}, Case{"D3", -1}, Case{"Y0", 2},
                         Case{"C9", 0}, Case{"D1", 0}, Case{"d1", 2}}) {
        EXPECT_EQ(FindSortedInsertIndex(list, c.name), c.index) << c.name;
    }
    EXPECT_EQ(FindSortedInsertIndex({}, "X000"), 0);
    EXPECT_EQ(CPlcProgram::FindSortedInsertIndex({"C1", "C3"}, "C2"), 1);
}

TEST(FindSortedInsertIndex, DoubleByteTextsSortAfterAscii)
{
    // Code-page bytes from 0x81 on compare as unsigned.
    EXPECT_EQ(FindSortedInsertIndex({"Z", "\xd6\xd0"}, "\xb0\xa1"), 1);
}

TEST(InsertSortedName, KeepsListSortedWithoutDuplicates)
{
    NameList list;
    for (const char* name : {"D2", "D10", "M0", "D2", "C5", "M0"})
        InsertSortedName(list, name);
    EXPECT_EQ(list, (NameList{"C5", "D10", "D2", "M0"}));
}

TEST(NextElementName, CountsOctalForXAndY)
{
    struct Case { const char* name; const char* next; };
    for (const Case c : {Case{"X007", "X010"}, Case{"X17", "X020"}, Case{"Y377", "Y400"},
                         Case{"X0", "X001"}, Case{"X8", "X001"}, Case{"X", "X001"},
                         Case{"D99", "D100"}, Case{"M7", "M8"}, Case{"D0", "D1"},
                         Case{"D", "D1"}, Case{"D12A", "D13"}, Case{"S009", "S10"},
                         Case{"", ""}}) {
        EXPECT_EQ(CPlcProgram::NextElementName(c.name), c.next) << c.name;
    }
}

TEST(IsPointerLabel, AcceptsLabelRanges)
{
    struct Case { const char* text; int32_t label; };
    for (const Case c : {Case{"P255", 1}, Case{"I899", 1}, Case{"P0", 1}, Case{"P", 1},
                         Case{"I", 1}, Case{"P064", 1}, Case{"P256", 0}, Case{"I900", 0},
                         Case{"P63", 0}, Case{"P1A", 0}, Case{"Q1", 0}, Case{"", 0},
                         Case{"p1", 0}, Case{"P-1", 0}, Case{"P 1", 0},
                         Case{"P99999999999999999999", 0}, Case{"P00000000000000000001", 1}}) {
        EXPECT_EQ(CPlcProgram::IsPointerLabel(c.text), c.label) << c.text;
    }
}

TEST(CPlcProgram, NewUnitAndAppendLine)
{
    CPlcProgram unit;
    EXPECT_EQ(unit.m_nPasswordState, 0);
    EXPECT_EQ(unit.m_nPasswordFailures, 0);
    EXPECT_EQ(unit.m_strPassword, "52718364");
    EXPECT_TRUE(unit.m_lines.empty());
    EXPECT_EQ(unit.Compile(), 1);

    EXPECT_EQ(unit.AppendLine(kIlInstruction, 1, "LD X000"), 1);
    EXPECT_EQ(unit.AppendLine(kIlLineComment, kIlCommentSteps, "pump"), 1);
    ASSERT_EQ(unit.m_lines.size(), 2u);
    EXPECT_EQ(unit.m_lines[0], (IlLine{1, kIlInstruction, "LD X000", 0}));
    EXPECT_EQ(unit.m_lines[1], (IlLine{-1, kIlLineComment, "pump", 0}));
    EXPECT_THROW((void)unit.m_lines.at(2), std::out_of_range);
}

}  // namespace
