// Find, replace, go to and line mapping through the Qt-free ladder view, in
// a project of several programs.

#include "LadderDiagram.h"
#include "LadderViewKit.h"

#include "program/BooleanProgram.h"
#include "program/CommentStore.h"
#include "tests/support/WideRungs.h"
#include "tests/support/RecordingViews.h"

#include <optional>

using namespace laddertest;

namespace {

class GoToView : public RecordingLadderView {
public:
    using RecordingLadderView::RecordingLadderView;
    std::optional<int32_t> AskGoToStep() override { return step; }
    void RunListFindDialog(const std::string& text) override { listFinds.push_back(text); }

    std::optional<int32_t> step;
    std::vector<std::string> listFinds;
};

class LadderSearchTest : public LadderViewTest {
protected:
    void SetUp() override
    {
        LadderViewTest::SetUp();
        view = std::make_unique<GoToView>(frame);
        view->SetClientSize(1200, 800);
    }
    void TearDown() override
    {
        view.reset();
        LadderViewTest::TearDown();
    }

    CLadderProgram* AddLadder(const std::vector<std::string>& rows)
    {
        frame.m_pDoc->InsertProgramAt(99, "ladder" + std::to_string(frame.m_pDoc->m_programs.size()), kProgramLadder);
        auto& added = static_cast<CLadderProgram&>(*frame.m_pDoc->m_programs.back().pUnit);
        PutDiagram(added, rows);
        return &added;
    }
    CBooleanProgram* AddList(int32_t type, const std::vector<std::string>& lines)
    {
        frame.m_pDoc->InsertProgramAt(99, "list" + std::to_string(frame.m_pDoc->m_programs.size()), kProgramIl);
        ProgramEntry& entry = frame.m_pDoc->m_programs.back();
        entry.nType = type;
        auto& list = static_cast<CBooleanProgram&>(*entry.pUnit);
        for (const std::string& text : lines)
            list.AppendLine(GetLadderLineKind(text), GetLadderLineKind(text) == kIlInstruction ? 1 : -1, text);
        return &list;
    }
    void Cursor(int32_t row, int32_t column)
    {
        unit->m_nCursorRow = row;
        unit->m_nCursorColumn = column;
        unit->m_nCursorRowKind = unit->GetRung(row) != nullptr ? unit->GetRung(row)->m_nKind : kRowCells;
    }
    std::tuple<int32_t, int32_t, int32_t> Where() const
    {
        return {frame.m_nCurProgram, unit->m_nCursorRow, unit->m_nCursorColumn};
    }
    int32_t Find(int32_t option, const std::string& text)
    {
        view->OnFindRequest(FindRequest{option, text});
        return view->m_nStringMessage;
    }
    int32_t Replace(int32_t mode, const std::string& find, const std::string& replacement)
    {
        view->OnReplaceRequest(ReplaceRequest{1, find, replacement}, mode);
        return view->m_nStringMessage;
    }
    std::string Text(const CLadderProgram& in, int32_t row, int32_t column) const
    {
        const CLadderCell* cell = in.GetRung(row) != nullptr ? in.GetRung(row)->GetCell(column) : nullptr;
        return cell != nullptr ? cell->m_strText : "<none>";
    }
    std::vector<std::string> Lines(const CBooleanProgram& list) const
    {
        std::vector<std::string> texts;
        for (const IlLine& line : list.m_lines)
            texts.push_back(line.text);
        return texts;
    }

