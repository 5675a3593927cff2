/*
 * Checks the text side of CBooleanProgram: bringing statements and operands into one canonical
 * spelling, splitting them into elements, and finding or replacing elements in lines. A common
 * rule runs through the search and replace tables: a name matches as a whole element, so X001 is
 * neither X0011 nor X0001. The formatting table is run twice, the second time under a locale with
 * a decimal comma. The UnitLines fixture supplies a small program on which the searches report
 * line indexes.
 */
#include "program/BooleanProgram.h"

#include <gtest/gtest.h>

#include "tests/support/DecimalCommaLocale.h"

namespace {

// The mode tells FormatStatement what the text is: a whole statement, a single operand, or a
// comment, which merely gets its leading mark.
struct FormatCase {
    const char* text;
    int32_t mode;
    const char* canonical;
};

const FormatCase kFormatCases[] = {
    {"  ld   x1  ", kFormatStatement, "LD X001"},
    {"out t0 k10", kFormatStatement, "OUT T0 K10"},
    {"mov h00ff d0010", kFormatStatement, "MOV HFF D10"},
    {"i1", kFormatStatement, "I001"},
    {"mov h000 d0", kFormatStatement, "MOV H0 D0"},
    {"mov h1ffv0 d0", kFormatStatement, "MOV H1FFV0 D0"},
    {"ld y17", kFormatStatement, "LD Y017"},
    {"cj p010", kFormatStatement, "CJ P10"},
    {"", kFormatStatement, ""},
    // an operand of tokens all dropped leaves no blank behind
    {"ld x1 \"", kFormatStatement, "LD X001"},
    {"mov ; d0", kFormatStatement, "MOV D0"},
    // a comma separates as the statement services read it, but in an ASC text
    {"mov t1,d2", kFormatStatement, "MOV T1 D2"},
    {"ld,x1", kFormatStatement, "LD X001"},
    {"K-5", kFormatOperand, "K-5"},
    {"D100Z1", kFormatOperand, "D100Z1"},
    {"D100V1", kFormatOperand, "D100V1"},
    {"K2Y0", kFormatOperand, "K2Y000"},
    {"k4x0", kFormatOperand, "K4X000"},
    {"x0", kFormatOperand, "X000"},
    {"I1", kFormatOperand, "I001"},
    {"out", kFormatOutputComment, "<out"},
    {"out", kFormatLineComment, "*out"},
    // real constants: at most six significant digits
    {"E12.5", kFormatOperand, "E12.5"},
    {"E3.000", kFormatOperand, "E3"},
    {"E1.5+03", kFormatOperand, "E1.5+3"},
    {"E2.0-5", kFormatOperand, "E2.0-5"},
    {"E150+1", kFormatOperand, "E1.5+3"},
    {"E-1.5+3", kFormatOperand, "E-1.5+3"},
    {"E1.5+0", kFormatOperand, "E1.5+0"},
    {"E0.000001", kFormatOperand, "E0.000001"},
    {"E1234567", kFormatOperand, "E1234570"},
    {"E0.1", kFormatOperand, "E0.1"},
    {"E0.7", kFormatOperand, "E0.7"},
    {"E-0.9", kFormatOperand, "E-0.9"},
    {"E0.1234567", kFormatOperand, "E0.123457"},
    {"E0.00001234567", kFormatOperand, "E0.0000123457"},
    {"E-0.5", kFormatOperand, "E-0.5"},
    {"E123456.7", kFormatOperand, "E123457"},
    {"E3.14159265", kFormatOperand, "E3.14159"},
    {"E0", kFormatOperand, "E0"},
    {"dmov e1.50 d0", kFormatStatement, "DMOV E1.5 D0"},
};

// Kept apart from the tests so that both locales are held to the same table.
void ExpectCanonicalForms()
{
    for (const FormatCase& c : kFormatCases)
        EXPECT_EQ(CBooleanProgram::FormatStatement(c.text, c.mode), c.canonical) << c.text;
}

TEST(FormatStatement, CanonicalForms)
{
    ExpectCanonicalForms();
}

// Number conversion in the C library follows the locale, and a comma in a real would be read as a
// separator between operands.
TEST(FormatStatement, IgnoresADecimalCommaLocale)
{
    DecimalCommaLocale locale;
    // The locale has to be installed on the machine; without it the run would merely repeat the
    // previous test.
    if (!locale.Active())
        GTEST_SKIP() << "no decimal-comma locale";
    ExpectCanonicalForms();
}

TEST(CBooleanProgramText, MnemonicAndDigits)
{
    EXPECT_EQ(CBooleanProgram::GetMnemonic("MOV K1 D0"), "MOV");
    EXPECT_EQ(CBooleanProgram::GetMnemonic("LD\tX0"), "LD");
    EXPECT_EQ(CBooleanProgram::GetMnemonic("END"), "END");
    // Empty text counts as digits, so a caller that needs a number must check for emptiness
    // itself.
    EXPECT_EQ(CBooleanProgram::IsDigitsOnly(""), 1);
    EXPECT_EQ(CBooleanProgram::IsDigitsOnly("100"), 1);
    EXPECT_EQ(CBooleanProgram::IsDigitsOnly("100V1"), 0);
    // K10 is a constant and empty text has no operand; D10 names an element that can change.
    EXPECT_EQ(CBooleanProgram::HasVariableOperand("K10"), 0);
    EXPECT_EQ(CBooleanProgram::HasVariableOperand("D10"), 1);
    EXPECT_EQ(CBooleanProgram::HasVariableOperand(""), 0);
}

TEST(CBooleanProgramText, StatementElements)
{
    struct Case { const char* statement; std::vector<std::string> names; };
    // K4M0 yields M0 without its K4 prefix, and D100V1 yields both the element and its index V1.
    // Constants such as K and E values yield no name.
    const Case cases[] = {
        {"MOV K4M0 D100V1", {"M0", "D100", "V1"}},
        {"LD X000", {"X000"}},
        {"DMOV E1.5 D0", {"D0"}},
        {"CJ P10", {"P10"}},
        {"END", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        CBooleanProgram::GetStatementElements(c.statement, names);
        EXPECT_EQ(names, c.names) << c.statement;
    }
}

// X000 occurs both in a statement and as a word in a line comment, and X0001 sits beside X000 and
// X001 to catch matches on part of a name.
class UnitLines : public ::testing::Test {
protected:
    void SetUp() override
    {
        unit.m_lines = {
            {1, kIlInstruction, "LD X000", 0},
            {1, kIlInstruction, "LDI X0001", 0},
            {-1, kIlLineComment, "*pump X000 start", 0},
            {1, kIlInstruction, "OUT Y000", 0},
            {1, kIlInstruction, "LD X001", 0},
            {-1, kIlElementComment, ";X001=stop", 0},
            {3, kIlInstruction, "MOV K10 D0", 0},
        };
    }
    CBooleanProgram unit;
};

TEST_F(UnitLines, LineElementsOfInstructionLinesOnly)
{
    std::vector<std::string> names;
    unit.GetLineElements(6, names);
    EXPECT_EQ(names, (std::vector<std::string>{"D0"}));
    names.clear();
    // The line comment mentions X000, but words in a comment are not elements of a statement.
    unit.GetLineElements(2, names);
    EXPECT_TRUE(names.empty());
    EXPECT_THROW(unit.GetLineElements(7, names), std::out_of_range);
}

TEST_F(UnitLines, FindElementInBothDirections)
{
    struct Case { const char* element; int32_t direction; int32_t start; int32_t found; int32_t index; };
    const Case cases[] = {
        {"X000", 0, 6, 1, 2},   // a line comment holding X000 as a word
        {"X000", 0, 1, 1, 0},
        {"X000", 1, 1, 1, 2},
        {"X001", 1, 0, 1, 4},
        {"Y000", 0, 2, 0, 2},
        {"D0", 1, 6, 1, 6},     // the start line is examined
        {"X000", 1, -1, 0, -1},
        {"X000", 0, 7, 0, 7},
    };
    for (const Case& c : cases) {
        int32_t index = c.start;
        EXPECT_EQ(unit.FindElement(c.element, c.direction, index), c.found) << c.element << " " << c.start;
        EXPECT_EQ(index, c.index) << c.element << " " << c.start;
    }
}

TEST_F(UnitLines, FindStatement)
{
    struct Case { const char* statement; int32_t mode; int32_t found; int32_t index; };
    const Case cases[] = {
        {"LD", kFindFirstStatement, 1, 0},
        {"LD", kFindLastStatement, 1, 4},
        {"LDI", kFindFirstStatement, 1, 1},
        {"LD X000", kFindFirstStatement, 1, 0},
        {"LD X000", kFindLastStatement, 1, 0},
        {"LD X0001", kFindLastStatement, 0, -1},
        {"MOV K10", kFindFirstStatement, 1, 6},
        {"MOV K1", kFindFirstStatement, 0, -1},
        {"OUT", 12, 0, -1},
    };
    for (const Case& c : cases) {
        int32_t index = -1;
        EXPECT_EQ(unit.FindStatement(c.statement, c.mode, index), c.found) << c.statement;
        EXPECT_EQ(index, c.index) << c.statement;
    }
}

TEST(ReplaceInLine, ReplacesWholeElementsOnly)
{
    struct Case { const char* text; const char* find; const char* replacement; const char* result; };
    // An element is also found behind a K4 prefix or beside an index, so D1Z0 can change in either
    // part. Letters and digits inside a hex constant or an ASC text are no element: H1D1 and A1D1
    // stay while the D1 after them changes. A replacement is not searched again, so X001 to X0011
    // ends after one step.
    const Case cases[] = {
        {"LD X001", "X001", "X0011", "LD X0011"},
        {"LD X0011", "X001", "X002", "LD X0011"},
        {"LD X001", "X00", "X001", "LD X001"},
        {"MOV D1 D12", "D1", "D10", "MOV D10 D12"},
        {"ADD D1 D1 D12", "D1", "D2", "ADD D2 D2 D12"},
        {"MOV D1Z0 D0", "D1", "D5", "MOV D5Z0 D0"},
        {"MOV D1Z0 D0", "Z0", "Z1", "MOV D1Z1 D0"},
        {"MOV K4X000 D0", "X000", "X010", "MOV K4X010 D0"},
        {"MOV H1D1 D1", "D1", "D7", "MOV H1D1 D7"},
        {"DMOV E1.5 D1", "D1", "D7", "DMOV E1.5 D7"},
        {"CJ P10", "P10", "P20", "CJ P20"},
        {"P10", "P10", "P20", "P20"},
        {"SET S1", "S", "M", "SET S1"},
        {"ASC A1D1 D1", "D1", "D7", "ASC A1D1 D7"},
    };
    for (const Case& c : cases) {
        CBooleanProgram unit;
        unit.AppendLine(kIlInstruction, 1, c.text);
        EXPECT_EQ(unit.ReplaceInLine(0, c.find, c.replacement), c.result) << c.text << " " << c.find;
        // ReplaceInLine returns the new text and leaves the line alone; storing it is up to the
        // caller.
        EXPECT_EQ(unit.m_lines[0].text, c.text);
    }
    CBooleanProgram empty;
    EXPECT_THROW(empty.ReplaceInLine(0, "X0", "X1"), std::out_of_range);
}

}  // namespace
