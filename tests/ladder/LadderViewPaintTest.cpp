// The ladder view's paint through the recording context, and the real
// window grabbed offscreen.

#include "LadderViewKit.h"

#include "ladder/LadderGeometry.h"
#include "ladder/ui/LadderView.h"
#include "program/ByteStream.h"
#include "tests/support/RecordingDrawContext.h"
#include "tests/support/RecordingViews.h"

#include <QImage>
#include <QScrollBar>

#include <cstdio>

using namespace laddertest;

namespace {

// The tests lean on particular lines here: the cursor test searches for the head cell that "LD= D0
// K10" becomes, the window test for a coil, and the monitoring test for the timer T0. Dropping one
// of those lines fails the test that needs it, even with the painter unchanged.
const std::vector<std::string> kSixRungs = {
    "*Start of the conveyor",
    "LD X000",
    "OR X001",
    "ANI X002",
    "OUT Y000",
    "<conveyor motor",
    "LD= D0 K10",
    "OUT M0",
    "LD X003",
    "MOV K10 D0",
    "LD X004",
    "OUT T0 K10",
    "END",
};

class LadderPaintTest : public LadderViewTest {
protected:
    // Serializes the unit through its own Save, so two snapshots can be compared byte for byte. A
    // change that Save does not write stays invisible to this comparison.
    std::vector<uint8_t> Body() const
    {
        CByteWriter out;
        unit->Save(out);
        return out.Bytes();
    }