    std::unique_ptr<GoToView> view;
};

// Rows: 0 X001 and coil Y000, 1 LD= D0 K10 and MOV D0 D1, 2 the timer
// coil, 3 ASC "ab cd" D0, 4 a line comment, then the empty last row.
const std::vector<std::string> kSearchRows = {
    "X001 (Y000)",
    "{=,D0,K10} [MOV,D0,D1]",
    "!X001 (T0)",
    "X002 [ASC,abcd,D0]",
    "* a comment",
};

void PutSearchRows(CLadderProgram& unit)
{
    PutDiagram(unit, kSearchRows);
    unit.GetRung(2)->GetCell(9)->m_strText = "T0 K10";
    unit.GetRung(3)->GetCell(8)->m_strText = "ab cd";
}

TEST_F(LadderSearchTest, ElementAndStatementSearchesInTheUnit)
{
    PutSearchRows(*unit);
    struct Case {
        int32_t option;
        std::string text;
        int32_t row, column;
        int32_t message;
    };
    const Case cases[] = {
        {kFindElementDown, "x1", 0, 0, 0},            // X1 is X001
        {kFindInstructionDown, "ld x1", 0, 0, 0},      // the operand is formatted first
        {kFindInstructionDown, "OUT", 0, 9, 0},        // the first coil
        {kFindInstructionDown, "MOV D0", 1, 7, 0},     // matches MOV D0 D1
        {kFindInstructionDown, "AND= D0 K10", 1, 0, 0},
        {kFindInstructionDown, "OR=", 1, 0, 0},
        {kFindInstructionDown, "  asc AB CD D0 ", 3, 7, 0},
        {kFindElementDown, "T0", 2, 9, 0},
        {kFindInstructionDown, "FOO X0", -1, -1, kStrInvalidInstruction},
        {kFindElementDown, "X8", -1, -1, kStrInvalidElement},
        {kFindElementDown, "", -1, -1, kStrInvalidElement},
        {kFindElementDown, "   ", -1, -1, kStrInvalidElement},
        {kFindInstructionDown, "", -1, -1, kStrInvalidInstruction},
        {kFindElementDown, std::string(1000, 'D'), -1, -1, kStrInvalidElement},
        {kFindInstructionDown, "MOV " + std::string(1000, 'Q'), -1, -1, kStrSearchedToEnd},
        {kFindInstructionDown, "AND X0", -1, -1, kStrSearchedToEnd},
        {kFindInstructionDown, "DAND<> D0 K10", -1, -1, kStrSearchedToEnd},
    };
    for (const Case& c : cases) {
        Cursor(0, -1);
        EXPECT_EQ(Find(c.option, c.text), c.message) << c.text;
        if (c.row >= 0) {
            EXPECT_EQ(Where(), std::make_tuple(0, c.row, c.column)) << c.text;
        } else {
            EXPECT_EQ(Where(), std::make_tuple(0, 0, -1)) << c.text;
        }
    }
    // Find next walks on from the element at the cursor: past the whole
    // comparison, then backward to the contact before it.
    Cursor(1, 0);
    EXPECT_EQ(Find(kFindElementDown, "D0"), 0);
    EXPECT_EQ(Where(), std::make_tuple(0, 1, 8));
    EXPECT_EQ(Find(kFindElementUp, "D0"), 0);
    EXPECT_EQ(Where(), std::make_tuple(0, 1, 1));
    Cursor(2, 0);
    EXPECT_EQ(Find(kFindElementUp, "X1"), 0);
    EXPECT_EQ(Where(), std::make_tuple(0, 0, 0));
    EXPECT_EQ(frame.m_bModified, 0);
}

TEST_F(LadderSearchTest, SearchesPassOnThroughTheProjectAndSkipCharts)
{
    // Programs: 0 this ladder, 1 an SFC chart, 2 a list, 3 a ladder.
    PutSearchRows(*unit);
    AddList(kProgramSfc, {"LD X005"});
    CBooleanProgram* list = AddList(kProgramIl, {"LD X004", "OUT Y004"});
    CLadderProgram* other = AddLadder({"X005 (Y005)", "X004 (Y006)"});
    // Past the trailing comment row on to the list; the chart is skipped.
    Cursor(3, 8);
    EXPECT_EQ(Find(kFindElementDown, "X4"), 0);
    EXPECT_EQ(frame.m_nCurProgram, 2);
    (void)list;
    // From the start: the other ladder, whose cursor lands on the hit.
    frame.SelectProgram(0);
    frame.m_nCurProgram = 0;
    EXPECT_EQ(Find(kFindElementFromStart, "X5"), 0);
    EXPECT_EQ(frame.m_nCurProgram, 3);
    EXPECT_EQ(std::make_pair(other->m_nCursorRow, other->m_nCursorColumn), std::make_pair(0, 0));
    // The last unit ends the search; the cursor stays.
    other->m_nCursorRow = 1;
    other->m_nCursorColumn = 9;
    EXPECT_EQ(Find(kFindElementDown, "X5"), kStrSearchedToEnd);
    EXPECT_EQ(std::make_pair(other->m_nCursorRow, other->m_nCursorColumn), std::make_pair(1, 9));
    // Backward from the rail of row 0 goes at once to the programs before:
    // the list's last use, over the chart, then this unit's last hit.
    other->m_nCursorRow = 0;
    other->m_nCursorColumn = -1;
    EXPECT_EQ(Find(kFindInstructionUp, "LD X004"), 0);
    EXPECT_EQ(frame.m_nCurProgram, 2);
    frame.SelectProgram(3);
    frame.m_nCurProgram = 3;
    other->m_nCursorRow = 0;
    other->m_nCursorColumn = -1;
    EXPECT_EQ(Find(kFindElementUp, "Y0"), 0);
    EXPECT_EQ(frame.m_nCurProgram, 0);
    EXPECT_EQ(std::make_pair(unit->m_nCursorRow, unit->m_nCursorColumn), std::make_pair(0, 9));
}

TEST_F(LadderSearchTest, ReplaceAtTheCursor)
{
    PutSearchRows(*unit);
    Cursor(0, 0);
    EXPECT_EQ(Replace(kReplaceAtHit, "X1", "x2"), 0);
    EXPECT_EQ(Text(*unit, 0, 0), "X002");
    EXPECT_EQ(Text(*unit, 2, 0), "X001");  // only the element at the cursor
    // The box's operand cell has no statement of its own.
    Cursor(1, 8);
    EXPECT_EQ(Replace(kReplaceAtHit, "D0", "D5"), kStrCannotReplace);
    Cursor(1, 7);
    EXPECT_EQ(Replace(kReplaceAtHit, "D0", "D5"), 0);
    EXPECT_EQ(Text(*unit, 1, 8), "D5");
    // An output to an input does not encode: refused, nothing changes.
    Cursor(0, 9);
    EXPECT_EQ(Replace(kReplaceAtHit, "Y0", "X0"), kStrCannotReplace);
    EXPECT_EQ(Text(*unit, 0, 9), "Y000");
    EXPECT_EQ(Replace(kReplaceAtHit, "Y0", "K0"), kStrInvalidElement);
    Cursor(4, -2);
    EXPECT_EQ(Replace(kReplaceAtHit, "Y0", "Y1"), kStrInvalidElement);
    EXPECT_EQ(Text(*unit, 0, 9), "Y000");
}

TEST_F(LadderSearchTest, ReplaceInTheUnitAndInTheProject)
{
    PutDiagram(*unit, {"X001 (Y001)", "X002 (Y002)", "X003 [MOV,D1,D10]"});
    CBooleanProgram* list = AddList(kProgramIl, {"LD X001", "MOV D1 D10", "; D1=old", "OUT Y001"});
    CBooleanProgram* chart = AddList(kProgramSfc, {"MOV D1 D10"});
    CCommentStore& comments = *frame.m_pDoc->GetCommentStore();
    comments.SetComment("D1", "count");
    comments.SetComment("D10", "total");
    Cursor(1, 0);
    // In the unit: the coil Y1 becomes X1 nowhere (it would not encode).
    EXPECT_EQ(Replace(kReplaceInProgram, "Y1", "X1"), 0);
    EXPECT_EQ(Text(*unit, 0, 9), "Y001");
    EXPECT_EQ(Replace(kReplaceInProject + kReplaceMovesComment, "D1", "D2"), 0);
    EXPECT_EQ(Text(*unit, 2, 8), "D2");
    EXPECT_EQ(Text(*unit, 2, 9), "D10");  // a longer name holding D1 stays
    EXPECT_EQ(Lines(*list), (std::vector<std::string>{"LD X001", "MOV D2 D10", ";D2=count", ";D10=total", "OUT Y001"}));
    EXPECT_EQ(Lines(*chart), std::vector<std::string>{"MOV D1 D10"});
    EXPECT_EQ(comments.GetComment("D2"), "count");
    EXPECT_EQ(comments.GetComment("D1"), "count");
    // The cursor stays, and an element by itself changes nothing.
    EXPECT_EQ(std::make_pair(unit->m_nCursorRow, unit->m_nCursorColumn), std::make_pair(1, 0));
    EXPECT_EQ(Replace(kReplaceInProgram, "D2", "D2"), 0);
    EXPECT_EQ(Text(*unit, 2, 8), "D2");
    // Undo gives back the unit before the project replace.
    view->OnEditUndo();
    view->OnEditUndo();
    EXPECT_EQ(Text(*unit, 2, 8), "D1");
}

// The replace benchmark's project, smaller: a ladder and a list of the same
// wide rungs. Every move from D1 takes D2, in both programs, and nothing
// else changes: the moves' D10 to D109 hold D1 without being it.
TEST_F(LadderSearchTest, AProjectReplaceOfTheBenchmarkRungsChangesEveryUseAndNothingElse)
{
    const IlLines lines = WideRungs(1500);
    ASSERT_EQ(iltest::Convert(lines, *unit), 1);
    unit->PadNarrowRungs();
    std::vector<std::string> texts;
    for (const IlLine& line : lines)
        texts.push_back(line.text);
    CBooleanProgram* list = AddList(kProgramIl, texts);
    IlLines replaced = lines;
    for (IlLine& line : replaced) {
        if (line.text.starts_with("MOV D1 "))
            line.text.replace(0, 7, "MOV D2 ");
    }
    CLadderProgram expected;
    ASSERT_EQ(iltest::Convert(replaced, expected), 1);
    expected.PadNarrowRungs();

    EXPECT_EQ(Replace(kReplaceInProject, "D1", "D2"), 0);
    std::vector<std::string> expectedTexts;
    for (const IlLine& line : replaced)
        expectedTexts.push_back(line.text);
    EXPECT_EQ(Lines(*list), expectedTexts);
    EXPECT_EQ(iltest::DescribeRows(*unit), iltest::DescribeRows(expected));
    EXPECT_NE(texts, expectedTexts);
}

// The unit's compiled list: the lines themselves, one step each.
void Compile(CLadderProgram& unit, const std::vector<std::string>& texts)
{
    unit.m_lines = iltest::Lines(texts);
}

TEST_F(LadderSearchTest, GoToAStepAndMapLinesToCells)
{
    const std::vector<std::string> texts = {
        "LD X000", "OUT Y000", "OUT Y000",            // steps 0-2: two coils Y000
        "LD X001", "LD X002", "ANB", "MOV D0 D1",     // steps 3-6
        "LD X003", "OUT T0 K10", "END",
    };
    LoadIl(texts);
    Compile(*unit, texts);
    ASSERT_GE(unit->m_compiledNetworks.size(), 3u);
    const int32_t output = unit->MeasureRungWidths();
    const CompiledNetwork& second = unit->m_compiledNetworks[1];

    view->step = second.firstStep + 1;
    view->OnEditGoTo();
    EXPECT_EQ(std::make_pair(unit->m_nCursorRow, unit->m_nCursorColumn), std::make_pair(second.first, -1));
    view->step = 500;
    Cursor(0, 0);
    view->OnEditGoTo();
    EXPECT_EQ(std::make_pair(unit->m_nCursorRow, unit->m_nCursorColumn), std::make_pair(0, 0));

    // The second OUT Y000 is the second coil of the first network.
    view->SelectLine(2);
    EXPECT_EQ(unit->m_nCursorColumn, output);
    const int32_t secondCoil = unit->m_nCursorRow;
    view->SelectLine(1);
    EXPECT_LT(unit->m_nCursorRow, secondCoil);
    EXPECT_EQ(Text(*unit, secondCoil, output), "Y000");
    // A box line selects the box's closing cell; ANB the network's rail.
    view->SelectLine(6);
    EXPECT_EQ(unit->GetRung(unit->m_nCursorRow)->GetCell(unit->m_nCursorColumn)->m_nKind, kCellBoxLast);
    view->SelectLine(5);
    EXPECT_EQ(std::make_pair(unit->m_nCursorRow, unit->m_nCursorColumn), std::make_pair(second.first, -1));
    // A contact is found through the rebuild.
    view->SelectLine(4);
    EXPECT_EQ(Text(*unit, unit->m_nCursorRow, unit->m_nCursorColumn), "X002");
    // A line past the list changes nothing.
    Cursor(0, 3);
    view->SelectLine(99);
    EXPECT_EQ(std::make_pair(unit->m_nCursorRow, unit->m_nCursorColumn), std::make_pair(0, 3));

    // The list find's first text.
    view->SelectLine(8);
    view->OnListFind();
    view->SelectLine(6);
    Cursor(unit->m_nCursorRow, unit->m_nCursorColumn - 2);
    view->OnListFind();
    view->SelectLine(9);
    Cursor(unit->m_nCursorRow, output);
    view->OnListFind();
    EXPECT_EQ(view->listFinds, (std::vector<std::string>{"T0", "D0", ""}));
}

TEST_F(LadderSearchTest, TheRebuildNeverWritesPastAShortOperand)
{
    const std::vector<std::string> texts = {"LD X000", "OUT Y", "END"};
    LoadIl({"LD X000", "OUT Y000", "END"});
    Compile(*unit, texts);
    Cursor(0, 3);
    view->SelectLineByRebuild(1);
    view->SelectLineByRebuild(2);
    EXPECT_EQ(std::make_pair(unit->m_nCursorRow, unit->m_nCursorColumn), std::make_pair(0, 3));
}

}  // namespace
