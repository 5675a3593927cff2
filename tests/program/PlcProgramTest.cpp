#include "program/PlcProgram.h"
#include "program/MathExpansion.h"
#include "app/MainFrameState.h"

#include <algorithm>
#include <string>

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

TEST(CSortedNames, EndsAsInsertSortedNameOfEachName)
{
    using namespace std::string_literals;
    // Names that pack into a number and names that do not (empty, longer
    // than 8 bytes, a NUL inside) meet in one list, some there before.
    const NameList before{"D10", "M0", "X0000000001"};
    const NameList names{"D2",  "D10",        "D1",   "",       "D100000000", "D1000000",  "D2",
                         "\xb0\xa1", "Y\xd6\xd0", "A\0B"s, "A",      "A\0B"s,      "12345678",  "123456789",
                         "X0000000001", "M0",  "Z",    "D100000000"};
    NameList expected = before;
    for (const std::string& name : names)
        InsertSortedName(expected, name);

    NameList gathered = before;
    {
        CSortedNames sorted(gathered);
        for (const std::string& name : names)
            sorted.Add(name);
        sorted.Merge();
        sorted.Add("D3");  // after a merge the gatherer goes on
        expected.insert(std::lower_bound(expected.begin(), expected.end(), "D3"), "D3");
    }
    EXPECT_EQ(gathered, expected);
}

TEST(CSortedNames, ManyNamesEndInByteOrder)
{
    // Enough names that the gatherer sorts them a byte at a time: names of
    // every length up to 8 bytes and past, in a scrambled order, twice.
    NameList names;
    for (uint32_t n = 0; n < 3000; ++n) {
        const uint32_t scrambled = (n * 2654435761u) % 100003u;
        names.push_back(std::string(1, "DMXYSTCZ"[scrambled % 8]) + std::to_string(scrambled));
        if (n % 7 == 0)
            names.push_back("K" + std::to_string(scrambled) + "\xb0" + std::to_string(n));
    }
    NameList expected;
    NameList gathered;
    {
        CSortedNames sorted(gathered);
        for (int pass = 0; pass < 2; ++pass)
            for (const std::string& name : names)
                sorted.Add(name);
    }
    for (const std::string& name : names)
        InsertSortedName(expected, name);
    EXPECT_EQ(gathered, expected);
}

