// The SFC chart view without its window, on a project whose current program
// is an SFC unit: its paint through the recording drawing context, the hit
// test, the current position by clicks, keys and go-to, the dragged area,
// what the detail pane is told, the compile of the current cell's ladder,
// and the step names it gives to monitoring.

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "ladder/LadderProgram.h"
#include "platform/SharedLibrary.h"
#include "program/ResourceTexts.h"
#include "sfc/SfcChart.h"
#include "sfc/SfcProgram.h"
#include "sfc/SfcViewCore.h"
#include "tests/app/ScriptedPrompts.h"
#include "tests/ladder/LadderDiagram.h"
#include "tests/sfc/SfcTestKit.h"
#include "tests/support/RecordingDrawContext.h"
#include "tests/support/RecordingFrame.h"
#include "tests/support/RecordingViews.h"

#include <gtest/gtest.h>

namespace {

// Drives the chart view by direct calls for mouse, keys and painting, and checks its selection,
// its drawing and the calls it logs for the window around it. The fixture loads the text library,
// registers the frame globally, attaches a document with an SFC program and keeps a pointer to the
// chart the view shows. Tests put cells into that chart, act on the view and then look at both.
// Logical coordinates start at (30, 16), with cells 100 wide and 25 high unless comments are
// shown.
class SfcViewCoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The text library and the frame state are registered globally before the document is
        // made, so they are in place for whatever it looks up.
        ASSERT_TRUE(m_lingvar.Load(std::string(VANTOR_BIN_DIR) + "/liblingvar.so")) << m_lingvar.LastError();
        SetResourceModule(&m_lingvar);
        SetMainFrameState(&frame);
        frame.SetPrompts(&prompts);
        frame.AttachNewDocument(std::make_unique<CQY700Doc>(&frame), kProgramSfc);
        chart = view.GetChart();
        ASSERT_NE(chart, nullptr);
        // Several expectations rest on this size, such as the locked notice at (400, 300) and the
        // 600 in the scroll check.
        view.SetClientSize(800, 600);
    }
    // The global pointers refer to members of this fixture and would dangle once the test object
    // is gone.
    void TearDown() override
    {
        frame.SetPrompts(nullptr);
        SetMainFrameState(nullptr);
        SetResourceModule(nullptr);
    }

    CSfcCell* Put(int32_t kind, const std::string& number, int32_t row, int32_t column)
    {
        return chart->PutCell(kind, kSfcBranchPiece, number, "", row, column);
    }
    // The cell's ladder replaced by a diagram in the cell's narrow rows.
    static void SetLadder(CSfcCell& cell, const std::vector<std::string>& rows, int32_t role)
    {
        // The role belongs to the ladder and not to the cell, so it has to be set again on each
        // new diagram.
        cell.m_pLadder = laddertest::MakeDiagram(rows, 1);
        cell.m_pLadder->m_nSfcCellRole = role;
    }
    // Logical point inside cell (row, column).
    static DrawPoint Inside(int32_t row, int32_t column) { return {30 + (column - 1) * 100 + 50, 16 + (row - 1) * 25 + 10}; }
    // Presses and releases at one point, so no drag stays open. Click(2, 1), for instance, lands
    // on (80, 51).
    void Click(int32_t row, int32_t column)
    {
        const DrawPoint p = Inside(row, column);
        view.OnLButtonDown(p.x, p.y);
        view.OnLButtonUp();
    }

    // Declared first and so destroyed last, after the frame and the view.
    platform::SharedLibrary m_lingvar;
    RecordingFrameCore frame;
    ScriptedPrompts prompts;
    // Built on the frame, which must therefore be declared before it.
    RecordingChartView view{frame};
    CSfcChart* chart = nullptr;
    CRecordingDrawContext dc;
};

