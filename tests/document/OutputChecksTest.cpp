/*
 * Checks the warnings about outputs: an element driven twice, high-speed resources claimed twice,
 * and inputs or outputs that no unit provides. Lines turns statements into program lines,
 * OutputFindings runs the checker over them and condenses the warnings into a short text, and the
 * tests compare that text. Line numbers in it are zero-based positions in the list. The allocation
 * warnings also depend on the frame's current document, so those tests build one and keep its
 * units in step with the lines they check.
 */
#include "DocumentFixture.h"

#include <sstream>

#include "program/BooleanChecker.h"

namespace {

IlLines Lines(std::initializer_list<std::string> statements)
{
    IlLines lines;
    for (const std::string& statement : statements)
        lines.push_back(IlLine{1, kIlInstruction, statement, 0});
    return lines;
}

// The findings of codes 26, 27 and 29 over the lines, as "code@line".
std::string OutputFindings(const IlLines& lines)
{
    CBooleanProgram unit;
    unit.m_lines = lines;
    CBooleanChecker checker;
    // The checker works through pointers, so it gets the local copy of the lines, which lives
    // until the findings have been written out.
    checker.m_pUnit = &unit;
    checker.m_pLines = &unit.m_lines;
    checker.CheckAll();
    std::ostringstream found;
    // Errors of other codes are passed over, so the expected text speaks of the output checks
    // alone and an empty text means no such warning.
    for (const IlError& error : checker.m_errors)
        if (IsWarningCode(error.code))
            found << (found.tellp() > 0 ? " " : "") << error.code << "@" << error.line;
    return found.str();
}

TEST(OutputChecks, DoubleOutputsAndHighSpeedResources)
{
    struct Case {
        IlLines lines;
        const char* found;
    };
    const Case cases[] = {
        {Lines({"LD X000", "OUT Y000", "LD X001", "OUT Y001", "LD X002", "OUT Y002", "LD X003", "OUT Y000"}),
         "26@7"},
        {Lines({"LD X000", "OUT Y000", "LD X001", "MC N0 Y000", "MCR N0"}), "26@3"},
        {Lines({"LD X000", "MC N0 M100", "MCR N0", "LD X001", "MC N0 M100", "MCR N0"}), ""},
        {Lines({"LD X000", "OUT T0 K10", "LD X001", "OUT T0 K10"}), "26@3"},
        {Lines({"LD X000", "OUT C235 K100", "LD X001", "OUT C241 K100"}), "29@3"},
        {Lines({"LD X000", "OUT C250 K1", "LD X001", "OUT C235 K1"}), ""},
        {Lines({"LD X000", "OUT C23 K10", "LD X001", "OUT C23 K10"}), "26@3"},
        {Lines({"I001", "LD X000", "OUT C235 K100", "IRET"}), "29@0"},
        {Lines({"LD X000", "OUT C237 K10", "LD X001", "PLSY K100 K0 Y000"}), "29@3"},
        {Lines({"LD X000", "PLSY K100 K0 Y000", "LD X001", "PLSY K100 K0 Y000"}), "29@3"},
        {Lines({"LD X000", "OUT C237 K10", "LD X001", "DRVI K100 K200 Y000 Y002"}), "29@3"},
        {Lines({"LD X000", "OUT C253 K10", "LD X001", "PLSV K100 Y001 Y002"}), "29@3"},
        {Lines({"LD X000", "OUT C237 K10", "LD X001", "PLSY K100 K0 Y001"}), ""},
        {Lines({"LD X000", "SPD X001 K1000 D0", "I101", "IRET"}), "29@2"},
        {Lines({"I101", "IRET", "LD X000", "SPD X001 K1000 D0"}), "29@3"},
        {Lines({"LD X000", "SPD X006 K1000 D0", "LD X001", "SPD X006 K1000 D0"}), ""},
    };
    for (const Case& c : cases) {
        std::string statements;
        for (const IlLine& line : c.lines)
            statements += line.text + "; ";
        EXPECT_EQ(OutputFindings(c.lines), c.found) << statements;
    }
}

TEST_F(DocumentTest, InputBehindTheMainUnitsLast)
{
    auto doc = NewDocument(0);  // 12 inputs, X000 to X013
    doc->InsertModule(0, 0);    // X020 to X037
    doc->InsertProgramAt(0, "main", kProgramIl);
    const IlLines lines = Lines({"LD X013", "OUT Y000", "LD X014", "OUT Y001", "END"});
    // The document's unit gets the same lines, because unallocated names are collected from the
    // document while the line number comes from the lines being checked.
    doc->GetUnit(0)->m_lines = lines;
    EXPECT_EQ(OutputFindings(lines), "27@2");
    EXPECT_EQ(doc->CheckProgramList(doc->m_programs), 1);
    EXPECT_EQ(m_frame.m_errors, (std::vector<IlError>{{kIlUnallocatedIo, 2}}));
}

TEST_F(DocumentTest, UnallocatedElementReportedOnceAtItsFirstLine)
{
    // The numbers are octal: 14 outputs end at Y015, so Y016 is the first one the main unit lacks.
    auto doc = NewDocument(64);  // 16 inputs X000-X017, 14 outputs Y000-Y015
    doc->InsertProgramAt(0, "main", kProgramIl);
    doc->InsertProgramAt(1, "other", kProgramIl);
    doc->GetUnit(1)->AppendLine(kIlInstruction, 1, "LD X030");
    doc->GetUnit(1)->AppendLine(kIlInstruction, 1, "OUT Y016");

    // Without a digital module nothing is reported.
    const IlLines lines = Lines({"LD X001", "OUT Y000", "LD X020", "OUT Y001"});
    doc->GetUnit(0)->m_lines = lines;
    EXPECT_EQ(OutputFindings(lines), "");
    doc->InsertModule(0, 6);  // analog inputs only
    EXPECT_EQ(OutputFindings(lines), "");

    // X020 to X037 come with the module; Y016 and X030 stay outside, and only
    // the first name is reported, at the line that uses it.
    doc->InsertModule(0, 10);
    NameList unallocated;
    ASSERT_EQ(doc->CollectUnallocatedIo(unallocated), 0);
    EXPECT_EQ(unallocated, (NameList{"Y016"}));
    // Line -1 means that the name is unallocated in the document but does not occur in the checked
    // lines.
    EXPECT_EQ(OutputFindings(lines), "27@-1");  // used in another unit only
    EXPECT_EQ(OutputFindings(Lines({"LD X000", "OUT Y016"})), "27@1");

    // Inside a digit group, counted in octal: K4Y000 reaches Y017.
    doc->GetUnit(1)->m_lines = Lines({"MOV K1 K4Y000"});
    EXPECT_EQ(OutputFindings(Lines({"LD X000", "MOV K1 K4Y000"})), "27@1");
    // Not found in the free text of an ASC statement.
    EXPECT_EQ(OutputFindings(Lines({"LD X000", "ASC Y016 D0"})), "27@-1");

    // Without a document there is no allocation to compare with, so the same statement gives no
    // warning.
    m_frame.m_pDoc = nullptr;
    EXPECT_EQ(OutputFindings(Lines({"LD X000", "OUT Y016"})), "");
}

} // namespace
