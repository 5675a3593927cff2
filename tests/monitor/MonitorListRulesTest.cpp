// The rules of the monitoring lists without their windows: the limited
// scrolling of the element monitor and value-table lists, and the cells,
// keys, value check, edit ends and drag selection of the device-memory
// block window's list.

#include "monitor/LimitScrollList.h"
#include "monitor/MonitorListModel.h"

#include "document/DeviceMemory.h"

#include <gtest/gtest.h>

namespace {

// 9000 rows of which rows 0 to 49 are filled.
CLimitScrollRule FiftyOfNineThousand()
{
    return CLimitScrollRule([](int32_t row) { return row >= 0 && row < 50; });
}

TEST(LimitScrollRule, StepsDownStopOnTheFirstEmptyRowAndThumbsComeBack)
{
    const CLimitScrollRule rule = FiftyOfNineThousand();
    struct Case {
        ListScroll code;
        int32_t top;
        int32_t wanted;
        int32_t result;
    };
    const Case cases[] = {
        {ListScroll::LineDown, 49, 50, 50},    // row 49 on top holds text: on to 50
        {ListScroll::LineDown, 50, 51, 50},    // row 50 is empty: no further
        {ListScroll::PageDown, 40, 60, 60},    // a page from a filled row is the default
        {ListScroll::PageDown, 60, 80, 60},
        {ListScroll::LineUp, 60, 59, 59},      // upwards is always free
        {ListScroll::PageUp, 60, 40, 40},
        {ListScroll::ThumbEnd, 4000, 4000, 47},  // row 49 becomes the third visible row
        {ListScroll::ThumbEnd, 30, 30, 28},    // a filled top row is the one found
        {ListScroll::ThumbEnd, 1, 1, 0},
        {ListScroll::ThumbEnd, 0, 0, 0},
        {ListScroll::Other, 4000, 4000, 4000},  // while the thumb moves
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rule.OnVScroll(c.code, c.top, c.wanted), c.result)
            << static_cast<int>(c.code) << " from " << c.top;
    }
    // With no filled row below row 0 the thumb ends at the top.
    const CLimitScrollRule onlyFirst([](int32_t row) { return row == 0; });
    EXPECT_EQ(onlyFirst.OnVScroll(ListScroll::ThumbEnd, 4000, 4000), 0);
    EXPECT_EQ(onlyFirst.OnVScroll(ListScroll::LineDown, 1, 2), 1);
}

TEST(LimitScrollRule, BlanksAreNoText)
{
    EXPECT_FALSE(CLimitScrollRule::IsFilledText(""));
    EXPECT_FALSE(CLimitScrollRule::IsFilledText("  \t"));
    EXPECT_TRUE(CLimitScrollRule::IsFilledText(" D0 "));
}

TEST(MonitorListModel, TheValueCheckFollowsFormatWidthAndKind)
{
    struct Case {
        const char* text;
        int format;
        int width;
        int kind;
        bool valid;
    };
    const Case cases[] = {
        {"65535", kDeviceDec, kDevice16, kDeviceData, true},
        {"65536", kDeviceDec, kDevice16, kDeviceData, false},
        {"4294967295", kDeviceDec, kDevice32, kDeviceData, true},
        {"4294967296", kDeviceDec, kDevice32, kDeviceData, false},
        {"0", kDeviceDec, kDeviceBits, kDeviceRelay, true},
        {"1", kDeviceDec, kDeviceBits, kDeviceRelay, true},
        {"2", kDeviceDec, kDeviceBits, kDeviceRelay, false},
        {"FFFFFFFF", kDeviceHex, kDevice32, kDeviceData, true},
        {"1FFFFFFFF", kDeviceHex, kDevice32, kDeviceData, false},
        {"1.5e+03", kDeviceFloat, kDevice32, kDeviceData, true},
    };
    CMonitorListModel list;
    for (const Case& c : cases) {
        list.m_nValueFormat = c.format;
        list.m_nValueWidth = c.width;
        list.m_nElementKind = c.kind;
        EXPECT_EQ(list.IsValidValue(c.text), c.valid) << c.text;
    }
}

