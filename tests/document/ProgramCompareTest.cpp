// The program compare's rules: line against line, the project's side
// without locked programs, and the result window's rows and jumps.

#include "DocumentFixture.h"

#include "document/ProgramCompare.h"

namespace {

// Gives all lines one kind and takes the step count from it: one step per instruction,
// kIlCommentSteps for other kinds. A list of mixed kinds has to be joined from several calls.
IlLines Lines(std::initializer_list<const char*> texts, int32_t kind = kIlInstruction) {
    IlLines lines;
    for (const char* text : texts) {
        IlLine line;
        line.text = text;
        line.kind = kind;
        line.steps = kind == kIlInstruction ? 1 : kIlCommentSteps;
        lines.push_back(line);
    }
    return lines;
}

std::vector<int32_t> Flags(const IlLines& lines) {
    std::vector<int32_t> flags;
    for (const IlLine& line : lines) {
        flags.push_back(line.error);
    }
    return flags;
}

// Lines are paired by index. The PLC side gets two more copies of END, at indexes 10 and 11. They
// equal an existing line but have no partner, so they are flagged on that side alone and the
// result is false.
TEST(ProgramCompare, ExtraLinesOfTheLongerSideAreFlagged) {
    IlLines project = Lines({"LD X0", "OUT Y0", "LD X1", "OUT Y1", "LD X2", "OUT Y2", "LD X3", "OUT Y3", "LD X4", "END"});
    IlLines plc = project;
    plc.push_back(plc.back());
    plc.push_back(plc.back());
    EXPECT_FALSE(CompareProgramLines(project, plc));
    EXPECT_EQ(Flags(project), std::vector<int32_t>(10, 0));
    EXPECT_EQ(Flags(plc), (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
}

TEST(ProgramCompare, OuterBlanksDoNotCountCaseAndStepsDo) {
    IlLines project = Lines({"  LD X0 ", "ld X0", "OUT Y0", "END"});
    IlLines plc = Lines({"LD X0", "LD X0", "OUT Y0", "END"});
    plc[2].steps = 3;
    EXPECT_FALSE(CompareProgramLines(project, plc));
    EXPECT_EQ(Flags(project), (std::vector<int32_t>{0, 1, 1, 0}));
    EXPECT_EQ(Flags(plc), (std::vector<int32_t>{0, 1, 1, 0}));
    IlLines same = Lines({"LD X0\t"});
    IlLines other = Lines({"LD X0"});
    EXPECT_TRUE(CompareProgramLines(same, other));
}

TEST_F(DocumentTest, LockedProgramsAreLeftOutButCountedForTheJump) {
    auto doc = NewDocument();
    for (const char* name : {"First", "Locked", "Third"}) {
        doc->InsertProgramAt(99, name, kProgramIl);
    }
    ASSERT_EQ(doc->m_programs.size(), 3u);
    doc->m_programs[0].pUnit->m_lines = Lines({"LD X0", "OUT Y0"});
    doc->m_programs[1].pUnit->m_lines = Lines({"LD X9", "OUT Y9", "END"});
    // State 1 is the locked one. The three lines must stay out of the collected text but still
    // take up positions 2 to 4.
    doc->m_programs[1].pUnit->m_nPasswordState = 1;
    IlLines third = Lines({"note"}, kIlLineComment);
    third.push_back(Lines({"END"}).front());
    doc->m_programs[2].pUnit->m_lines = third;

    // The lines to compare are LD X0, OUT Y0 and END; allLines also has the comment. Positions run
    // over the whole project: 0 and 1, then 5 for the comment and 6 for END.
    ProjectCompareLines collected = CollectProjectLines(m_frame);
    ASSERT_EQ(collected.lines.size(), 3u);
    EXPECT_EQ(collected.lines[2].text, "END");
    EXPECT_EQ(collected.allLines.size(), 4u);
    EXPECT_EQ(collected.allPositions, (std::vector<int32_t>{0, 1, 5, 6}));

    CCompareResultDlgModel result;
    result.m_projectLines = collected.lines;
    result.m_allProjectLines = collected.allLines;
    result.m_allLinePositions = collected.allPositions;
    EXPECT_EQ(result.GlobalLineOfRow(1), 1);
    // Row 2 is the third program's END: behind the locked program's lines
    // and the comment line.
    EXPECT_EQ(result.GlobalLineOfRow(2), 6);
    EXPECT_EQ(result.GlobalLineOfRow(3), std::nullopt);  // the total row
    EXPECT_EQ(result.GlobalLineOfRow(-1), std::nullopt);
}

TEST(CompareResult, RowsAndTheWheel) {
    const std::vector<CompareRow> empty = CCompareResultDlgModel::Rows({});
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].strStep, "0");
    EXPECT_EQ(empty[0].strText, "");

    // A row shows the step its line starts at, the sum of the steps before it: 0, 1, then 1 + 9 =
    // 10. The last row holds the total, 10 + 1 = 11, so three lines give four rows and an empty
    // list still gives one.
    IlLines lines = Lines({"LD X0", "DMOV D0 D2", "END"});
    lines[1].steps = 9;
    lines[1].error = 1;
    const std::vector<CompareRow> rows = CCompareResultDlgModel::Rows(lines);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].strStep, "1");
    EXPECT_TRUE(rows[1].bRed);
    EXPECT_FALSE(rows[2].bRed);
    EXPECT_EQ(rows[2].strStep, "10");
    EXPECT_EQ(rows[3].strStep, "11");
    EXPECT_FALSE(rows[3].bRed);

    // The size of the movement is ignored: 1 and 960 both give one row, up for positive values and
    // down for negative ones.
    for (int32_t delta : {1, 120, 960}) {
        EXPECT_EQ(CCompareResultDlgModel::WheelRows(delta), -1);
        EXPECT_EQ(CCompareResultDlgModel::WheelRows(-delta), 1);
    }
    CCompareResultDlgModel result;
    result.m_bEqual = 1;
    EXPECT_EQ(result.ResultTextId(), kStrProgramsEqual);
    result.m_bEqual = 0;
    EXPECT_EQ(result.ResultTextId(), kStrProgramsDiffer);
}

} // namespace