TEST_F(SfcViewCoreTest, ScrollSizeFollowsTheRowHeight)
{
    // 30 + 16 * 100 + 30 gives the width 1660 and 16 + 306 * 25 + 16 the height 7682. With
    // comments a row is 100 high: 16 + 306 * 100 + 16 = 30632.
    EXPECT_EQ(view.TotalSize(), (DrawSize{1660, 7682}));
    view.SetShowComments(true);
    EXPECT_EQ(view.TotalSize(), (DrawSize{1660, 30632}));
    EXPECT_EQ(chart->m_nRowHeight, 100);
    ASSERT_FALSE(view.scrollSizes.empty());
    // The new size must also be announced to the window, or its scroll range would still be that
    // of the low rows.
    EXPECT_EQ(view.scrollSizes.back(), (DrawSize{1660, 30632}));
    view.SetShowComments(false);
    EXPECT_EQ(view.TotalSize(), (DrawSize{1660, 7682}));
}

TEST_F(SfcViewCoreTest, PaintsLabelsAndTheDottedGrid)
{
    view.OnDraw(dc);
    EXPECT_EQ(chart->m_ptOrigin[0], 30);
    EXPECT_EQ(chart->m_ptOrigin[1], 16);
    for (int32_t n = 1; n <= 16; ++n) {
        const DrawOp* label = dc.FindText(std::to_string(n));
        ASSERT_NE(label, nullptr) << n;
    }
    // Column labels at y 1; "1" stands first as a column label.
    std::vector<DrawPoint> columnLabels;
    for (const DrawOp& op : dc.OpsOf(DrawOp::Kind::TextOut))
        if (op.points[0].y == 1)
            columnLabels.push_back(op.points[0]);
    ASSERT_EQ(columnLabels.size(), 16u);
    // The first label is at 80, the middle of column 1: 30 + 100 / 2.
    for (int32_t n = 1; n <= 16; ++n)
        EXPECT_EQ(columnLabels[static_cast<size_t>(n - 1)].x, 80 + (n - 1) * 100);
    int32_t vertical = 0;
    int32_t horizontal = 0;
    for (const DrawOp& op : dc.OpsOf(DrawOp::Kind::Line)) {
        // Other lines may be drawn too; the dotted pen picks out the grid.
        if (op.pen != DrawPen::Styled(PenStyle::Dot, Rgb(255, 204, 102), 0))
            continue;
        if (op.points[0].x == op.points[1].x && op.points[0].y == 16 && op.points[1].y == 16 + 306 * 25)
            ++vertical;
        if (op.points[0].y == op.points[1].y && op.points[0].x == 30 && op.points[1].x == 30 + 1600)
            ++horizontal;
    }
    // A grid of n cells has n + 1 lines, so 16 columns give 17 and 306 rows give 307.
    EXPECT_EQ(vertical, 17);
    EXPECT_EQ(horizontal, 307);
    // Row labels end at x 28, centred in their row.
    dc.SelectFont(DrawFont::Face("Times New Roman", 15, 0, 400));
    const DrawSize extent = dc.GetTextExtent("12");
    bool rowLabel = false;
    for (const DrawOp& op : dc.OpsOf(DrawOp::Kind::TextOut))
        rowLabel |= op.text == "12" && op.points[0] == DrawPoint{28 - extent.cx, 16 + 11 * 25 + (25 - extent.cy) / 2};
    EXPECT_TRUE(rowLabel);
    // The cursor on the empty (1, 1): a blue outline one unit larger.
    bool cursor = false;
    // Cell (1, 1) spans (30, 16) to (130, 41); the outline reaches one unit further right and
    // down.
    for (const DrawOp& op : dc.OpsOf(DrawOp::Kind::Rectangle))
        cursor |= op.rect == DrawRect{30, 16, 131, 42} && op.pen == DrawPen::Solid(kSfcBlue, 0);
    EXPECT_TRUE(cursor);
}

TEST_F(SfcViewCoreTest, ALockedProgramShowsOnlyItsNotice)
{
    Put(kSfcInitialStep, "0", 1, 1);
    frame.m_bEditEnabled = 0;
    view.OnDraw(dc);
    const std::vector<std::string> texts = dc.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], CResourceTexts::GetInstance()->LoadString(kStrSfcProgramLocked));
    EXPECT_EQ(dc.FindText(texts[0])->textColor, Rgb(255, 0, 0));
    EXPECT_EQ(dc.FindText(texts[0])->points[0], (DrawPoint{400, 300}));
    EXPECT_TRUE(dc.OpsOf(DrawOp::Kind::Line).empty());
    // Clicks and keys do nothing either.
    Click(4, 1);
    view.OnKeyDown(SfcKey::Down);
    // Had the click been taken, the row would be 4, and 5 after the key.
    EXPECT_EQ(view.GetSelection().nRow, 1);
}

