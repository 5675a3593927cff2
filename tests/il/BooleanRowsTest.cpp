/*
 * Checks how the lines of a unit become the rows of the view and how rows, lines and steps are
 * mapped to each other. A line can take several rows, as a wrapped comment does, or none while
 * comments are hidden, and one end row follows the last line. Most tests load lines into the unit,
 * let the view build its rows and then ask for cell texts, kinds or the mapping both ways. The
 * rest cover the stored current line, which goes through the unit, and the widening of a selection
 * to whole statements.
 */
#include "IlViewKit.h"

namespace iltest {
namespace {

using Rows = std::vector<std::string>;

TEST_F(IlViewTest, EmptyUnitShowsTheEndRowSelected)
{
    Load({});
    // The end row has just a step cell, here 0, as no steps come before it. It is selected so that
    // there is a place to insert at.
    EXPECT_EQ(AllRows(), Rows{"0"});
    EXPECT_EQ(view->SelectedRows(), std::vector<int32_t>{0});
    EXPECT_EQ(view->GetRowKind(0), kIlEndRow);
    EXPECT_EQ(frame.m_bEditEnabled, 1);
}

TEST_F(IlViewTest, LockedUnitShowsOneRedRow)
{
    unit->m_nPasswordState = 1;
    LoadStatements({"LD X000", "OUT Y000"});
    // Two statements are loaded, but a locked unit gives a single row and no end row, and editing
    // is off.
    ASSERT_EQ(view->RowCount(), 1);
    EXPECT_EQ(view->CellText(0, kIlStepColumn), "0");
    EXPECT_EQ(Utf8(view->CellText(0, kIlInstructionColumn)), "程序已加密!");
    EXPECT_EQ(view->Rows()[0].cells[kIlInstructionColumn].color, kIlErrorRed);
    EXPECT_EQ(view->Rows()[0].cells[kIlStepColumn].color, kIlBlack);
    EXPECT_EQ(frame.m_bEditEnabled, 0);
}

// A step cell holds the sum of the lengths above it: for lengths s1, s2 and s3 the cells read 0,
// s1, s1 + s2, and the end row s1 + s2 + s3. Showing comments makes no difference.
TEST_F(IlViewTest, StepCellsAddTheStepsBefore)
{
    for (bool shown : {false, true}) {
        LoadStatements({"LD X000", "MOV K1 D0", "DMOV K1 D2"}, shown);
        const int32_t s1 = Steps("LD X000");
        const int32_t s2 = Steps("MOV K1 D0");
        const int32_t s3 = Steps("DMOV K1 D2");
        // The lengths must differ, or the edit further down would not move the rows below it.
        ASSERT_NE(s2, s3);
        EXPECT_EQ(AllRows(), (Rows{"0|LD|X000", std::to_string(s1) + "|MOV|K1|D0",
                                   std::to_string(s1 + s2) + "|DMOV|K1|D2", std::to_string(s1 + s2 + s3)}));
    }
    // The second statement takes another length: the rows below follow.
    view->SelectRow(1);
    // The queued text is what the edit receives as typed input; it is lower case and comes out in
    // capitals.
    view->entries.push_back("dmov k1 d0");
    view->EditInstruction(1, 1, Steps("LD X000"), "");
    const int32_t s1 = Steps("LD X000");
    const int32_t s2 = Steps("DMOV K1 D0");
    EXPECT_EQ(Row(2), std::to_string(s1 + s2) + "|DMOV|K1|D2");
    EXPECT_EQ(Row(3), std::to_string(s1 + s2 + Steps("DMOV K1 D2")));
}

TEST_F(IlViewTest, AscKeepsItsInnerBlanksInOneCell)
{
    // The text operand of ASC is eight characters wide with blanks counted: AB, two blanks, C and
    // three blanks. One more blank separates it from D0, so splitting at blanks would break it.
    Load({Instruction("ASC AB  C    D0")});
    EXPECT_EQ(view->CellText(0, kIlInstructionColumn), "ASC");
    EXPECT_EQ(view->CellText(0, kIlOperand1Column), "AB  C   ");
    EXPECT_EQ(view->CellText(0, kIlOperand2Column), "D0");
}

TEST_F(IlViewTest, ErrorLinesShowRed)
{
    IlLine wrong = Instruction("OUT Y000");
    wrong.error = 1;
    Load({Instruction("LD X000"), wrong});
    EXPECT_EQ(view->Rows()[1].cells[kIlInstructionColumn].color, kIlErrorRed);
    EXPECT_EQ(view->Rows()[1].cells[kIlOperand1Column].color, kIlErrorRed);
    EXPECT_EQ(view->Rows()[0].cells[kIlInstructionColumn].color, kIlBlack);
}

TEST_F(IlViewTest, LineCommentsWrapAtSeventyColumns)
{
    const std::string dbcs = "\xB5\xE7";  // one GBK character, two columns
    struct Case {
        std::string text;
        std::vector<size_t> rowLengths;
    };
    // A row takes 70 bytes, but a single byte left over stays on it, so 71 bytes fill one row and
    // 72 become 70 and 2. A cut never splits a two-byte character: if it starts at byte 70, the
    // row grows to 71. With one more byte after it the row is 72 long. A line break at the end
    // opens an empty row.
    const Case cases[] = {
        {"*" + std::string(70, 'a'), {71}},
        {"*" + std::string(71, 'a'), {70, 2}},
        {"*" + std::string(68, 'a') + dbcs + "bc", {71, 2}},
        {"*" + std::string(68, 'a') + dbcs + "b", {72}},  // the last byte starts no row
        {"*abc\r\n", {4, 0}},
        {"*" + std::string(150, 'a'), {70, 70, 11}},
    };
    for (const Case& c : cases) {
        Load({Comment(kIlLineComment, c.text), Instruction("LD X000")});
        // The two extra rows are the statement and the end row.
        ASSERT_EQ(view->RowCount(), static_cast<int32_t>(c.rowLengths.size()) + 2)
            << c.text << " " << testing::PrintToString(AllRows());
        for (size_t r = 0; r < c.rowLengths.size(); ++r) {
            EXPECT_EQ(view->CellText(static_cast<int32_t>(r), kIlStepColumn).size(), c.rowLengths[r]) << c.text;
            EXPECT_EQ(view->GetRowKind(static_cast<int32_t>(r)), kIlLineComment);
        }
        const auto statementRow = static_cast<int32_t>(c.rowLengths.size());
        EXPECT_EQ(view->CellText(statementRow, kIlInstructionColumn), "LD") << c.text;
        EXPECT_EQ(view->LineToRow(1), statementRow);
        EXPECT_EQ(view->RowToLine(statementRow), 1);
    }
}

TEST_F(IlViewTest, LinesAndRowsRoundTrip)
{
    // The first comment takes three rows: 101 characters wrap into 70 and 31, and the line break
    // adds an empty one.
    const IlLines lines{Comment(kIlLineComment, "*" + std::string(100, 'x') + "\r\n"),
                        Instruction("LD X000"),
                        Comment(kIlElementComment, ";X000=start"),
                        Instruction("OUT Y000"),
                        Comment(kIlOutputComment, "<motor"),
                        Comment(kIlLineComment, "*next"),
                        Instruction("END")};
    Comments().SetComment("X000", "start");
    for (bool shown : {true, false}) {
        Load(lines, shown);
        for (int32_t line = 0; line < static_cast<int32_t>(lines.size()); ++line) {
            const int32_t row = view->LineToRow(line);
            if (!shown && !lines[static_cast<size_t>(line)].IsInstruction()) {
                // A hidden comment has no row, which LineToRow reports as -1.
                EXPECT_EQ(row, -1) << line;
                continue;
            }
            ASSERT_GE(row, 0) << line;
            EXPECT_EQ(view->RowToLine(row), line) << "shown " << shown << " line " << line;
            EXPECT_EQ(view->GetRowKind(row), lines[static_cast<size_t>(line)].kind);
        }
        // The end row maps to one past the last line, the position at which a line would be
        // appended.
        EXPECT_EQ(view->RowToLine(view->RowCount() - 1), static_cast<int32_t>(lines.size()));
        EXPECT_EQ(view->GetRowKind(view->RowCount() - 1), kIlEndRow);
    }
    // Every row of the three-row comment maps to its line.
    Load(lines, true);
    EXPECT_EQ(view->RowToLine(0), 0);
    EXPECT_EQ(view->RowToLine(1), 0);
    EXPECT_EQ(view->RowToLine(2), 0);
    EXPECT_EQ(view->RowToLine(3), 1);
    EXPECT_EQ(view->GetRowStep(0), 0);
    EXPECT_EQ(view->GetRowStep(5), Steps("LD X000"));  // the output comment: the next statement's step
}

TEST_F(IlViewTest, MonitorRowsAreSkippedByTheMappings)
{
    LoadStatements({"LD X000", "OUT Y000"}, false);
    IlRow value;
    value.cells[kIlInstructionColumn].text = "  (1)";
    view->InsertRow(1, value);
    frame.m_bMonitoring = 1;
    EXPECT_EQ(view->RowToLine(2), 1);
    EXPECT_EQ(view->LineToRow(1), 2);
    EXPECT_EQ(view->LineToRow(0), 0);
    frame.m_bMonitoring = 0;
}

TEST_F(IlViewTest, StoredCurrentLineIsSelectedAgainOrNothing)
{
    unit->m_lines = {Instruction("LD X000"), Instruction("OUT Y000")};
    unit->m_bShowComments = 0;
    for (int32_t stored : {1, 99, -1}) {
        unit->m_nCurLine = stored;
        view->ReloadProgram();
        if (stored == 1)
            EXPECT_EQ(view->SelectedRows(), std::vector<int32_t>{1});
        else
            EXPECT_TRUE(view->SelectedRows().empty()) << stored;
    }
    // Nothing selected stores a row that selects nothing.
    view->ClearSelection();
    view->SaveCurrentLine();
    EXPECT_EQ(unit->m_nCurLine, -1);
    view->SelectLine(1);
    EXPECT_EQ(unit->m_nCurLine, 1);
    // SelectLine stores the line in the unit and also scrolls it to the top of the page.
    EXPECT_EQ(view->TopRow(), 1);
}

TEST_F(IlViewTest, SelectionWidensToWholeStatements)
{
    Comments().SetComment("D0", "a");
    Comments().SetComment("D1", "b");
    Load({Instruction("MOV D0 D1"), Comment(kIlElementComment, ";D0=a"), Comment(kIlElementComment, ";D1=b"),
          Instruction("OUT Y000"), Comment(kIlOutputComment, "<o")});
    // Row 1 is a comment of MOV D0 D1, so the selection grows upwards to the statement and down to
    // its last comment, rows 0 to 2.
    Select(1);
    view->ExtendSelectionToStatements();
    EXPECT_EQ(view->SelectedRows(), (std::vector<int32_t>{0, 1, 2}));
    Select(3);
    view->ExtendSelectionToStatements();
    EXPECT_EQ(view->SelectedRows(), (std::vector<int32_t>{3, 4}));
    Select(5);  // the end row
    view->ExtendSelectionToStatements();
    // The end row belongs to no statement and drops out of the selection.
    EXPECT_TRUE(view->SelectedRows().empty());
    Select(4);
    // Inserting goes before the whole statement: from its output comment in row 4 to row 3, and
    // from the second element comment in row 2 to row 0. A new line thus never parts a statement
    // from its comments.
    EXPECT_EQ(view->GetInsertRow(), 3);
    Select(2);
    EXPECT_EQ(view->GetInsertRow(), 0);
}

} // namespace
} // namespace iltest
