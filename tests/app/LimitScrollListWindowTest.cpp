// The value list of the element monitor and value-table windows on screen:
// its scroll bar stops below the filled rows, a thumb let go in the empty
// rows comes back, and right presses go to the owner.

#include "monitor/ui/LimitScrollListCtrl.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QWheelEvent>

namespace {

class LimitScrollListWindow : public testing::Test {
protected:
    void SetUp() override
    {
        rows.setRowCount(9000);
        rows.setColumnCount(3);
        for (int row = 0; row < 50; ++row) {
            rows.setItem(row, 1, new QStandardItem(QStringLiteral("D%1").arg(row)));
        }
        list.setModel(&rows);
        list.resize(300, 300);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    QScrollBar* Bar() const { return list.verticalScrollBar(); }

    QStandardItemModel rows;
    CLimitScrollListCtrl list;
};

TEST_F(LimitScrollListWindow, LineDownStopsWithTheFirstEmptyRowOnTop)
{
    Bar()->setValue(45);
    for (int step = 0; step < 20; ++step) {
        Bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    }
    EXPECT_EQ(list.TopRow(), 50);
    Bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(list.TopRow(), 50);
    // The wheel scrolls no further either, and up again freely.
    QWheelEvent down(QPointF(50, 50), list.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(list.viewport(), &down);
    EXPECT_EQ(list.TopRow(), 50);
    Bar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(list.TopRow(), 49);
}

TEST_F(LimitScrollListWindow, AThumbLetGoInTheEmptyRowsBringsTheLastFilledRowBack)
{
    Bar()->setSliderDown(true);
    Bar()->setSliderPosition(4000);
    EXPECT_EQ(list.TopRow(), 4000);  // free while it moves
    Bar()->setSliderDown(false);
    EXPECT_EQ(list.TopRow(), 47);   // row 49 is the third visible row
    EXPECT_EQ(list.rowAt(2 * list.rowHeight(0) + 1), 49);
}

TEST_F(LimitScrollListWindow, ARightPressGoesToTheOwner)
{
    list.selectionModel()->clear();
    QSignalSpy pressed(&list, &CLimitScrollListCtrl::rightButtonPressed);
    const QPoint cell = list.visualRect(rows.index(3, 1)).center();
    QTest::mouseClick(list.viewport(), Qt::RightButton, Qt::NoModifier, cell);
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.front().front().toPoint(), list.viewport()->mapToGlobal(cell));
    EXPECT_FALSE(list.selectionModel()->hasSelection());  // the list did nothing with it
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_TRUE(list.selectionModel()->isSelected(rows.index(3, 1)));
}

} // namespace