TEST_F(SfcViewCoreTest, CellsAreDrawnAtTheirRowsAndOutsideTheGridSkipped)
{
    sfctest::PutCell(*chart, 1, 1, kSfcInitialStep, "0", {"OUT Y000"});
    sfctest::PutCell(*chart, 2, 1, kSfcTransition, "0", {"LD X000", "TRAN"});
    // A step whose ladder is only the empty row shows its mark.
    Put(kSfcStep, "20", 4, 1);
    sfctest::PutCell(*chart, 7, 3, kSfcStep, "12345", {"OUT Y001"});  // a 5-byte number
    view.OnDraw(dc);
    EXPECT_NE(dc.FindText("12345"), nullptr);
    EXPECT_NE(dc.FindText("?20"), nullptr);
    // Painting itself marks the step as failed when its ladder has nothing in it, so a draw can
    // change the chart.
    EXPECT_EQ(chart->GetCell(4, 1)->m_bError, 1);
    // Step 20's box at row 4: (31, 92)-(55, 116).
    bool box = false;
    // Row 4 starts at y 16 + 3 * 25 = 91 and column 1 at x 30; the step's box (1, 1, 25, 25) is
    // shifted by that.
    for (const DrawOp& op : dc.OpsOf(DrawOp::Kind::Rectangle))
        box |= op.rect == DrawRect{31, 92, 55, 116};
    EXPECT_TRUE(box);
    // A row or column no grid has is never drawn, the rest still are.
    chart->FindRow(7)->m_nRow = 400;
    // The grid ends at column 16. The places are altered directly in the chart, as a damaged one
    // might hold them.
    chart->FindRow(4)->m_cells.front()->m_nColumn = 17;
    dc.Clear();
    view.OnDraw(dc);
    EXPECT_EQ(dc.FindText("12345"), nullptr);
    EXPECT_EQ(dc.FindText("?20"), nullptr);
    EXPECT_NE(dc.FindText("0"), nullptr);
}

TEST_F(SfcViewCoreTest, GridPositionsOfPoints)
{
    struct Case {
        DrawPoint p;
        int32_t row;
        int32_t column;
    };
    // A border between two cells belongs to the earlier one: (130, 41) is still (1, 1), and (131,
    // 42) is the first point of (2, 2). The outer border is outside on all four sides, so x 30 and
    // 1630 and y 16 and 7666 give no place. One coordinate outside is enough to set both row and
    // column to -1.
    const Case cases[] = {
        {{130, 41}, 1, 1}, {{131, 42}, 2, 2},  {{31, 17}, 1, 1},    {{130, 20}, 1, 1},  // on the line: the one before
        {{1629, 7665}, 306, 16}, {{30, 20}, -1, -1}, {{50, 16}, -1, -1}, {{1630, 20}, -1, -1}, {{50, 7666}, -1, -1},
    };
    for (const Case& c : cases) {
        int32_t row = 0;
        int32_t column = 0;
        EXPECT_EQ(view.GridPosition(c.p.x, c.p.y, row, column), c.row > 0) << c.p.x << "," << c.p.y;
        EXPECT_EQ(row, c.row) << c.p.x << "," << c.p.y;
        EXPECT_EQ(column, c.column) << c.p.x << "," << c.p.y;
    }
}