    // The first cell rung holding a cell of that kind, and its column.
    std::pair<int32_t, int32_t> Find(int32_t kind) const
    {
        // Searches row by row, left to right. The {-1, -1} result must not reach GetRung, so
        // callers assert that the row is at least 0 first.
        for (const auto& rung : unit->m_rungs) {
            for (const auto& cell : rung->m_cells) {
                if (cell.m_nKind == kind)
                    return {rung->m_nRow, cell.m_nColumn};
            }
        }
        return {-1, -1};
    }
};

TEST_F(LadderPaintTest, StepNumbersStandBesideEachNetworkAndTheEndRow)
{
    LoadIl(kSixRungs);
    RecordingLadderView view(frame);
    view.SetClientSize(1000, 800);
    CRecordingDrawContext dc;
    view.OnDraw(dc);
    ASSERT_FALSE(unit->m_compiledNetworks.empty());
    const CompiledNetwork& first = unit->m_compiledNetworks.front();
    const DrawOp* step = dc.FindText("0000");
    ASSERT_NE(step, nullptr);
    // The network starts at its comment rows; the number stands by its
    // first cell rung.
    ASSERT_EQ(first.first, 0);
    const CLadderRung* rung = unit->GetRung(unit->GetFirstCellRow());
    // A row is 58 pixels high at zoom 1, so top + 29 is its middle. The end row's number is
    // checked at the same offset below.
    EXPECT_EQ(step->points[0], (DrawPoint{56, rung->m_nTop + 29}));
    const CompiledNetwork& last = unit->m_compiledNetworks.back();
    char end[16];
    // The end row carries the step after the last network's final one, padded to four digits: a
    // lastStep of 15 gives "0016".
    std::snprintf(end, sizeof(end), "%.4d", last.lastStep + 1);
    const DrawOp* endStep = dc.FindText(end);
    ASSERT_NE(endStep, nullptr);
    EXPECT_EQ(endStep->points[0].y, unit->m_rungs.back()->m_nTop + 29);
    // The rails: the left one at the rail width.
    EXPECT_TRUE(dc.HasLine({94, 0}, {94, view.m_nRows * 58}));
}

TEST_F(LadderPaintTest, TheCursorOnAComparisonFramesItWholeFromItsHead)
{
    LoadIl(kSixRungs);
    const auto [row, head] = Find(kCellCompareHead);
    ASSERT_GE(row, 0);
    unit->m_nCursorRow = row;
    // The cursor starts one cell right of the head, inside the comparison. The paint has to frame
    // the comparison from its head and also move the stored column back, which the last check
    // reads.
    unit->m_nCursorColumn = head + 1;
    unit->m_nCursorRowKind = kRowCells;
    RecordingLadderView view(frame);
    view.SetClientSize(1000, 800);
    CRecordingDrawContext dc;
    view.OnDraw(dc);
    std::vector<DrawOp> frames;
    // The cursor frame is told apart from other rectangles only by its pen colour, so a second
    // element drawn in that colour would break the count of one.
    for (const DrawOp& op : dc.OpsOf(DrawOp::Kind::Rectangle)) {
        if (op.pen.color == kLadderCursorColor)
            frames.push_back(op);
    }
    ASSERT_EQ(frames.size(), 1u);
    int32_t cells = 0;
    // Counts the cells the comparison spans: from the head up to and including the one flagged
    // m_bEnd. A null cell past the rung's end also stops the loop.
    for (int32_t c = head; const CLadderCell* cell = unit->GetRung(row)->GetCell(c); ++c) {
        ++cells;
        if (cell->m_bEnd)
            break;
    }
    // Column 0 begins 1.3 cell widths from the left: 1.3 * 73 = 94.9, cut to 94, the same x as the
    // left rail. With the head in column 0 and three cells, the frame runs from 94 to 94 + 219 + 1
    // = 314.
    const int32_t left = static_cast<int32_t>((head + 1.3) * 73);
    const int32_t top = unit->GetRung(row)->m_nTop;
    EXPECT_EQ(frames[0].rect, (DrawRect{left, top, left + cells * 73 + 1, top + 58}));
    EXPECT_EQ(frames[0].brush.style, BrushStyle::Null);
    EXPECT_EQ(unit->m_nCursorColumn, head);
}

TEST_F(LadderPaintTest, PaintingLeavesTheUnitAsItWas)
{
    LoadIl(kSixRungs);
    // A narrow rung stays narrow: the paint pads nothing.
    CLadderRung& narrow = *unit->GetRung(unit->GetFirstCellRow());
    // LoadIl has already padded the rungs, so one is narrowed again by hand. Cell and link flag go
    // together to keep the two lists the same length.
    narrow.m_cells.pop_back();
    narrow.m_linkFlags.pop_back();
    // Taken after the narrowing, so that any difference later comes from the paint alone.
    const std::vector<uint8_t> before = Body();
    RecordingLadderView view(frame);
    view.SetClientSize(640, 480);
    CRecordingDrawContext dc;
    view.OnDraw(dc);
    EXPECT_EQ(Body(), before);
}

TEST_F(LadderPaintTest, EditedRowsAreGreyAndFlaggedNetworksYellow)
{
    LoadIl(kSixRungs);
    const int32_t edited = unit->GetFirstCellRow();
    // A range with equal ends marks just one row as edited. It is added after loading, because the
    // conversion inside LoadIl works on the whole unit.
    unit->m_compileRanges.push_back(RowRange{edited, edited});
    unit->m_compiledNetworks.back().error = 1;
    RecordingLadderView view(frame);
    view.SetClientSize(1000, 800);
    CRecordingDrawContext dc;
    view.OnDraw(dc);
    const int32_t widest = unit->MeasureRungWidths();
    const int32_t top = unit->GetRung(edited)->m_nTop;
    // The grey band reaches 2.3 cells past the widest rung, and the cast cuts the sum after the 1
    // is added: a width of 10 gives 12.3 * 73 + 1 = 898.9, so 898. Its bottom is one pixel beyond
    // the 58-pixel row.
    EXPECT_TRUE(dc.HasFill({-1, top, static_cast<int32_t>((widest + 2.3) * 73 + 1), top + 59}));
    bool yellow = false;
    // Only the presence of a yellow rectangle is checked, not its place or the number of them.
    for (const DrawOp& op : dc.Ops())
        yellow |= op.kind == DrawOp::Kind::Rectangle && op.brush.color == Rgb(255, 255, 112);
    EXPECT_TRUE(yellow);
}

TEST_F(LadderPaintTest, ALockedProgramShowsOnlyItsNotice)
{
    LoadIl(kSixRungs);
    unit->m_nPasswordState = 1;
    RecordingLadderView view(frame);
    view.SetClientSize(600, 400);
    CRecordingDrawContext dc;
    view.OnDraw(dc);
    // No lines means neither rails nor cells were drawn, and the single text rules out step
    // numbers beside the notice.
    EXPECT_TRUE(dc.OpsOf(DrawOp::Kind::Line).empty());
    ASSERT_EQ(dc.Texts().size(), 1u);
    const DrawOp* notice = dc.FindText(CResourceTexts::GetInstance()->LoadString(kStrProgramLocked));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->textColor, Rgb(255, 0, 0));
    // The anchor is the middle of the 600 by 400 client area, so it has to change along with the
    // size set above.
    EXPECT_EQ(notice->points[0], (DrawPoint{300, 200}));
}

TEST_F(LadderPaintTest, BadUnitsDrawNothingAndNeverCrash)
{
    RecordingLadderView view(frame);
    view.SetClientSize(600, 400);
    CRecordingDrawContext dc;
    unit->DeleteAllRungs();
    view.OnDraw(dc);
    EXPECT_TRUE(dc.Ops().empty());

    // Long texts, a cursor on a missing row.
    LoadIl({"LD X000", "OUT Y000", "END"});
    Put(*unit, 0, 0, kCellOpenContact, std::string(1000, 'X'));
    // The comment is 2000 bytes long and ends in a lone 0xB0, which in GBK opens a two-byte
    // character, so the text stops halfway through one.
    unit->GetRung(0)->SetCellComment(unit->GetRung(0)->m_cells[1], std::string(1999, 'c') + "\xB0");
    // Row 999 does not exist in this short program. The paint must still draw the rungs, and no
    // rectangle may use the cursor colour.
    unit->m_nCursorRow = 999;
    unit->m_bShowElementComments = 1;
    dc.Clear();
    view.OnDraw(dc);
    EXPECT_FALSE(dc.OpsOf(DrawOp::Kind::Line).empty());
    for (const DrawOp& op : dc.OpsOf(DrawOp::Kind::Rectangle))
        EXPECT_NE(op.pen.color, kLadderCursorColor);
}

