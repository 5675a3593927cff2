// The instruction-list window itself: the table over the rows, the real
// clipboard, keys through QTest, and pictures of it to look at.

#include "IlViewKit.h"

#include "il/ui/BooleanView.h"
#include "il/ui/IlInstrDlg.h"
#include "tests/app/ModalAnswers.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace iltest {
namespace {

using Texts = std::vector<std::string>;

// Puts the real table widget over the frame and unit of the base fixture. LineTexts() reads that
// unit, so it shows the effect of edits made through the window as well.
class IlWindowTest : public IlViewTest {
protected:
    void SetUp() override
    {
        // The base comes first: it opens the project and the frame that the window is built on.
        IlViewTest::SetUp();
        window = std::make_unique<CBooleanView>(frame);
        // With a fixed size the 60 rows of the scrolling test do not fit into the viewport, which
        // that test depends on.
        window->resize(960, 420);
    }
    void TearDown() override
    {
        // The window goes before the base takes the prompts, the main frame state and the resource
        // module away.
        window.reset();
        IlViewTest::TearDown();
    }
    // The unit is filled before the initial update, which builds the rows from it and selects the
    // current line, here row 0. Events are processed at the end so that the table is laid out and
    // visualRect() gives positions a click can use.
    void Show(const IlLines& lines, bool showComments = true)
    {
        unit->m_lines = lines;
        unit->m_bShowComments = showComments ? 1 : 0;
        unit->m_nCurLine = 0;
        window->OnInitialUpdate();
        window->show();
        QApplication::processEvents();
    }
    void Grab(const char* path)
    {
        // Pending repaints and layout changes are handled first, so the picture shows the state
        // after the last step.
        QApplication::processEvents();
        EXPECT_TRUE(window->grab().save(QString::fromUtf8(path)));
    }
    // The selection as Qt holds it, to be compared with SelectedRows(), the view's own. Sorted,
    // because selectedRows() promises no order.
    std::vector<int> QtSelection() const
    {
        std::vector<int> rows;
        for (const QModelIndex& index : window->selectionModel()->selectedRows())
            rows.push_back(index.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    QString Cell(int row, int column) const
    {
        return window->model()->data(window->model()->index(row, column), Qt::DisplayRole).toString();
    }

    std::unique_ptr<CBooleanView> window;
};

IlLines EveryCommentKind()
{
    IlLine wrong = Instruction("OUT Y001");
    // The error is set by hand, without running a check, so that the table has a line to draw in
    // red.
    wrong.error = 1;
    wrong.steps = 0;
    return {Comment(kIlLineComment, "*\xC6\xF4\xB6\xAF\xBF\xD8\xD6\xC6 start and stop of the pump, a comment long "
                                    "enough to take a second row of the list"),
            Instruction("LD X000"),
            Comment(kIlElementComment, ";X000=\xC6\xF4\xB6\xAF"),
            Instruction("ANI X001"),
            Instruction("OUT Y000"),
            Comment(kIlOutputComment, "<pump"),
            Instruction("LD M0"),
            wrong,
            Instruction("MOV K100 D0"),
            Instruction("ASC AB C    D10"),
            Instruction("END")};
}

TEST_F(IlWindowTest, TableShowsTheRowsAndTheirColours)
{
    Comments().SetComment("X000", "\xC6\xF4\xB6\xAF");
    Show(EveryCommentKind());
    ASSERT_EQ(window->model()->rowCount(), window->RowCount());
    EXPECT_EQ(window->model()->columnCount(), kIlColumns);
    EXPECT_EQ(window->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("步数"));
    // Column 0 holds the step and column 1 the instruction, so operand n stands in column n + 1
    // and column 8 is operand 7.
    EXPECT_EQ(window->model()->headerData(8, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("操作数7"));
    EXPECT_EQ(window->horizontalHeader()->sectionSize(3), 100);
    EXPECT_EQ(Cell(0, 0).left(5), QStringLiteral("*启动控制"));
    EXPECT_EQ(Cell(2, 1), QStringLiteral("LD"));
    EXPECT_EQ(Cell(3, 2), QStringLiteral(";X000=启动"));
    const QVariant comment = window->model()->data(window->model()->index(3, 2), Qt::ForegroundRole);
    EXPECT_EQ(comment.value<QColor>(), QColor(154, 123, 12));
    const QVariant red = window->model()->data(window->model()->index(8, 1), Qt::ForegroundRole);
    EXPECT_EQ(red.value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(window->model()->data(window->model()->index(2, 0), Qt::TextAlignmentRole).toInt(),
              static_cast<int>(Qt::AlignCenter));
    EXPECT_EQ(QtSelection(), std::vector<int>{0});
    Grab("/tmp/il_editor.png");
}

TEST_F(IlWindowTest, LockedUnitPicture)
{
    // Set before Show(), as the initial update decides what the rows are. In this state a single
    // row with the message replaces all eleven lines.
    unit->m_nPasswordState = 1;
    Show(EveryCommentKind());
    EXPECT_EQ(window->model()->rowCount(), 1);
    EXPECT_EQ(Cell(0, 1), QStringLiteral("程序已加密!"));
    Grab("/tmp/il_locked.png");
}

TEST_F(IlWindowTest, CutGoesToTheRealClipboard)
{
    Show({Instruction("LD X000"), Instruction("OUT Y000"), Instruction("END")});
    // Row 0 is selected after Show(), and SelectRow() adds to the selection, so each test that
    // picks its own rows clears it first.
    window->ClearSelection();
    window->SelectRow(0);
    window->SelectRow(1);
    EXPECT_EQ(QtSelection(), (std::vector<int>{0, 1}));
    window->OnCut();
    // Each line ends in CR LF, the last one too.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("LD X000\r\nOUT Y000\r\n"));
    EXPECT_EQ(LineTexts(), Texts{"END"});
    EXPECT_EQ(Cell(0, 1), QStringLiteral("END"));
    // Pasted back from the clipboard before END.
    window->ClearSelection();
    window->SelectRow(0);
    window->OnPaste();
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", "OUT Y000", "END"}));
}

TEST_F(IlWindowTest, KeysAndClicksReachTheView)
{
    Show({Instruction("LD X000"), Instruction("OUT Y000"), Instruction("END")}, false);
    // A click selects in the table and in the view.
    const QRect second = window->visualRect(window->model()->index(1, 2));
    QTest::mouseClick(window->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(window->SelectedRows(), std::vector<int32_t>{1});
    // The click moves the unit's current line along with the selection.
    EXPECT_EQ(unit->m_nCurLine, 1);
    QTest::keyClick(window.get(), Qt::Key_Delete);
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", "END"}));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", "OUT Y000", "END"}));
    QTest::keyClick(window.get(), Qt::Key_Insert);
    EXPECT_EQ(window->m_bInsertMode, 1);
    QTest::keyClick(window.get(), Qt::Key_Down);
    // The undone delete left the cursor on row 1, so Down goes to row 2, the END line.
    EXPECT_EQ(window->SelectedRows(), std::vector<int32_t>{2});
    QTest::keyClick(window.get(), Qt::Key_Insert, Qt::ControlModifier);
    // Ctrl+Insert puts a NOP ahead of the selected row, here between OUT Y000 and END.
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", "OUT Y000", "NOP", "END"}));
}

// A click on a row, Ctrl+End and a typed statement: the statement goes at
// the end, where the cursor went, and the clicked row stays. A row chosen
// and then scrolled out of sight (Ctrl+PageDown moves only the focus) is
// shown again before the dialog that replaces it.
TEST_F(IlWindowTest, CtrlEndTakesTheRowATypedStatementGoesTo)
{
    IlLines lines;
    for (int m = 0; m < 60; ++m)
        lines.push_back(Instruction("LD M" + std::to_string(m)));
    Show(lines, false);
    // The whole cell has to lie within the viewport; a row that is cut off at the edge counts as
    // not shown.
    const auto rowShown = [this](int row) {
        return window->viewport()->rect().contains(window->visualRect(window->model()->index(row, 1)));
    };
    // Makes the answer to one modal dialog: run the check, type the statement, accept. Both
    // arguments are captured by value because the answer runs later, after this call has returned;
    // the check runs while the dialog is still open.
    const auto types = [](const char* statement, const std::function<void()>& first = {}) {
        return [statement, first](QWidget* modal) {
            auto* dialog = qobject_cast<CIlInstrDlg*>(modal);
            ASSERT_NE(dialog, nullptr);
            if (first)
                first();
            dialog->StatementCombo()->setEditText(QString::fromLatin1(statement));
            dialog->accept();
        };
    };
    QTest::mouseClick(window->viewport(), Qt::LeftButton, {}, window->visualRect(window->model()->index(1, 2)).center());
    ASSERT_EQ(window->SelectedRows(), std::vector<int32_t>{1});
    QTest::keyClick(window.get(), Qt::Key_End, Qt::ControlModifier);
    const int end = window->RowCount() - 1;
    EXPECT_EQ(QtSelection(), std::vector<int>{end});
    EXPECT_EQ(window->SelectedRows(), std::vector<int32_t>{end});
    EXPECT_EQ(window->currentIndex().row(), end);
    EXPECT_TRUE(rowShown(end));
    EXPECT_EQ(window->verticalScrollBar()->value(), window->verticalScrollBar()->maximum());
    // The scroll bar counts rows, not pixels, so its value is the top row.
    EXPECT_EQ(window->TopRow(), window->verticalScrollBar()->value());
    ModalAnswers modals;
    // The answer is registered before the key press: the dialog is modal, and keyClick() does not
    // return until it is closed.
    modals.Expect(types("OUT Y005"));
    QTest::keyClick(window.get(), Qt::Key_O);
    EXPECT_TRUE(modals.Done());
    ASSERT_EQ(unit->m_lines.size(), 61u);
    EXPECT_EQ(unit->m_lines[1].text, "LD M1");
    EXPECT_EQ(unit->m_lines.back().text, "OUT Y005");
    Grab("/tmp/il_ctrl_end.png");

    QTest::keyClick(window.get(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(QtSelection(), std::vector<int>{0});
    EXPECT_EQ(window->verticalScrollBar()->value(), 0);

    QTest::mouseClick(window->viewport(), Qt::LeftButton, {}, window->visualRect(window->model()->index(1, 2)).center());
    QTest::keyClick(window.get(), Qt::Key_PageDown, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_PageDown, Qt::ControlModifier);
    // Both are conditions for the rest: the selection must still be on row 1 while that row is out
    // of sight, or the dialog would have nothing to scroll back.
    ASSERT_EQ(QtSelection(), std::vector<int>{1});
    ASSERT_FALSE(rowShown(1));
    bool shownAtTheDialog = false;
    // Looked up from inside the dialog, since the edit may scroll the list again once the dialog
    // is closed.
    modals.Expect(types("LD X007", [&] { shownAtTheDialog = rowShown(1) && QtSelection() == std::vector<int>{1}; }));
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_TRUE(modals.Done());
    EXPECT_TRUE(shownAtTheDialog);
    EXPECT_EQ(unit->m_lines[1].text, "LD X007");
    // Still 61 lines: Return replaced the selected line instead of adding one.
    EXPECT_EQ(unit->m_lines.size(), 61u);
}

TEST_F(IlWindowTest, TheContextMenuEditsNothingWhileMonitoringOrSimulating)
{
    Show({Instruction("LD X000"), Instruction("OUT Y000"), Instruction("END")});
    window->ClearSelection();
    window->SelectRow(1);
    // The delete gives the undo item something to undo. Otherwise it would be missing or disabled
    // in every mode and the comparison would show nothing.
    window->OnDeleteLines();
    ASSERT_FALSE(unit->m_undoStack.empty());
    // The items as the menu shows them: its text, and whether it can be chosen.
    const auto shown = [this] {
        QStringList items;
        // The menu runs its own event loop inside sendEvent(). A timer started beforehand fires
        // within that loop, reads the items and closes the menu, which lets sendEvent() return. If
        // no menu is open the list stays empty and the caller's assertion reports it.
        QTimer::singleShot(0, [&items] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    items << action->text() + (action->isEnabled() ? "" : " -");
            menu->close();
        });
        const QPoint at = window->visualRect(window->model()->index(0, 1)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, window->viewport()->mapToGlobal(at));
        QApplication::sendEvent(window->viewport(), &event);
        return items;
    };
    const QStringList editing = shown();
    ASSERT_FALSE(editing.isEmpty());
    EXPECT_EQ(editing.front().toStdString(), "撤销(删除)");
    // One flag at a time: each is set back to 0 at the end of its round, so the second round tests
    // simulation alone.
    for (int32_t* mode : {&frame.m_bMonitoring, &frame.m_bSimulating}) {
        *mode = 1;
        const QStringList items = shown();
        ASSERT_EQ(items.size(), editing.size());
        // The item keeps its text and place and is only disabled, which shown() marks with " -".
        EXPECT_EQ(items.front().toStdString(), "撤销(删除) -");
        for (const QString& item : items)
            EXPECT_TRUE(item.endsWith(QStringLiteral(" -"))) << item.toStdString();
        *mode = 0;
    }
}

} // namespace
} // namespace iltest