TEST_F(SfcViewCoreTest, ClicksAndKeysMoveTheCurrentPositionOverTheWholeGrid)
{
    CSfcCell* step = Put(kSfcInitialStep, "0", 1, 1);
    Put(kSfcTransition, "1", 2, 1);
    Click(2, 1);
    EXPECT_EQ(view.GetSelection().nRow, 2);
    // The cursor flag sits on the cells, so a move has to clear it on the old one as well as set
    // it on the new one.
    EXPECT_EQ(step->m_bCursor, 0);
    EXPECT_EQ(chart->GetCell(2, 1)->m_bCursor, 1);
    EXPECT_EQ(chart->m_nCurRow, 2);
    EXPECT_EQ(frame.panes[6], platform::GbkToUtf8(CResourceTexts::GetInstance()->LoadString(kStrSfcOverwriteMode)));
    // Neither (3, 1) nor (3, 2) holds a cell; the position may rest on empty places.
    view.OnKeyDown(SfcKey::Down);
    view.OnKeyDown(SfcKey::Right);
    EXPECT_EQ(view.GetSelection().nRow, 3);
    EXPECT_EQ(view.GetSelection().nColumn, 2);
    EXPECT_EQ(chart->GetCell(2, 1)->m_bCursor, 0);
    // Below row 100 and right of column 10 too (a go-to into a long chart).
    view.SelectCell(200, 12);
    EXPECT_EQ(view.GetSelection().nRow, 200);
    view.SelectCell(306, 16);
    // At the last row and column the keys leave the position where it is instead of wrapping
    // round.
    view.OnKeyDown(SfcKey::Down);
    view.OnKeyDown(SfcKey::Right);
    EXPECT_EQ(view.GetSelection().nRow, 306);
    EXPECT_EQ(view.GetSelection().nColumn, 16);
    // The cursor is scrolled into view.
    EXPECT_GE(view.ScrollY() + 600, 16 + 306 * 25);
    view.SelectCell(1, 1);
    view.OnKeyDown(SfcKey::Up);
    view.OnKeyDown(SfcKey::Left);
    EXPECT_EQ(view.GetSelection().nRow, 1);
    EXPECT_EQ(view.GetSelection().nColumn, 1);
    EXPECT_EQ(view.ScrollY(), 0);
    EXPECT_TRUE(view.GetSelection().bHasCell);
}

TEST_F(SfcViewCoreTest, ADragSelectsTheRectangleRowByRowUntilTheNextClick)
{
    CSfcCell* step = Put(kSfcStep, "20", 4, 1);
    const DrawPoint from = Inside(4, 1);
    const DrawPoint to = Inside(6, 2);
    view.OnLButtonDown(from.x, from.y);
    view.OnMouseMove(from.x + 5, from.y);  // still in the anchor cell
    // A small movement inside the cell where the button went down is still a plain click, not an
    // area.
    EXPECT_TRUE(view.AreaSelection().empty());
    view.OnMouseMove(to.x, to.y);
    view.OnLButtonUp();
    std::vector<std::pair<int32_t, int32_t>> places;
    for (const SfcAreaCell& place : view.AreaSelection())
        places.emplace_back(place.nRow, place.nColumn);
    // Empty places belong to the area too: three rows of two columns give six entries, of which
    // the first holds the step.
    EXPECT_EQ(places, (std::vector<std::pair<int32_t, int32_t>>{{4, 1}, {4, 2}, {5, 1}, {5, 2}, {6, 1}, {6, 2}}));
    EXPECT_TRUE(view.AreaSelection()[0].bHasCell);
    EXPECT_EQ(step->m_bAreaSelected, 1);
    view.OnDraw(dc);
    // Five empty places filled blue, the step's cell filled by its painter.
    int32_t filled = 0;
    for (const DrawOp& op : dc.OpsOf(DrawOp::Kind::Rectangle))
        filled += op.brush == DrawBrush::Solid(kSfcBlue) ? 1 : 0;
    EXPECT_EQ(filled, 6);
    // A move after the button went up drags nothing.
    view.OnMouseMove(Inside(8, 3).x, Inside(8, 3).y);
    EXPECT_EQ(view.AreaSelection().size(), 6u);
    Click(10, 1);
    EXPECT_TRUE(view.AreaSelection().empty());
    // The flag on the cell has to go together with the list, or the step would stay filled with no
    // area selected.
    EXPECT_EQ(step->m_bAreaSelected, 0);
}