TEST_F(LadderPaintTest, WatchedValuesAppearOnceTheMonitorSuppliesThem)
{
    LoadIl(kSixRungs);
    RecordingLadderView view(frame);
    view.SetClientSize(1000, 800);
    FakeMonitorLists lists;
    frame.m_pActiveLadderLists = &lists;
    frame.m_bMonitoring = 1;
    // The list is keyed by the text ";T0", semicolon included, and the value 3 is expected on
    // screen as the plain text "3".
    lists.Set(";T0", 3);
    CRecordingDrawContext dc;
    view.OnDraw(dc);
    const DrawOp* value = dc.FindText("3");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->textColor, kLadderValueColor);
    // Monitoring is switched off while the local list still exists; the frame's pointer to it is
    // cleared later, in TearDown.
    frame.m_bMonitoring = 0;
}

// --- The window ------------------------------------------------------------------

QImage Grab(CLadderView& view)
{
    // The widget gets its size and is shown before the grab, since the pixel positions checked by
    // the caller depend on a laid-out viewport. repaint() paints at once instead of waiting for
    // the event loop.
    view.resize(900, 560);
    view.show();
    view.viewport()->repaint();
    return view.viewport()->grab().toImage();
}

TEST_F(LadderPaintTest, TheWindowDrawsSixRungsAtEachZoom)
{
    LoadIl(kSixRungs);
    const auto [row, column] = Find(kCellCoil);
    ASSERT_GE(row, 0);
    // Column -1 addresses the rail cell to the left of column 0. Selecting it is what turns the
    // pixel at half the rail width blue further down.
    unit->GetRung(row)->GetCell(-1)->m_bSelected = 1;
    unit->m_nCursorRow = row;
    unit->m_nCursorColumn = 0;
    unit->m_bShowLineComments = 1;
    unit->m_bShowOutputComments = 1;

    for (float zoom : {1.0f, 0.69999993f}) {
        // The zoom is a global, so it is set before the view is built and stays in force for the
        // measurements below. TearDown puts it back to 1 for the next test.
        g_fLadderZoom = zoom;
        CLadderView view(frame);
        const QImage image = Grab(view);
        const std::string name = zoom == 1.0f ? "10" : "07";
        image.save(QString::fromStdString("/tmp/vantor-ladder-six-rungs-" + name + ".png"));

        // The sizes are asked for again on each pass, so the sampled pixels follow the zoom
        // instead of being fixed numbers.
        const int32_t rail = LadderRailWidth();
        const int32_t cell = LadderCellWidth();
        const int32_t top = unit->GetRung(row)->m_nTop;
        // The left rail is black all the way down (the cursor frame on
        // column 0 covers it in the cursor row).
        EXPECT_EQ(image.pixelColor(rail, unit->m_rungs.back()->m_nTop + 5), QColor(Qt::black)) << zoom;
        EXPECT_EQ(image.pixelColor(rail, 500), QColor(Qt::black)) << zoom;
        // The selected rail cell is pure blue.
        EXPECT_EQ(image.pixelColor(rail / 2, top + 3), QColor(0, 0, 255)) << zoom;
        // The cursor frame on column 0 is red.
        EXPECT_EQ(image.pixelColor(rail + cell / 2, top), QColor(255, 0, 0)) << zoom;
    }
}

TEST_F(LadderPaintTest, TheWindowScrollsAndShowsTheCursorRow)
{
    std::vector<std::string> texts;
    for (int i = 0; i < 40; ++i) {
        // Input numbers are octal, so the digit 8 must not occur: i = 7 gives X007, i = 8 gives 8
        // / 8 * 10 + 0 = 10 and so X010, and i = 39 gives X047. The prefix keeps each number three
        // digits long.
        texts.push_back("LD X" + std::string(i < 8 ? "00" : "0") + std::to_string(i / 8 * 10 + i % 8));
        texts.push_back("OUT Y000");
    }
    texts.push_back("END");
    LoadIl(texts);
    CLadderView view(frame);
    view.resize(700, 400);
    view.show();
    // At 58 pixels a row, row 30 lies about 1740 pixels down, far below a 400-pixel window. The
    // redraw has to scroll there by itself and is expected to put the row's top at the top of the
    // view.
    unit->m_nCursorRow = 30;
    view.RedrawNow();
    EXPECT_EQ(view.ScrollY(), unit->GetRung(30)->m_nTop);
    EXPECT_EQ(view.verticalScrollBar()->value(), view.ScrollY());
    const QImage image = view.viewport()->grab().toImage();
    image.save("/tmp/vantor-ladder-scrolled.png");
    EXPECT_EQ(image.pixelColor(94, 100), QColor(Qt::black));
}

} // namespace
