// The block window and its value list on screen: presses, the cell editor,
// the real clipboard, the dialogs that name a block, and a picture.

#include "FrameFixture.h"

#include "app/ui/WindowPrompts.h"
#include "document/ui/DeviceMemoryDlg.h"
#include "monitor/ui/MonitorListCtrl.h"
#include "tests/support/DeviceBlocks.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <bit>

namespace {

// The width and format stay 0 unless a test names them. The name passed to each block is "Speeds",
// and the naming test relies on it as a name already taken.
DeviceMemoryBlock Block(int32_t kind, int32_t first, std::vector<int32_t> values, int32_t width = 0,
                        int32_t format = 0) {
    return MakeDeviceBlock(kind, first, std::move(values), width, format, "Speeds");
}

// The entries of 32-bit floats, low half first.
std::vector<int32_t> FloatEntries(std::initializer_list<float> numbers) {
    // Each float gives two entries, so n numbers fill 2n elements. 1.0f has the bits 3F800000 and
    // becomes 0x0000 followed by 0x3F80.
    std::vector<int32_t> entries;
    for (const float number : numbers) {
        // The cast keeps the bit pattern; a numeric conversion would turn 1.0f into 1.
        const auto bits = std::bit_cast<uint32_t>(number);
        entries.push_back(static_cast<int32_t>(bits & 0xFFFF));
        entries.push_back(static_cast<int32_t>(bits >> 16));
    }
    return entries;
}

// Shows a window and makes it the active one, as a modal run would.
bool ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    // Activation comes through the event loop, so it is waited for. The count ends the wait on a
    // display that never activates the window; a turn can return before its 10 ms are over when no
    // events are pending.
    for (int n = 0; n < 200 && !window.isActiveWindow(); ++n) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return window.isActiveWindow();
}

// The point is in viewport coordinates, so mouse events made from it have to go to
// list->viewport() and not to the list itself.
QPoint CellCenter(CMonitorListCtrl* list, int row, int column) {
    return list->visualRect(list->model()->index(row, column)).center();
}

// Mouse and key events sent straight to a widget, as the window system would.
void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& point, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // A move is caused by no single button. A button held during a drag is told only by the
    // buttons argument, which describes the state after the event; this is why Press passes
    // NoButton there for its release.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(point), widget->mapToGlobal(QPointF(point)), button, buttons, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

// A whole click on one cell. The centre is worked out again for the release, so it still meets the
// cell if the press has scrolled the list.
void Press(CMonitorListCtrl* list, int row, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    SendMouse(list->viewport(), QEvent::MouseButtonPress, CellCenter(list, row, column), Qt::LeftButton, modifiers);
    SendMouse(list->viewport(), QEvent::MouseButtonRelease, CellCenter(list, row, column), Qt::NoButton, modifiers);
}

// Both events are delivered before the call returns, so a test can check the result on the next
// line. Keys that write a character need the text argument as well; a key code alone enters
// nothing in a line edit.
void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &release);
}

// The character code doubles as the key code. That holds for the digits typed here, since
// Qt::Key_0 to Qt::Key_9 equal their characters, but not for lower-case letters. The widget has to
// live until the last character is sent.
void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        Key(widget, c.unicode(), Qt::NoModifier, QString(c));
    }
}

class DeviceMemoryWindowTest : public FrameTest {
protected:
    // A fatal assertion may stand only in a function returning void, so the wait reports a bool
    // and is checked here.
    static void Show(QDialog& dialog) { ASSERT_TRUE(ShowActive(dialog)); }

    // Column 2 holds the values; column 1 holds the element names such as D100.
    static QStringList ValueColumn(CMonitorListCtrl* list) {
        QStringList values;
        for (int row = 0; row < list->rowCount(); ++row) {
            values << list->ItemText(row, 2);
        }
        return values;
    }
};