TEST(MonitorListModel, AnEditEndsOnItsTextOrTheCellsEarlierOne)
{
    CMonitorListModel list;
    list.m_nValueFormat = kDeviceDec;
    list.m_nValueWidth = kDevice16;
    list.m_nElementKind = kDeviceData;
    EXPECT_EQ(list.EndEditText(" 65535 ", "3"), "65535");
    EXPECT_EQ(list.EndEditText("", "3"), "0");
    EXPECT_EQ(list.EndEditText("  ", "3"), "0");
    // A refused text is not made into a value: the cell keeps its own.
    EXPECT_EQ(list.EndEditText("65536", "3"), "3");
    EXPECT_EQ(list.EndEditText("12x", "17"), "17");
}

TEST(MonitorListModel, WhichCellsOpenAnEditorAndWhereKeysGo)
{
    using Cell = CMonitorListModel::Cell;
    using Move = CMonitorListModel::EditorMove;
    EXPECT_FALSE(CMonitorListModel::IsEditableCell(3, 0, 10, 3, true));
    EXPECT_FALSE(CMonitorListModel::IsEditableCell(3, 2, 10, 3, false));  // no element beside it
    EXPECT_TRUE(CMonitorListModel::IsEditableCell(3, 1, 10, 3, false));
    EXPECT_TRUE(CMonitorListModel::IsEditableCell(3, 2, 10, 3, true));
    EXPECT_FALSE(CMonitorListModel::IsEditableCell(10, 1, 10, 3, true));
    EXPECT_FALSE(CMonitorListModel::IsEditableCell(-1, 1, 10, 3, true));
    EXPECT_FALSE(CMonitorListModel::IsEditableCell(3, 3, 10, 3, true));

    struct Case {
        Move move;
        Cell from;
        Cell to;
    };
    const Case cases[] = {
        {Move::Up, {0, 2}, {-1, 2}},         // nothing above row 0
        {Move::Down, {4, 2}, {5, 2}},
        {Move::PageUp, {3, 2}, {0, 2}},      // not above row 0
        {Move::PageDown, {95, 2}, {99, 2}},  // not beyond the last row
        {Move::PageDown, {10, 1}, {30, 1}},
        {Move::Tab, {4, 1}, {4, 2}},
        {Move::Tab, {4, 2}, {5, 0}},         // column 0: no editor, the edit goes on
        {Move::BackTab, {4, 1}, {4, 0}},
        {Move::BackTab, {4, 0}, {3, 2}},
        {Move::Enter, {4, 2}, {5, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CMonitorListModel::MoveTarget(c.move, c.from, 20, 100), c.to) << static_cast<int>(c.move);
    }
}

TEST(MonitorListModel, DragSelectionAndItsScrollingSteps)
{
    CMonitorListModel list;
    list.m_nAnchorRow = 3;
    EXPECT_TRUE(list.DragOver(7, false, false));
    EXPECT_EQ(list.m_selectedRows, (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_TRUE(list.DragOver(5, false, false));
    EXPECT_EQ(list.m_selectedRows, (std::vector<int>{3, 4, 5}));
    EXPECT_FALSE(list.DragOver(5, false, false));
    EXPECT_TRUE(list.DragOver(1, false, false));
    EXPECT_EQ(list.m_selectedRows, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(list.m_nHoverRow, 1);
    EXPECT_TRUE(list.IsRowSelected(2));
    EXPECT_FALSE(list.IsRowSelected(4));

    // At the bottom edge: the selection follows the rows scrolled in.
    list.DragOver(9, true, false);
    EXPECT_EQ(list.m_selectedRows.back(), 9);
    EXPECT_EQ(list.AutoScrollStep(true, 11), 1);
    EXPECT_EQ(list.AutoScrollStep(true, 11), 1);
    EXPECT_EQ(list.m_selectedRows.back(), 10);  // no row beyond the last
    EXPECT_EQ(list.m_nHoverRow, 10);
    // At the top edge a selection that grew downwards shrinks.
    list.m_bScrollDown = 0;
    list.m_bScrollUp = 1;
    EXPECT_EQ(list.AutoScrollStep(true, 11), -1);
    EXPECT_EQ(list.m_selectedRows.back(), 9);
    // Against a scroll down, moving above the anchor keeps the selection.
    list.m_bScrollUp = 0;
    list.DragOver(2, true, false);
    EXPECT_EQ(list.m_selectedRows.back(), 9);
    // The button let go ends the scrolling.
    EXPECT_EQ(list.AutoScrollStep(false, 11), 0);
    EXPECT_EQ(list.m_bScrollDown, 0);
    EXPECT_EQ(list.m_bScrollUp, 0);
}

} // namespace
