/*
 * Drives the two list controls in shown Qt windows with key and mouse events, then reads the
 * outcome from the core behind them and from signal spies. The fixture's tests open an editor over
 * a cell of the editable list and check that the core follows the typing, or mark rows with the
 * mouse and copy them by keys. The select list is tested in a window of its own, where presses and
 * keys must reach the owner.
 */
#include "app/ui/ListCtrls.h"

#include "app/ui/UiText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Types text that QTest's key names do not hold, one character a press.
void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // The key code is unknown, so the character can come only from the event's text. sendEvent
        // delivers it before returning, so the cell can be read right after.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

// A shown window with an editable list of 30 rows: column 0 hidden, the
// element in 1, the comment in 2, a mark in 3.
class EditListWindow : public testing::Test {
protected:
    void SetUp() override {
        window.resize(420, 300);
        auto* layout = new QVBoxLayout(&window);
        list = new CEditListCtrl(&window);
        layout->addWidget(list);
        list->InsertColumn(0, QString(), Qt::AlignCenter, 0);
        list->InsertColumn(1, QStringLiteral("元件"), Qt::AlignLeft, 60);
        list->InsertColumn(2, QStringLiteral("注释"), Qt::AlignLeft, 200);
        list->InsertColumn(3, QStringLiteral("使用"), Qt::AlignCenter, 60);
        CEditListCore& cells = list->Core();
        // With redraw off the listener is not told of each insert, but once when redraw is on
        // again.
        cells.SetRedraw(false);
        for (int row = 0; row < 30; ++row) {
            cells.InsertRow(row, "D" + std::to_string(row), 1);
        }
        cells.SetText(4, 2, "ab");
        cells.SetRedraw(true);
        window.show();
        window.activateWindow();
        // An editor gets the keyboard focus only in an active window, so a window that never
        // becomes active fails here and not in a later check.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    CListCellEdit* Editor() { return list->CurrentEditor(); }

    QWidget window;
    // The window is its parent and deletes it; this pointer owns nothing.
    CEditListCtrl* list = nullptr;
};

TEST_F(EditListWindow, ClearingACellReportsItAsSoonAsItIsEmpty) {
    QSignalSpy cleared(list, &CEditListCtrl::cellCleared);
    CListCellEdit* editor = list->EditSubItem(4, 2);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "ab");
    // End puts the cursor behind the text with nothing selected, so each Backspace takes one
    // character: "ab", "a", then empty.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(list->Core().GetText(4, 2), "a");
    EXPECT_EQ(cleared.count(), 0);
    QTest::keyClick(editor, Qt::Key_Backspace);
    ASSERT_EQ(cleared.count(), 1);
    EXPECT_EQ(cleared.at(0).at(0).toInt(), 4);
    EXPECT_EQ(cleared.at(0).at(1).toInt(), 2);
}

TEST_F(EditListWindow, TabInColumnTwoAndEnterKeepTheEditorOverItsCell) {
    CListCellEdit* editor = list->EditSubItem(6, 2);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "x");
    QTest::keyClick(editor, Qt::Key_Tab);
    QTest::keyClick(editor, Qt::Key_Return);
    // The same pointer shows that the keys left this editor in place.
    EXPECT_EQ(Editor(), editor);
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(list->Core().GetText(6, 2), "x");
    // Columns 0 and 1 are refused; so is a row the list does not have.
    EXPECT_EQ(list->EditSubItem(6, 1), nullptr);
    EXPECT_EQ(list->EditSubItem(30, 2), nullptr);
}

TEST_F(EditListWindow, EscGivesTheCellBackItsTextAndClosesTheEditor) {
    CListCellEdit* editor = list->EditSubItem(4, 2);
    ASSERT_NE(editor, nullptr);
    // Typing replaces the whole text, giving "pump" and not "abpump", and it reaches the cell
    // before the editor closes. Esc therefore has to write "ab" back; closing alone would leave
    // "pump".
    QTest::keyClicks(editor, "pump");
    EXPECT_EQ(list->Core().GetText(4, 2), "pump");
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(list->Core().GetText(4, 2), "ab");
    EXPECT_EQ(Editor(), nullptr);
}

TEST_F(EditListWindow, EditorsOpenedByTheKeysKeepTheOwnersByteLimit) {
    CListCellEdit* editor = list->EditSubItem(0, 2);
    ASSERT_NE(editor, nullptr);
    editor->LimitText(4);
    // Down brings up another editor, on row 1. The limit was set on the first one, so the list has
    // to carry it over.
    QTest::keyClick(editor, Qt::Key_Down);
    CListCellEdit* next = Editor();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, editor);
    EXPECT_EQ(next->Row(), 1);
    // A double-byte character takes two bytes of the limit.
    TypeText(next, QStringLiteral("泵浦x"));
    // The two characters fill all four bytes, so the x is refused. The core holds GBK, which is
    // converted to compare with the UTF-8 literal.
    EXPECT_EQ(platform::GbkToUtf8(list->Core().GetText(1, 2)), "泵浦");
    QTest::keyClick(next, Qt::Key_PageDown);
    ASSERT_NE(Editor(), nullptr);
    // The rows on a page depend on font and window height, so the expected row is computed and
    // capped at 29, the last one.
    EXPECT_EQ(Editor()->Row(), std::min(1 + list->GetCountPerPage(), 29));
    QTest::keyClicks(Editor(), "abcdef");
    EXPECT_EQ(list->Core().GetText(Editor()->Row(), 2), "abcd");
}