TEST_F(DeviceMemoryWindowTest, AFloatBlockOnScreen) {
    // Eight floats make 16 entries, D100 to D115. Width 1 and format 2 are what the checked 32-bit
    // and float buttons below stand for.
    DeviceMemoryBlock block =
        Block(kDeviceData, 100, FloatEntries({1.0f, -2.5f, 3.14159f, 1e6f, 0.001f, 0.0f, 100.0f, -0.5f}), 1, 2);
    CDeviceMemoryDlg dialog(block, false, frame);
    Show(dialog);
    CMonitorListCtrl* list = dialog.List();
    // At 32 bits a row takes two elements: 16 entries give 8 rows, named D100, D102 and so on.
    ASSERT_EQ(list->rowCount(), 8);
    EXPECT_EQ(list->ItemText(0, 1), "D100");
    EXPECT_EQ(list->ItemText(1, 1), "D102");
    EXPECT_EQ(list->ItemText(2, 2), "3.141590e+00");
    EXPECT_TRUE(dialog.FormatButton(kDeviceFloat)->isChecked());
    EXPECT_TRUE(dialog.WidthButton(kDevice32)->isChecked());
    // A float needs both halves, so 16 bits cannot be chosen while the format is float.
    EXPECT_FALSE(dialog.WidthButton(kDevice16)->isEnabled());
    EXPECT_FALSE(dialog.KindCombo()->isEnabled());
    EXPECT_EQ(dialog.KindCombo()->currentIndex(), kDeviceData);
    EXPECT_EQ(dialog.FirstEdit()->text(), "100");
    // The last element counts entries, not rows: 100 + 16 - 1 = 115.
    EXPECT_EQ(dialog.LastEdit()->text(), "115");
    Press(list, 1, 1);
    // Shift extends the selection from the row pressed before, so pressing 1 and then 3 also takes
    // row 2.
    Press(list, 3, 1, Qt::ShiftModifier);
    EXPECT_EQ(list->m_selectedRows, (std::vector<int>{1, 2, 3}));
    const QString shot = QStringLiteral(VANTOR_BIN_DIR) + QStringLiteral("/../device-memory-float.png");
    EXPECT_TRUE(dialog.grab().save(shot));

    // Hexadecimal has to come before the 16-bit width: under float that button is disabled, and
    // click() on a disabled button does nothing.
    dialog.FormatButton(kDeviceHex)->click();
    EXPECT_EQ(list->ItemText(0, 2), "3f800000");
    // The rows split into single elements again. Row 1 is now D101, the high half of 1.0f, hence
    // 3f80.
    dialog.WidthButton(kDevice16)->click();
    ASSERT_EQ(list->rowCount(), 16);
    EXPECT_EQ(list->ItemText(1, 2), "3f80");
    dialog.reject();
}

TEST_F(DeviceMemoryWindowTest, TypingIntoACellAndOk) {
    DeviceMemoryBlock block = Block(kDeviceData, 10, {1, 2, 3, 4}, 0, 1);
    CDeviceMemoryDlg dialog(block, false, frame);
    Show(dialog);
    CMonitorListCtrl* list = dialog.List();
    // A press in the value column opens the editor on that cell, filled with the cell's text.
    Press(list, 1, 2);
    ASSERT_NE(list->m_pEditor, nullptr);
    EXPECT_EQ(list->m_pEditor->text(), "2");
    // The digits replace the old text instead of following it; otherwise the cell would read
    // 265535. 65535 is the largest value a 16-bit element can hold.
    Type(list->m_pEditor, "65535");
    EXPECT_EQ(list->ItemText(1, 2), "65535");  // the cell follows the typing
    // Down opens the next cell; the first keeps its text.
    Key(list->m_pEditor, Qt::Key_Down);
    // The editor is read from the list again after every move, because the pointer held before
    // need not be the one now open.
    ASSERT_NE(list->m_pEditor, nullptr);
    EXPECT_EQ(list->m_pEditor->Row(), 2);
    // One more than 16 bits can hold, so the text breaks the cell's rule.
    Type(list->m_pEditor, "65536");
    // A press elsewhere while the text breaks the rule keeps the editor.
    Press(list, 0, 1);
    ASSERT_NE(list->m_pEditor, nullptr);
    // Leaving it another way gives the cell back its earlier text.
    list->setFocus();
    // Lets events queued by the change of focus run before the editor pointer is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(list->m_pEditor, nullptr);
    // Row 1 keeps its valid 65535, while row 2 drops 65536 and shows its earlier 3.
    EXPECT_EQ(ValueColumn(list), (QStringList{"1", "65535", "3", "4"}));
    // Element names are not typed over.
    list->EditSubItem(3, 1);
    ASSERT_NE(list->m_pEditor, nullptr);
    // An editor does open on a name, but what is typed there does not reach the cell.
    Type(list->m_pEditor, "1");
    EXPECT_EQ(list->ItemText(3, 1), "D13");
    Press(list, 3, 2);
    Type(list->m_pEditor, "7");
    // Accepted with the editor still open on row 3: the 7 just typed has to reach the block
    // without the cell being left first.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(block.values, (std::vector<int32_t>{1, 65535, 3, 7}));
    EXPECT_EQ(block.nFormat, 1);
}