TEST(CSortedNames, ElementsInTheFormTheCheckGives)
{
    NameList gathered;
    {
        CSortedNames sorted(gathered);
        // Refused names stay refused and accepted ones keep their checked
        // form when they come again.
        for (int pass = 0; pass < 2; ++pass)
            for (const char* name : {"X7", "X8", "Y010", "D0", "D00", "M99999", "Q1", "", "D", "X0000007",
                                     "S4095", "D000000001"})
                sorted.AddElement(name);
    }
    NameList expected;
    for (const char* name : {"X7", "X8", "Y010", "D0", "D00", "M99999", "Q1", "", "D", "X0000007", "S4095",
                             "D000000001"}) {
        std::string checked = name;
        if (CMainFrameState::ValidateElementOperand(checked))
            InsertSortedName(expected, checked);
    }
    EXPECT_EQ(gathered, expected);
    EXPECT_EQ(std::count(gathered.begin(), gathered.end(), "X007"), 1);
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

namespace {

// Instruction lines of one step each; "*" texts become line comments.
IlLines Lines(std::initializer_list<const char*> texts)
{
    IlLines lines;
    for (const char* text : texts) {
        if (text[0] == '*')
            lines.push_back(IlLine{kIlCommentSteps, kIlLineComment, text, 0});
        else
            lines.push_back(IlLine{1, kIlInstruction, text, 0});
    }
    return lines;
}

IlLines Folded(IlLines lines, int32_t registerTop = kMathRegisterTop)
{
    CPlcProgram unit;
    unit.m_lines = std::move(lines);
    unit.FoldMathBlocks(registerTop);
    return unit.m_lines;
}

TEST(FoldMathBlocks, ExpandedStatementsFoldBack)
{
    struct Case { const char* typed; const char* folded; int32_t registerTop; };
    const Case cases[] = {
        {"MATH D10=(D0+D2)*D4", "MATH D10= (D0+D2)*D4", kMathRegisterTop},
        {"MATH D10=(D0+D2)*D4", "MATH D10= (D0+D2)*D4", kMathRegisterTopJqx},
        {"DMATH D20=D0*D2-D4", "DMATH D20= (D0*D2)-D4", kMathRegisterTop},
        {"MATH D10=D0/D2", "MATH D10= D0/D2", kMathRegisterTop},
        {"MATHP D1=D2-D3-D4", "MATHP D1= (D2-D3)-D4", kMathRegisterTop},
        {"MATH D0=D1+D2*D3", "MATH D0= D1+(D2*D3)", kMathRegisterTop},
        {"DEMATH D30=SIN(D0)", "DEMATH D30= SIN(D0)", kMathRegisterTop},
        {"DEMATHP D30=COS(D0)*E1.5", "DEMATHP D30= (COS(D0))*E1.5", kMathRegisterTop},
    };
    for (const Case& c : cases) {
        std::vector<std::string> parts;
        ExpandMathStatement(c.typed, parts, c.registerTop);
        ASSERT_GE(parts.size(), 3u) << c.typed;
        IlLines lines{IlLine{2, kIlInstruction, "LD X000", 0}};
        for (const std::string& part : parts)
            lines.push_back(IlLine{part == "NOP" ? 1 : 7, kIlInstruction, part, 0});
        const int32_t steps = 2 + 7 * static_cast<int32_t>(parts.size() - 2);
        EXPECT_EQ(Folded(lines, c.registerTop),
                  (IlLines{lines[0], IlLine{steps, kIlInstruction, c.folded, 0}})) << c.typed;
    }
}

TEST(FoldMathBlocks, RunsThatDoNotExpandBackStay)
{
    const IlLines cases[] = {
        // the example register of a hand-written run: no expansion writes D8000
        Lines({"NOP", "ADD D0 D2 D8000", "MUL D8000 D4 D10", "NOP"}),
        Lines({"NOP", "NOP"}),
        Lines({"NOP", "LD X000", "NOP"}),
        Lines({"NOP", "ADD D0 D2 D7999", "DADD D7999 D4 D10", "NOP"}),  // mixed widths
        Lines({"NOP", "ADD D0 D2 D7999", "*note", "MUL D7999 D4 D10", "NOP"}),
        Lines({"NOP", "ADD D0 D2 D1", "MUL D10 D1 D5", "NOP"}),  // D1 is no part of D10
        Lines({"NOP", "ADD D0 D2", "NOP"}),
        Lines({"NOP", "NOP "}),
        Lines({"NOP", "ADD D0 D2 D10"}),  // still open at the end
    };
    for (const IlLines& lines : cases)
        EXPECT_EQ(Folded(lines), lines) << lines[1].text;
    // registers of the other model line
    const IlLines jqx = Lines({"NOP", "ADD D0 D2 D511", "MUL D511 D4 D10", "NOP"});
    EXPECT_EQ(Folded(jqx), jqx);
}

TEST(FoldMathBlocks, ClosingNopThatFailsOpensTheNextBlock)
{
    const IlLines lines = Lines({"NOP", "LD X000", "NOP", "ADD D0 D2 D10", "NOP", "*end"});
    EXPECT_EQ(Folded(lines), (IlLines{lines[0], lines[1],
                                      IlLine{3, kIlInstruction, "MATH D10= D0+D2", 0}, lines[5]}));
    const IlLines twice = Lines({"NOP", "ADD D0 D2 D10", "NOP", "NOP", "SUB D0 D2 D11", "NOP"});
    EXPECT_EQ(Folded(twice), (IlLines{IlLine{3, kIlInstruction, "MATH D10= D0+D2", 0},
                                      IlLine{3, kIlInstruction, "MATH D11= D0-D2", 0}}));
}

}  // namespace
