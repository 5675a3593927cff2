// The ladder view's geometry: zoom steps, scroll sizes, the hit test, the
// row layout and the wrapping of comment rows.

#include "LadderViewKit.h"

#include "ladder/LadderGeometry.h"
#include "tests/support/RecordingViews.h"

using namespace laddertest;

namespace {

struct ZoomStep {
    float zoom;
    int32_t cell;
    int32_t rail;
    int32_t row;
};

TEST(LadderZoomTest, StepsFromOneToZeroPointSevenKeepTheirWidths)
{
    // The zoom is a global shared by the tests, so it is set here and put back to 1 before the
    // font is measured.
    g_fLadderZoom = 1.0f;
    // Sizes are cut to whole pixels: 73 * 0.9 = 65.7 gives 65. The rail widths fit 1.3 times the
    // cell width already cut: 51 * 1.3 = 66.3 gives 66, while 94 * 0.7 would give 65.
    const ZoomStep steps[] = {{1.0f, 73, 94, 58}, {0.9f, 65, 84, 52}, {0.8f, 58, 75, 46}, {0.7f, 51, 66, 40}};
    EXPECT_FALSE(CanZoomLadderIn());
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        if (i > 0) {
            ZoomLadderOut();
        }
        EXPECT_EQ(LadderCellWidth(), steps[i].cell) << steps[i].zoom;
        EXPECT_EQ(LadderRailWidth(), steps[i].rail) << steps[i].zoom;
        EXPECT_EQ(LadderCellRowHeight(), steps[i].row) << steps[i].zoom;
    }
    // Three float steps of 0.1 from 1 end just below 0.7f, so the lower limit has to allow for
    // this value. The comparison is exact.
    EXPECT_EQ(g_fLadderZoom, 0.69999993f);
    EXPECT_FALSE(CanZoomLadderOut());
    ZoomLadderOut();  // refused
    EXPECT_EQ(g_fLadderZoom, 0.69999993f);
    EXPECT_TRUE(CanZoomLadderIn());
    g_fLadderZoom = 1.0f;
    EXPECT_EQ(LadderViewFont(400, 96).height, 16);
}