TEST_F(DeviceMemoryWindowTest, CopyAndPasteThroughTheClipboard) {
    DeviceMemoryBlock block = Block(kDeviceData, 0, {5, 6, 7, 8, 9}, 0, 1);
    CDeviceMemoryDlg dialog(block, false, frame);
    Show(dialog);
    CMonitorListCtrl* list = dialog.List();
    // Selected upwards, from row 3 to row 1. The copied text still runs in row order, with a line
    // end after each value, the last included.
    Press(list, 3, 1);
    Press(list, 1, 1, Qt::ShiftModifier);
    Key(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "6\r\n7\r\n8\r\n");

    // The paste starts at row 0. The first line writes 1, the empty line writes 0, and x is no
    // number and ends the paste: row 2 keeps 7, and the 4 after it never reaches row 3, which
    // keeps 8.
    QGuiApplication::clipboard()->setText("1\r\n\r\nx\r\n4");
    Press(list, 0, 1);
    Key(list, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ValueColumn(list), (QStringList{"1", "0", "7", "8", "9"}));
    dialog.accept();
    EXPECT_EQ(block.values, (std::vector<int32_t>{1, 0, 7, 8, 9}));
}

TEST_F(DeviceMemoryWindowTest, ARangeAppliedAndAllZero) {
    DeviceMemoryBlock block = Block(kDeviceData, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    CDeviceMemoryDlg dialog(block, false, frame);
    Show(dialog);
    // The block runs from D10 to D20. A last element of 12 leaves 12 - 10 + 1 = 3 rows once it is
    // applied.
    dialog.LastEdit()->setText("12");
    dialog.ApplyButton()->click();
    EXPECT_EQ(dialog.List()->rowCount(), 3);
    dialog.AllZeroButton()->click();
    EXPECT_EQ(ValueColumn(dialog.List()), (QStringList{"0", "0", "0"}));
    // The shortened range reaches the block together with the values, so nLast and the number of
    // entries still agree.
    dialog.accept();
    EXPECT_EQ(block.values, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(block.nLast, 12);
}

TEST_F(DeviceMemoryWindowTest, CancelLeavesTheBlock) {
    // An untouched copy to compare with, since the dialog works on a reference to the block.
    const DeviceMemoryBlock before = Block(kDeviceRelay, 0, {1, 0});
    DeviceMemoryBlock block = before;
    CDeviceMemoryDlg dialog(block, false, frame);
    Show(dialog);
    EXPECT_FALSE(dialog.FormatButton(kDeviceFloat)->isEnabled());
    // A relay block has neither a width nor a float format to choose, so no width button is
    // checked.
    EXPECT_FALSE(dialog.WidthButton(kDevice16)->isChecked() || dialog.WidthButton(kDevice32)->isChecked());
    // Turns the 1 into 0 in the window, so that the cancel has a change to throw away.
    dialog.AllZeroButton()->click();
    dialog.reject();
    EXPECT_EQ(block, before);
}

TEST_F(DeviceMemoryWindowTest, TheListsEditorAndDragSelection) {
    CMonitorListCtrl list;
    list.setColumnCount(3);
    list.setRowCount(10);
    list.resize(300, 400);
    // Stops one short of the row count: row 9 gets no element name, which the first refusal below
    // depends on.
    for (int row = 0; row < 9; ++row) {
        list.SetItemText(row, 1, QStringLiteral("D%1").arg(row));
        list.SetItemText(row, 2, QStringLiteral("0"));
    }
    ASSERT_TRUE(ShowActive(list));
    EXPECT_EQ(list.EditSubItem(9, 2), nullptr);  // no element in the row
    EXPECT_EQ(list.EditSubItem(0, 0), nullptr);
    EXPECT_NE(list.EditSubItem(0, 1), nullptr);
    // Moves the focus off the editor opened above, so that the next part starts without one.
    list.setFocus();

    // Emptying a cell reports it.
    int emptied = -1;
    QObject::connect(&list, &CMonitorListCtrl::cellEmptied, &list, [&](int row, int) { emptied = row; });
    CMonitorCellEdit* editor = list.EditSubItem(4, 2);
    ASSERT_NE(editor, nullptr);
    // The cell holds the single character 0, so one Backspace empties it.
    Key(editor, Qt::Key_Backspace);
    EXPECT_EQ(emptied, 4);

    // The drag state is set by hand, with its anchor in row 3, so the moves below are tried
    // without a press before them.
    list.m_bDragSelect = 1;
    list.m_nAnchorRow = 3;
    const auto drag = [&list](int row) {
        SendMouse(list.viewport(), QEvent::MouseMove, CellCenter(&list, row, 1), Qt::LeftButton);
    };
    drag(7);
    EXPECT_EQ(list.m_selectedRows, (std::vector<int>{3, 4, 5, 6, 7}));
    // Each move selects afresh from the anchor to the row under the mouse, so going back from 7 to
    // 5 drops rows 6 and 7.
    drag(5);
    EXPECT_EQ(list.m_selectedRows, (std::vector<int>{3, 4, 5}));
    drag(1);
    // The rows are listed from the anchor outwards, so an upward drag gives 3, 2, 1. Code that
    // needs them ascending has to sort them.
    EXPECT_EQ(list.m_selectedRows, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(list.m_nHoverRow, 1);
}

TEST_F(DeviceMemoryWindowTest, TheNamingDialogs) {
    std::vector<DeviceMemoryBlock> blocks = {Block(kDeviceData, 0, {0})};
    CNewDeviceMemoryDlg made(blocks, true, frame);
    made.KindCombo()->setCurrentIndex(1);
    made.FirstEdit()->setText("100");
    made.LastEdit()->setText("1535");
    made.NameEdit()->setText("Relays");
    made.accept();
    EXPECT_EQ(made.result(), QDialog::Accepted);
    EXPECT_EQ(made.m_block.nKind, kDeviceRelay);
    // Both ends belong to the range: 1535 - 100 + 1 = 1436.
    EXPECT_EQ(made.m_block.values.size(), 1436u);

    // A refused name keeps the dialog open, after its message.
    CRenameDeviceMemoryDlg rename(blocks, frame);
    rename.NameEdit()->setText("Speeds");
    QString shown;
    // accept() does not return while its message box is open. The timer is therefore set
    // beforehand and fires inside the box's own event loop, where it reads the text and closes the
    // box.
    QTimer::singleShot(0, [&shown] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            // QMessageBox gives its text label this object name.
            shown = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
            box->close();
        }
    });
    rename.accept();
    EXPECT_EQ(shown, "名称已经存在");
    EXPECT_NE(rename.result(), QDialog::Accepted);
    rename.NameEdit()->setText("Other");
    rename.accept();
    EXPECT_EQ(rename.result(), QDialog::Accepted);
    EXPECT_EQ(rename.m_strName, "Other");
}

TEST_F(DeviceMemoryWindowTest, TheFramesPromptsRunTheRealWindows) {
    CWindowPrompts prompts(frame);
    // Queued before the prompt is called, because the call returns only once its dialog has
    // closed.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CNewDeviceMemoryDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Only the last element is set. The first stays at 0, giving four values, and the name
        // Main checked below is the dialog's own suggestion.
        dialog->LastEdit()->setText("3");
        dialog->accept();
    });
    const std::optional<DeviceMemoryBlock> block = prompts.AskNewDeviceMemory({}, false);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->szName, "Main");
    EXPECT_EQ(block->values.size(), 4u);

    // The prompt edits its argument in place, and the block returned above is const.
    DeviceMemoryBlock edited = *block;
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CDeviceMemoryDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->AllZeroButton()->click();
        dialog->FormatButton(kDeviceDec)->click();
        dialog->accept();
    });
    EXPECT_TRUE(prompts.EditDeviceMemory(edited, false));
    EXPECT_EQ(edited.nFormat, kDeviceDec);
}

} // namespace