TEST_F(EditListWindow, APressStartsARangeThatCtrlCAndCtrlVCopy) {
    QSignalSpy pressed(list, &CEditListCtrl::leftPressed);
    for (int row = 0; row < 3; ++row) {
        list->Core().SetText(row, 2, "c" + std::to_string(row));
    }
    const QPoint from = list->CellRect(0, 1).center();
    const QPoint to = list->CellRect(2, 1).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, from);
    // No button changes during a move, hence NoButton; the left button among the held ones makes
    // it a drag.
    QMouseEvent move(QEvent::MouseMove, to, list->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(list->viewport(), &move);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(list->Core().m_nAnchorRow, 0);
    EXPECT_EQ(list->Core().m_nEndRow, 2);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(list->Core().m_copyBuffer, (std::vector<std::string>{"c0", "c1", "c2"}));
    // A new press moves the range but keeps the copied texts. Three texts from row 28 on meet two
    // rows, so c2 is dropped.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->CellRect(28, 3).center());
    QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(list->Core().GetText(28, 2), "c0");
    EXPECT_EQ(list->Core().GetText(29, 2), "c1");

    list->Core().m_nPaintMode = 3;
    list->scrollToBottom();
    // The result of saving is not checked, so a picture that cannot be written does not fail the
    // test.
    list->grab().save(QStringLiteral("/tmp/vantor-shots/edit-list-range.png"));
}

TEST_F(EditListWindow, CtrlVInAnEditorTellsTheOwnerAndPastesTheFirstLine) {
    QSignalSpy keys(list, &CEditListCtrl::keyPressed);
    QApplication::clipboard()->setText(QStringLiteral("first\r\nsecond\r\n"));
    CListCellEdit* editor = list->EditSubItem(2, 2);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(keys.count(), 1);
    EXPECT_EQ(keys.at(0).at(0).toInt(), 'V');
    // The paste stops before the CR LF; a CR left at the end would fail this compare.
    EXPECT_EQ(list->Core().GetText(2, 2), "first");
}

TEST(SelectListWindow, PressesGoToTheOwnerAndAPressOnNoRowSelectsEveryRow) {
    QWidget window;
    window.resize(300, 200);
    auto* layout = new QVBoxLayout(&window);
    auto* list = new CSelectListCtrl(&window);
    layout->addWidget(list);
    list->InsertColumn(0, QString(), Qt::AlignCenter, 30);
    list->InsertColumn(1, QStringLiteral("程序名称"), Qt::AlignCenter, 120);
    list->InsertColumn(2, QStringLiteral("步数"), Qt::AlignCenter, 60);
    for (int row = 0; row < 3; ++row) {
        list->Core().InsertRow(row, "main", 1);
        list->Core().SetText(row, 2, std::to_string(row * 10));
    }
    list->Core().m_rowColours = {0x0000FF, 0x00FF00};
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QSignalSpy left(list, &CSelectListCtrl::leftPressed);
    QSignalSpy keys(list, &CSelectListCtrl::keyPressed);
    QSignalSpy doubles(list, &CSelectListCtrl::doubleClicked);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->CellRect(1, 2).center());
    EXPECT_EQ(left.count(), 1);
    EXPECT_EQ(list->FirstSelectedRow(), 1);
    EXPECT_FALSE(list->IsRowSelected(0));
    // Starts at no valid column, so a hit test that leaves it unset is noticed.
    int column = -1;
    EXPECT_EQ(list->HitTestEx(list->CellRect(1, 2).center(), &column), 1);
    EXPECT_EQ(column, 2);
    list->grab().save(QStringLiteral("/tmp/vantor-shots/select-list.png"));

    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->CellRect(2, 1).center());
    EXPECT_EQ(doubles.count(), 1);
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(list, Qt::Key_Tab);
    // Two keys were sent and one is reported: Return reaches the owner, Tab does not.
    ASSERT_EQ(keys.count(), 1);
    EXPECT_EQ(keys.at(0).at(0).toInt(), Qt::Key_Return);

    // With the selection cleared first, the three selected rows can come only from the press below
    // them.
    list->ClearRowSelection();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, list->viewport()->height() - 5));
    EXPECT_TRUE(list->IsRowSelected(0) && list->IsRowSelected(1) && list->IsRowSelected(2));
}

} // namespace