TEST_F(SfcViewCoreTest, TheDetailPaneIsToldWhatTheCellNeeds)
{
    Put(kSfcInitialStep, "0", 1, 1);
    Put(kSfcTransition, "3", 2, 1);
    Put(kSfcVertical, "", 3, 1);
    Put(kSfcIlBlock, "", 7, 1);
    Put(kSfcLadderBlock, "", 10, 1);
    struct Case {
        int32_t row;
        std::string call;
    };
    // The logged call gives the pane, then the cell's kind and its number where there are any. A
    // transition numbered 3 gives "pane 1 2 3", and a ladder block without a number ends in a
    // blank. Lines and empty places get -1.
    for (const Case& c : std::vector<Case>{{1, "pane 1 0 0"}, {2, "pane 1 2 3"}, {3, "pane -1"}, {5, "pane -1"},
                                           {7, "pane 0"}, {10, "pane 1 22 "}}) {
        view.calls.clear();
        view.SelectCell(c.row, 1);
        ASSERT_FALSE(view.calls.empty()) << c.row;
        EXPECT_EQ(view.calls.front(), c.call) << c.row;
    }
    // While monitoring the elements are collected again after each move.
    frame.m_bMonitoring = 1;
    view.calls.clear();
    view.SelectCell(1, 1);
    // The whole list is compared here, so the order counts: the pane is told first, then the
    // elements are collected.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"pane 1 0 0", "collect"}));
}

TEST_F(SfcViewCoreTest, ATransitionsLadderEndsWithOneTran)
{
    CSfcCell* transition = Put(kSfcTransition, "0", 2, 1);
    // The diagram already ends in TRAN, so the compile must not add another to it.
    SetLadder(*transition, {"X000 #TRAN"}, kSfcRoleCondition);
    view.SelectPosition(2, 1);
    // Set by hand to show that a successful compile clears an earlier failure.
    transition->m_bError = 1;
    ASSERT_TRUE(view.CompileCurrentCell());
    const IlLines& lines = transition->m_pLadder->m_lines;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().text, "TRAN");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const IlLine& l) { return l.text == "TRAN"; }), 1);
    EXPECT_EQ(transition->m_bError, 0);
    // Compiled again, still one.
    ASSERT_TRUE(view.CompileCurrentCell());
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const IlLine& l) { return l.text == "TRAN"; }), 1);
}

TEST_F(SfcViewCoreTest, AFailingLadderKeepsThePosition)
{
    CSfcCell* step = Put(kSfcStep, "20", 4, 1);
    // Two contacts with no output cannot be compiled.
    SetLadder(*step, {"X000 X001"}, kSfcRoleAction);
    view.SelectCell(4, 1);
    // Drops what selecting the cell logged, so the list below holds the calls of the refused move
    // alone.
    view.calls.clear();
    Click(7, 2);
    EXPECT_EQ(view.GetSelection().nRow, 4);
    EXPECT_EQ(step->m_bError, 1);
    // The sole call activates pane 2. The detail pane is not told of a new cell, since the
    // position did not change.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"activate 2"}));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], platform::GbkToUtf8(CResourceTexts::GetInstance()->FindSFCErrStr(1)));
    // Keys take the same way as clicks: the failing ladder holds the position here too.
    view.OnKeyDown(SfcKey::Down);
    EXPECT_EQ(view.GetSelection().nRow, 4);
    // The failed step shows its mark.
    view.OnDraw(dc);
    EXPECT_NE(dc.FindText("?20"), nullptr);
    // Mended, the move goes through.
    SetLadder(*step, {"X000 (Y000)"}, kSfcRoleAction);
    prompts.messages.clear();
    Click(7, 2);
    EXPECT_EQ(view.GetSelection().nRow, 7);
    EXPECT_EQ(step->m_bError, 0);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(SfcViewCoreTest, FunctionKeysRunTheAllowedSymbolCommands)
{
    view.OnInitialUpdate();
    // Whatever the first update logged is dropped, so that front() below is the call of the key.
    view.calls.clear();
    view.OnKeyDown(SfcKey::F5);  // (1, 1) takes an initial step
    EXPECT_EQ(view.calls.front(), "command 32831");
    // After placing a symbol the position moves one row down, which lets F5 and then F6 build a
    // sequence from the top.
    EXPECT_EQ(view.GetSelection().nRow, 2);
    view.calls.clear();
    view.OnKeyDown(SfcKey::F6);
    EXPECT_EQ(view.calls.front(), "command 32838");
    EXPECT_EQ(view.GetSelection().nRow, 3);
    view.calls.clear();
    view.OnKeyDown(SfcKey::Delete);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"command 32846"}));
    view.calls.clear();
    view.OnLButtonDblClk();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"symbol dialog"}));
    // While monitoring: no symbol, no dialog.
    frame.m_bMonitoring = 1;
    view.calls.clear();
    view.OnKeyDown(SfcKey::F5);
    view.OnKeyDown(SfcKey::F6);
    view.OnLButtonDblClk();
    // One check covers both keys and the double click, as nothing is cleared in between.
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(SfcViewCoreTest, StepNamesForMonitoringSortedOnce)
{
    Put(kSfcInitialStep, "0", 1, 1);
    Put(kSfcStep, "20", 4, 1);
    Put(kSfcStep, "100", 7, 1);
    Put(kSfcStep, "20", 7, 3);
    Put(kSfcJump, "0", 10, 1);
    std::vector<std::string> names;
    view.CollectStepElements(names);
    // The names are sorted as text, so S100 comes before S20. Step 20 stands in the chart twice
    // but is listed once.
    EXPECT_EQ(names, (std::vector<std::string>{"S0", "S100", "S20"}));
    view.SetMonitorValues({MakeMonitorValue("S20", 1)});
    // Values given to the view reach its painter, which looks them up by the same names.
    EXPECT_EQ(view.GetPainter().GetMonitoredValue("S20"), 1);
}

} // namespace