TEST(LadderWrapTest, LinesBreakAfter110ColumnsAndAtEveryCrLf)
{
    const std::string gb = "\xB0\xA1";  // one GB2312 character
    auto repeat = [](const std::string& piece, int n) {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += piece;
        return text;
    };
    // A line still takes 111 single-byte characters, but not 112. Two-byte characters fill two
    // columns each: 55 make 110 and fit, 56 make 112 and break.
    EXPECT_EQ(CLadderViewCore::CountCommentLines(repeat("a", 111)), 1);
    EXPECT_EQ(CLadderViewCore::CountCommentLines(repeat("a", 112)), 2);
    EXPECT_EQ(CLadderViewCore::CountCommentLines(repeat(gb, 55)), 1);
    EXPECT_EQ(CLadderViewCore::CountCommentLines(repeat(gb, 56)), 2);
    EXPECT_EQ(CLadderViewCore::CountCommentLines("ab\r\ncd\r\nef"), 3);
    // An empty comment still takes up one line.
    EXPECT_EQ(CLadderViewCore::CountCommentLines(""), 1);

    // 2000 bytes of characters, a lone lead byte last: no character split.
    std::string long_text = repeat(gb, 999) + "a\xB0";
    int32_t lines = 0;
    const std::string wrapped = CLadderViewCore::WrapComment(long_text, &lines);
    // 18 lines of 110 bytes hold 1980 of the 2000, and the last 20 need a nineteenth.
    EXPECT_EQ(lines, 19);
    std::size_t at = 0;
    // Steps through the text by whole characters, two bytes after a lead byte. A line break
    // directly behind a lead byte would mean a split character. The lone lead byte at the very end
    // has no partner and is passed as a single byte.
    while (at < wrapped.size()) {
        if (wrapped.compare(at, 2, "\r\n") == 0) {
            at += 2;
        } else if (static_cast<unsigned char>(wrapped[at]) >= 0x81 && at + 1 < wrapped.size()) {
            ASSERT_NE(wrapped[at + 1], '\r') << "a character was split at " << at;
            at += 2;
        } else {
            ++at;
        }
    }
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class LadderLayoutTest : public LadderViewTest {};

TEST_F(LadderLayoutTest, ScrollAreaHoldsAtLeastFiftyRowsOrTheRowsAndOneWindowMore)
{
    RecordingLadderView view(frame);
    // At 58 pixels a row, this window shows exactly 10 rows.
    view.SetClientSize(800, 580);
    std::vector<std::string> texts;
    for (int i = 0; i < 48; ++i) {
        texts.push_back("LD X000");
        texts.push_back("OUT Y000");
    }
    texts.push_back("END");
    LoadIl(texts);
    ASSERT_EQ(unit->RungCount(), 50);  // 48 rungs, END, the empty last row
    // Brings the count to 49, just under the limit, so the area is held at 50 rows. With the rung
    // put back there are 50, and one window more makes 60.
    unit->DeleteRow(0);
    ASSERT_EQ(unit->RungCount(), 49);
    DrawSize total;
    view.UpdateScrollSizes(total);
    EXPECT_EQ(view.m_nRows, 50);
    EXPECT_EQ(total.cy, 50 * 58);
    // The 9 is the rung's 11 cells less two; 12.3 * 73 = 897.9 is cut to 897.
    EXPECT_EQ(total.cx, static_cast<int32_t>((9 + 3.3) * 73));  // wider than the window
    unit->InsertEmptyRung(0);
    view.UpdateScrollSizes(total);
    EXPECT_EQ(view.m_nRows, 50 + 580 / 58);
}

TEST_F(LadderLayoutTest, HitTestMapsRailColumnsAndEmptySpace)
{
    LoadIl({"LD X000", "OUT Y000", "END"});
    RecordingLadderView view(frame);
    view.LayoutRows(false, false, false);
    // The rail is 94 pixels wide and its right edge still counts as rail, column -1; column 0
    // starts at 95.
    EXPECT_EQ(view.HitTest(94, 10), (LadderHit{0, -1, kRowCells}));
    EXPECT_EQ(view.HitTest(95, 10), (LadderHit{0, 0, kRowCells}));
    EXPECT_EQ(view.HitTest(94 + 73 * 3 + 1, 70).column, 3);
    // For 11 cells this is 11.3 * 73 = 824.9, cut to 824, plus 1: the first pixel right of the
    // rung, where the column is -3.
    const int32_t pastLast = static_cast<int32_t>((unit->GetRung(0)->CellCount() - 2 + 2.3) * 73) + 1;
    EXPECT_EQ(view.HitTest(pastLast, 10).column, -3);
    EXPECT_EQ(view.HitTest(200, -1), (LadderHit{-1, -3, 0}));
    EXPECT_EQ(view.RowFromY(58), 0);  // a shared edge belongs to the upper row
    EXPECT_EQ(view.RowFromY(59), 1);
    EXPECT_EQ(view.RowFromY(view.GetTotalHeight() + 1), -1);
}

TEST_F(LadderLayoutTest, HiddenCommentRowsGetNoTopAndPassTheCursorOn)
{
    LoadIl({"*first note", "LD X000", "OUT Y000", "END"});
    ASSERT_EQ(unit->GetRung(0)->m_nKind, kRowLineComment);
    unit->m_nCursorRow = 0;
    unit->m_nCursorColumn = -2;
    unit->m_nCursorRowKind = kRowLineComment;
    RecordingLadderView view(frame);
    // The second argument shows line comments. The one-line comment is 18 high, so the rung below
    // starts at 18.
    view.LayoutRows(false, true, false);
    EXPECT_EQ(unit->GetRung(0)->m_nTop, 0);
    EXPECT_EQ(unit->GetRung(1)->m_nTop, 18);
    EXPECT_EQ(unit->m_nCursorRow, 0);

    view.LayoutRows(false, false, false);
    // A hidden row is marked with top -1, and the rows below close up. The cursor cannot stay on
    // it and moves to the next cell row, with column and kind changed to match.
    EXPECT_EQ(unit->GetRung(0)->m_nTop, -1);
    EXPECT_EQ(unit->GetRung(1)->m_nTop, 0);
    EXPECT_EQ(unit->GetRung(2)->m_nTop, 58);
    EXPECT_EQ(unit->m_nCursorRow, 1);
    EXPECT_EQ(unit->m_nCursorColumn, 0);
    EXPECT_EQ(unit->m_nCursorRowKind, kRowCells);

    view.LayoutRows(true, false, false);  // element comments double the rows
    EXPECT_EQ(unit->GetRung(2)->m_nTop, 116);
}

TEST_F(LadderLayoutTest, ScrollingFollowsTheCursor)
{
    std::vector<std::string> texts;
    for (int i = 0; i < 60; ++i) {
        texts.push_back("LD X000");
        texts.push_back("OUT Y000");
    }
    texts.push_back("END");
    LoadIl(texts);
    RecordingLadderView view(frame);
    view.SetClientSize(300, 300);
    unit->m_nCursorRow = 40;
    unit->m_nCursorColumn = 8;
    view.ScrollToCursor();
    // The cursor's row is brought to the top of the window and its column to the left, counted
    // without the rail. The rail itself, column -1, scrolls fully back to 0.
    EXPECT_EQ(view.ScrollY(), 40 * 58);
    EXPECT_EQ(view.ScrollX(), 8 * 73);
    unit->m_nCursorColumn = -1;
    view.ScrollToCursor();
    EXPECT_EQ(view.ScrollX(), 0);
}

TEST_F(LadderLayoutTest, AViewNotYetSizedKeepsTheFirstRowInView)
{
    LoadIl({"LD X000", "OUT Y000", "END"});
    RecordingLadderView view(frame);
    // A window of no height has no room for a row, yet the scroll position must remain at the top.
    view.SetClientSize(0, 0);
    unit->m_nCursorRow = 0;
    view.ScrollToCursor();
    EXPECT_EQ(view.ScrollY(), 0);
}

TEST_F(LadderLayoutTest, AUnitWithoutCellRungsKeepsItsScrollSizes)
{
    unit->DeleteAllRungs();
    RecordingLadderView view(frame);
    // Arbitrary values that show whether the call wrote to the sizes; without rows it must leave
    // them alone.
    DrawSize total{123, 456};
    view.UpdateScrollSizes(total);
    EXPECT_EQ(total, (DrawSize{123, 456}));
    EXPECT_EQ(view.HitTest(100, 10), (LadderHit{-1, -3, 0}));
    EXPECT_EQ(view.GetTotalHeight(), -1);
}

} // namespace
