#include "program/BooleanProgram.h"

#include <gtest/gtest.h>

namespace {

struct Used {
    NameList named;
    NameList covered;
};

Used UsedBy(const std::vector<IlLine>& lines)
{
    CBooleanProgram unit;
    unit.m_lines = lines;
    Used used;
    unit.GetUsedElements(used.named, used.covered);
    return used;
}

Used UsedBy(const std::string& statement)
{
    return UsedBy({IlLine{1, kIlInstruction, statement, 0}});
}

NameList Range(char letter, int first, int last, bool octal = false)
{
    NameList names;
    for (int n = first; n <= last; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, octal ? "%c%.3o" : "%c%d", letter, n);
        InsertSortedName(names, name);
    }
    return names;
}

NameList Merged(NameList a, const NameList& b)
{
    for (const std::string& name : b)
        InsertSortedName(a, name);
    return a;
}

TEST(GetUsedElements, NamedAndCoveredByStatement)
{
    struct Case { const char* statement; NameList named; NameList covered; };
    const Case cases[] = {
        {"LD X000", {"X000"}, {}},
        {"MOV K4X000 D0", {"D0", "X000"}, Range('X', 1, 15, true)},
        {"DMOV D0 D10", {"D0", "D10"}, {"D1", "D11"}},
        {"DMOV D0Z1 D10", {"D0", "D10", "Z1"}, {"D1", "D11", "V1"}},
        {"CMP K10 D0 M0", {"D0", "M0"}, {"M1", "M2"}},
        {"MUL D0 D1 D10", {"D0", "D1", "D10"}, {"D11"}},
        {"MUL D0 D1 Z2", {"D0", "D1", "Z2"}, {"V2"}},
        {"MUL D0 D1 V2", {"D0", "D1", "V2"}, {"Z2"}},
        {"SEGL D0 Y000 K4", {"D0", "Y000"}, Range('Y', 1, 11, true)},
        {"SEGL D0 Y000 K3", {"D0", "Y000"}, Range('Y', 1, 7, true)},
        {"DSW X010 Y010 D0 K1", {"D0", "X010", "Y010"}, Merged(Range('Y', 9, 11, true), Range('X', 9, 11, true))},
        {"DSW X010 Y010 D0 K2", {"D0", "X010", "Y010"}, Merged(Range('Y', 9, 11, true), Range('X', 9, 15, true))},
        {"ASC ABCDEFGH D0", {"D0"}, {}},
        {"STMR T10 K100 M0", {"M0", "T10"}, {"M1", "M2", "M3"}},
        {"IST X000 S20 S40", {"S20", "S40", "X000"}, Range('X', 1, 7, true)},
        {"DADD C199 C200 D0", {"C199", "C200", "D0"}, {"C200", "D1"}},
        {"MOV K10 D0", {"D0"}, {}},
        {"DMOV E1.5 D0", {"D0"}, {"D1"}},
        {"CJ P10", {"P10"}, {}},
        {"FEND", {}, {}},
        {"MOV K8M7670 D0", {"D0", "M7670"}, Range('M', 7671, 7679)},  // names past M7679 are no elements
    };
    for (const Case& c : cases) {
        const Used used = UsedBy(c.statement);
        EXPECT_EQ(used.named, c.named) << c.statement;
        EXPECT_EQ(used.covered, c.covered) << c.statement;
    }
}

TEST(GetUsedElements, UnitListsStaySortedWithoutDuplicates)
{
    const Used used = UsedBy({
        IlLine{1, kIlInstruction, "LD X000", 0},
        IlLine{-1, kIlElementComment, ";D7=x", 0},
        IlLine{-1, kIlLineComment, "*M5 on", 0},
        IlLine{1, kIlInstruction, "OUT D2", 1},   // marked lines count too
        IlLine{1, kIlInstruction, "MOV D10 D2", 0},
        IlLine{1, kIlInstruction, "LD X000", 0},
    });
    EXPECT_EQ(used.named, (NameList{"D10", "D2", "X000"}));
    EXPECT_TRUE(used.covered.empty());

    // Lists are only added to, across units.
    CBooleanProgram second;
    second.AppendLine(kIlInstruction, 1, "DMOV D2 D20");
    NameList named = used.named;
    NameList covered{"V0"};
    second.GetUsedElements(named, covered);
    EXPECT_EQ(named, (NameList{"D10", "D2", "D20", "X000"}));
    EXPECT_EQ(covered, (NameList{"D21", "D3", "V0"}));
}

TEST(GetUsedElements, RepeatedStatementsAndGroupsAddWhatEachAddsAlone)
{
    // Statements and bit groups met again are not collected again; the
    // lists hold what each statement gives on its own.
    const char* const statements[] = {"MOV K4X000 D0", "LD X000",         "MOV K4X000 D1", "DMOV K8M0 D4",
                                      "MOV K4X000 D0", "SEGL D0 Y000 K4", "CMP K10 D0 M0", "MOV K2X000 D2",
                                      "DMOV K8M0 D4",  "LD X000",         "MUL D0 D1 Z2",  "SEGL D0 Y000 K4"};
    std::vector<IlLine> lines;
    Used each;
    for (const char* statement : statements) {
        lines.push_back(IlLine{1, kIlInstruction, statement, 0});
        const Used alone = UsedBy(statement);
        each.named = Merged(each.named, alone.named);
        each.covered = Merged(each.covered, alone.covered);
    }
    const Used all = UsedBy(lines);
    EXPECT_EQ(all.named, each.named);
    EXPECT_EQ(all.covered, each.covered);
}

TEST(GetUsedElements, OversizedBitGroupsStayBounded)
{
    const Used used = UsedBy("MOV K99999999X0 D0");
    EXPECT_EQ(used.named, (NameList{"D0", "X000"}));
    EXPECT_TRUE(used.covered.empty());
}

}  // namespace