namespace {

TEST_F(SfcViewCoreTest, PlacementFlagsFollowThePlaceContext)
{
    // A place and the context expected for it: 0 where an initial step may start a chart, 1 in a
    // step row, 2 in the rows between, and -1 where nothing may be placed.
    struct Case {
        int32_t row;
        int32_t column;
        int32_t context;
    };
    // Empty chart.
    for (const Case& c : std::vector<Case>{{1, 1, 0}, {1, 2, -1}, {2, 1, 2}, {3, 5, 2}, {4, 1, 1}, {7, 3, 1}, {8, 1, 2}})
        EXPECT_EQ(SfcPlaceContext(*chart, c.row, c.column), c.context) << c.row << "," << c.column;
    // A ladder block at (1, 1): row 4 may start a chart; rows 2 and 3 are the block's.
    Put(kSfcLadderBlock, "", 1, 1);
    // The block takes rows 1 to 3 over their full width, so step rows are judged anew from row 4.
    for (const Case& c : std::vector<Case>{{1, 1, -1}, {2, 1, -1}, {3, 4, -1}, {4, 1, 0}, {4, 2, 1}, {5, 1, 2}})
        EXPECT_EQ(SfcPlaceContext(*chart, c.row, c.column), c.context) << c.row << "," << c.column;
    Put(kSfcInitialStep, "0", 4, 1);
    EXPECT_EQ(SfcPlaceContext(*chart, 4, 1), 0);
    // With the initial step placed, row 4 is the first row of a chart, and its other columns are
    // closed as in row 1 of an empty chart. Before that, (4, 2) still counted as a step row.
    EXPECT_EQ(SfcPlaceContext(*chart, 4, 2), -1);

    // Row 5 is the row below the initial step, so transitions and branches are offered and steps
    // are not.
    view.SelectCell(5, 1);
    EXPECT_TRUE(view.m_bCanTransition && view.m_bCanSelBranch && view.m_bCanParMerge);
    EXPECT_FALSE(view.m_bCanStep || view.m_bCanInitialStep);
    // Row 7 is three rows below the initial step and again a step row, where a jump or an end may
    // stand as well.
    view.SelectCell(7, 1);
    EXPECT_TRUE(view.m_bCanStep && view.m_bCanJump && view.m_bCanEnd);
    EXPECT_FALSE(view.m_bCanTransition);
}

} // namespace
