// The editors' keys in the running frame: each key of the ladder's table
// pressed on the ladder widget, the rung before and after; the keys of the
// instruction list; the menus showing the keys of the editor in front, and
// check boxes only where a command has a check state.

#include "FrameFixture.h"
#include "ModalAnswers.h"

#include "../ladder/IlToLadderTestKit.h"
#include "il/ui/BooleanFrame.h"
#include "il/ui/BooleanView.h"
#include "ladder/ui/LadderFrame.h"
#include "ladder/ui/LadderView.h"
#include "ladder/ui/LadderInputDlg.h"
#include "app/ui/TrueColorToolBar.h"
#include "app/ui/PrintRun.h"
#include "document/ui/FindDialogs.h"
#include "il/ui/InstrHelpSheet.h"
#include "program/BooleanProgram.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QTest>

namespace {

using Rows = std::vector<std::string>;

// The ladder tests share this state: OpenLadder sets unit and view, and Cursor, Press and Ladder
// work on them afterwards. Tests of the instruction list use only Activate and Press, which do
// without both.
class EditorKeysWindowTest : public FrameTest {
protected:
    // A ladder project of the lines, the ladder window active and focused.
    void OpenLadder(const std::vector<std::string>& texts)
    {
        // The argument picks the first program's kind: 1 gives a ladder, 0 an instruction list.
        // The program is fetched only afterwards, since it belongs to the new document.
        NewProject(1);
        unit = frame->m_pDoc->GetCurrentLadderProgram();
        ASSERT_NE(unit, nullptr);
        const IlLines lines = iltest::Lines(texts);
        ASSERT_TRUE(iltest::Convert(lines, *unit));
        // Widens the converted rungs to the least width, so that a short rung such as LD X000, OUT
        // Y000 is described with 11 cells.
        unit->PadNarrowRungs();
        view = CLadderFrame::ViewOf(*frame);
        ASSERT_NE(view, nullptr);
        frame->GetEditorFrame(kEditorLadder)->ShowProgram();
        Activate(view);
    }
    void Activate(QWidget* widget)
    {
        // The window has to be active before the widget is given the focus; in an inactive window
        // setFocus() is only remembered, and keys sent to the focus widget would miss it.
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        widget->setFocus();
    }
    void Cursor(int32_t row, int32_t column)
    {
        // The cursor is written straight into the program. The rung's kind is kept beside the row
        // and has to change with it, or the two would describe different rungs. Column 0 is the
        // first contact, which is the second cell in a described row.
        unit->m_nCursorRow = row;
        unit->m_nCursorColumn = column;
        unit->m_nCursorRowKind = unit->GetRung(row)->m_nKind;
    }
    // A key on the widget of the active frame (a closed dialog may have
    // left no window active), the one before it just handled: nothing
    // refreshes the commands' states in between.
    void Press(QWidget* widget, QKeyCombination key)
    {
        if (!frame->isActiveWindow())
            Activate(widget);
        // Sends the key to the given widget whatever has the focus; Type below goes by the focus
        // instead.
        QTest::keyClick(widget, key.key(), key.keyboardModifiers());
        QApplication::processEvents();
    }
    // One line of text for each rung, so a whole program is compared at once. In these rows 3:
    // marks an open contact, 4: a closed one and 11: an output coil; a bare 1 is plain line and 0
    // an empty cell.
    Rows Ladder() const { return iltest::DescribeRows(*unit); }

    // Both belong to the frame and its document, and are valid only until another project replaces
    // this one.
    CLadderProgram* unit = nullptr;
    CLadderView* view = nullptr;
};

// The key cases keep references to these programs, so they have to outlive the table.
const std::vector<std::string> kTwoRungs = {"LD X000", "OUT Y000", "LD X001", "OUT Y001", "END"};
// A first rung of 13 cells, wider than the window's nine columns.
const std::vector<std::string> kWideRung = {"LD X000", "AND X001", "AND X002", "AND X003", "AND X004", "AND X005",
                                            "AND X006", "AND X007", "AND X010", "AND X011", "OUT Y000", "END"};

// The rungs of the two programs as loaded.
const Rows kTwoRungsRows = {"0 3:X000 1 1 1 1 1 1 1 1 11:Y000", "0 3:X001 1 1 1 1 1 1 1 1 11:Y001",
                            "0 1 1 1 1 1 1 1 1 1 17:END!", "0 0 0 0 0 0 0 0 0 0 0"};

TEST_F(EditorKeysWindowTest, EachLadderKeyDoesWhatItsCommandDoesOnTheCursorCell)
{
    // The program is held by reference and the expected rows by value, which lets a row of the
    // loaded program be reused at another place.
    struct Case {
        const char* what;
        const std::vector<std::string>& il;
        QKeyCombination key;
        Rows after;
    };
    // Every case starts with the cursor on X000. Deleting a column of the wide program removes
    // X000, moves the rest left and narrows all rungs from 13 cells to 12. Inserting one widens
    // them from 11 to 12: the cursor's rung gets a line before X000, the next rung one before its
    // coil. Insert comes last because the mode it turns on stays on for the checks after the loop.
    const Case cases[] = {
        // The column of a rung of nine columns stays; the contact under the cursor too.
        {"Shift+Delete, narrow", kTwoRungs, QKeyCombination(Qt::SHIFT, Qt::Key_Delete), kTwoRungsRows},
        {"Shift+Delete, wide", kWideRung, QKeyCombination(Qt::SHIFT, Qt::Key_Delete),
         {"0 3:X001 3:X002 3:X003 3:X004 3:X005 3:X006 3:X007 3:X010 3:X011 1 11:Y000",
          "0 1 1 1 1 1 1 1 1 1 1 17:END!", "0 0 0 0 0 0 0 0 0 0 0 0"}},
        {"Shift+Insert", kTwoRungs, QKeyCombination(Qt::SHIFT, Qt::Key_Insert),
         {"0 1 3:X000 1 1 1 1 1 1 1 1 11:Y000", "0 3:X001 1 1 1 1 1 1 1 1 1 11:Y001",
          "0 1 1 1 1 1 1 1 1 1 1 17:END!", "0 0 0 0 0 0 0 0 0 0 0 0"}},
        {"Ctrl+Insert", kTwoRungs, QKeyCombination(Qt::CTRL, Qt::Key_Insert),
         {"0 0 0 0 0 0 0 0 0 0 0", kTwoRungsRows[0], kTwoRungsRows[1], kTwoRungsRows[2], kTwoRungsRows[3]}},
        {"Ctrl+Alt+Delete", kTwoRungs, QKeyCombination(Qt::CTRL | Qt::ALT, Qt::Key_Delete),
         {kTwoRungsRows[1], kTwoRungsRows[2], kTwoRungsRows[3]}},
        // Without Shift the keys keep their own meaning.
        {"Delete", kTwoRungs, QKeyCombination(Qt::Key_Delete),
         {"0 0 1 1 1 1 1 1 1 1 11:Y000", kTwoRungsRows[1], kTwoRungsRows[2], kTwoRungsRows[3]}},
        {"Insert", kTwoRungs, QKeyCombination(Qt::Key_Insert), kTwoRungsRows},
    };
    OpenLadder(kTwoRungs);
    for (const Case& c : cases) {
        // Each case gets its own freshly converted rungs, padded and shown as in OpenLadder, so no
        // case depends on what the key before it did.
        unit->m_rungs.clear();
        ASSERT_TRUE(iltest::Convert(iltest::Lines(c.il), *unit));
        unit->PadNarrowRungs();
        frame->GetEditorFrame(kEditorLadder)->ShowProgram();
        // Set again for every case, since a key may have moved the cursor.
        Cursor(0, 0);
        Press(view, c.key);
        // The loop goes on after a mismatch, so the case's label is needed to tell which key
        // failed.
        EXPECT_EQ(Ladder(), c.after) << c.what;
    }
    EXPECT_TRUE(view->m_bInsertMode);
    EXPECT_EQ(frame->GetStatusText(6), QStringLiteral("插入"));
    // The text after the check is evaluated only when it fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(script.messages.empty()) << script.messages.front();
}

TEST_F(EditorKeysWindowTest, UndoRedoSelectAllAndTheClipboardByKey)
{
    OpenLadder(kTwoRungs);
    Cursor(0, 0);
    Press(view, QKeyCombination(Qt::Key_Delete));
    // Kept as the state that redo has to bring back.
    const Rows deleted = Ladder();
    // If Delete changed nothing, the undo and redo checks below would pass without proving
    // anything.
    ASSERT_NE(deleted, kTwoRungsRows);
    Press(view, QKeyCombination(Qt::CTRL, Qt::Key_Z));
    EXPECT_EQ(Ladder(), kTwoRungsRows);
    Press(view, QKeyCombination(Qt::CTRL, Qt::Key_Y));
    EXPECT_EQ(Ladder(), deleted);
    Press(view, QKeyCombination(Qt::CTRL, Qt::Key_Z));
    EXPECT_EQ(Ladder(), kTwoRungsRows);

    // The contact copied onto the line after X001, then cut from there.
    Cursor(0, 0);
    Press(view, QKeyCombination(Qt::CTRL, Qt::Key_C));
    // The plain line cell right of X001. The paste puts X000 in its place and moves nothing else.
    Cursor(1, 1);
    Press(view, QKeyCombination(Qt::CTRL, Qt::Key_V));
    EXPECT_EQ(Ladder()[1], "0 3:X001 3:X000 1 1 1 1 1 1 1 11:Y001");
    Cursor(1, 1);
    Press(view, QKeyCombination(Qt::CTRL, Qt::Key_X));
    // Cutting leaves an empty cell, 0, and not the line, 1, that was there before the paste.
    EXPECT_EQ(Ladder()[1], "0 3:X001 0 1 1 1 1 1 1 1 11:Y001");
    // Two steps back, one for the cut and one for the paste. Copying adds no step to the undo
    // list.
    Press(view, QKeyCombination(Qt::CTRL, Qt::Key_Z));
    Press(view, QKeyCombination(Qt::CTRL, Qt::Key_Z));
    EXPECT_EQ(Ladder(), kTwoRungsRows);

    Press(view, QKeyCombination(Qt::CTRL, Qt::Key_A));
    EXPECT_TRUE(view->m_bHasSelection);
    // Three rungs of 11 cells each make 33; the empty rung at the end is left out.
    EXPECT_EQ(view->Selection().size(), 33u) << "the cells of every rung but the last";
    EXPECT_EQ(Ladder(), kTwoRungsRows);
}

TEST_F(EditorKeysWindowTest, TheKeysThatOpenADialogOpenItOnTheCursorCell)
{
    OpenLadder(kTwoRungs);
    // The answers are queued before any key is pressed, because each dialog holds up its key press
    // until it is closed. They are given in the order of the keys: X002, X003, then the find
    // dialog.
    ModalAnswers modals;
    QString listFindText;
    // F10: a closed contact on the line after X000; Shift+F10 one in
    // parallel below X001; Ctrl+F the list find on the element there.
    for (const char* statement : {"X002", "X003"}) {
        // The statement is captured by value: the loop is over by the time the dialog opens.
        modals.Expect([statement](QWidget* modal) {
            auto* dialog = qobject_cast<CLadderInputDlg*>(modal);
            ASSERT_NE(dialog, nullptr);
            // Both keys preset the closed contact, entry 2 of the prefix list.
            EXPECT_EQ(dialog->PrefixCombo()->currentIndex(), 2);
            dialog->StatementCombo()->setEditText(QString::fromLatin1(statement));
            dialog->accept();
        });
    }
    modals.Expect([&](QWidget* modal) {
        auto* dialog = qobject_cast<CListFindDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        // The text is read before the dialog is rejected; cancelling keeps the search itself from
        // running.
        listFindText = QString::fromStdString(dialog->m_strFind);
        dialog->reject();
    });
    Cursor(0, 1);
    Press(view, QKeyCombination(Qt::Key_F10));
    // The closed contact replaces one cell of line, so the rung keeps its width.
    EXPECT_EQ(Ladder()[0], "0 3:X000 4:X002 1 1 1 1 1 1 1 11:Y000");
    Cursor(1, 0);
    Press(view, QKeyCombination(Qt::SHIFT, Qt::Key_F10));
    // X003 takes the cell of X001 in the second rung, and the rung above gains a bar after X000
    // where the two are joined.
    EXPECT_EQ(Ladder(), (Rows{"0 3:X000| 4:X002 1 1 1 1 1 1 1 11:Y000", "0 4:X003 1 1 1 1 1 1 1 1 11:Y001",
                              kTwoRungsRows[2], kTwoRungsRows[3]}));
    Cursor(0, 1);
    Press(view, QKeyCombination(Qt::CTRL, Qt::Key_F));
    // Confirms that the queued dialogs really came up; a key that opened nothing would otherwise
    // show only in the rungs.
    EXPECT_TRUE(modals.Done());
    EXPECT_EQ(listFindText, QStringLiteral("X002"));
    EXPECT_EQ(view->m_nTool, 0) << "the keys choose their tool for one placement";
}

TEST_F(EditorKeysWindowTest, TheMenusShowTheKeysOfTheEditorInFront)
{
    OpenLadder(kTwoRungs);
    // The menu text expected for one command with the ladder in front and with the instruction
    // list in front. The key follows the tab.
    struct Entry {
        int command;
        QString ladder;
        QString il;
    };
    // Deleting a row and inserting or deleting a column have a key only in the ladder, so their
    // second text ends without one.
    const Entry entries[] = {
        {57643, "撤销(&Z)\tCtrl+Z", "撤销(&Z)\tCtrl+Z"},
        {32796, "恢复(&Q)\tCtrl+Y", "恢复(&Q)\tCtrl+Y"},
        {57635, "剪切(&T)\tCtrl+X", "剪切(&T)\tCtrl+X"},
        {32797, "插入行(&I)\tCtrl+Ins", "插入行(&I)\tCtrl+Ins"},
        {32769, "删除行(&D)\tCtrl+Alt+Del", "删除行(&D)"},
        {32829, "插入列(&J)\tShift+Ins", "插入列(&J)"},
        {32830, "删除列(&E)\tShift+Del", "删除列(&E)"},
        {32879, "全选(&A)\tCtrl+A", "全选(&A)\tCtrl+A"},
        {32989, "列表查找...(&H)\tCtrl+F", "列表查找...(&H)\tCtrl+F"},
        {32744, "编译(&P)\tF4", "编译(&P)\tF4"},
    };
    for (const Entry& entry : entries) {
        QAction* action = MenuEntry(frame->menuBar(), entry.command);
        ASSERT_NE(action, nullptr) << entry.command;
        EXPECT_EQ(action->text(), entry.ladder) << entry.command;
    }
    // Check boxes only where a command has a check state.
    for (int command : {57643, 57635, 32769, 32797})
        EXPECT_FALSE(frame->GetAction(command)->isCheckable()) << command;
    // The counterpart of the commands above: these can be switched on and off, so they need the
    // check state.
    for (int command : {32841, 32874, 32746, 32845})
        EXPECT_TRUE(frame->GetAction(command)->isCheckable()) << command;
    // The ladder toolbar: the cursor tool first, the comment tools last.
    QList<int> buttons;
    // Separators carry no command number and would spoil the first and last positions checked
    // below.
    for (QAction* action : frame->GetLadderToolBar()->actions())
        if (!action->isSeparator())
            buttons << action->data().toInt();
    EXPECT_EQ(buttons.first(), 32874);
    EXPECT_EQ(buttons.mid(buttons.size() - 3), (QList<int>{32746, 32748, 32747}));

    // Saving an image does not create folders, so the folder has to exist first.
    QDir().mkpath(QStringLiteral("/tmp/vantor-shots"));
    frame->resize(1280, 800);
    QApplication::processEvents();
    frame->grab().save(QStringLiteral("/tmp/vantor-shots/ladder-window-toolbar.png"));
    QMenu* edit = nullptr;
    for (QAction* top : frame->menuBar()->actions())
        if (top->text() == QStringLiteral("编辑(&E)"))
            edit = top->menu();
    ASSERT_NE(edit, nullptr);
    // Brings the commands' states up to date, so the picture shows the entries as they are for
    // this editor.
    frame->UpdateCommandUi();
    // popup() returns at once, unlike exec(), so the test can take the picture while the menu is
    // open. The short wait lets it be painted.
    edit->popup(QPoint(0, 0));
    QTest::qWait(50);
    edit->grab().save(QStringLiteral("/tmp/vantor-shots/ladder-edit-menu.png"));
    edit->hide();

    // The instruction list in front: its own keys on the same entries.
    AppendProgram("list", 2);
    // The new program has to bring its own editor to the front, or the texts below would be
    // compared with the wrong editor.
    ASSERT_EQ(frame->m_nEditorKind, kEditorIl);
    for (const Entry& entry : entries)
        EXPECT_EQ(MenuEntry(frame->menuBar(), entry.command)->text(), entry.il) << entry.command;
    EXPECT_FALSE(frame->GetAction(57643)->isCheckable());
    edit->popup(QPoint(0, 0));
    QTest::qWait(50);
    edit->grab().save(QStringLiteral("/tmp/vantor-shots/il-edit-menu.png"));
    edit->hide();
}

// A key as the keyboard sends it: to whatever has the focus.
void Type(QKeyCombination key)
{
    // Unlike Press, this never puts the focus back: if a command left it elsewhere, the key goes
    // there and the test notices.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    QApplication::processEvents();
}

TEST_F(EditorKeysWindowTest, TheKeysAfterACompileOrASaveGoOnToTheEditor)
{
    OpenLadder(kTwoRungs);
    Cursor(0, 0);
    // F4 compiles. The focus has to be on the ladder again afterwards, so that Down moves the
    // cursor from row 0 to row 1.
    Type(QKeyCombination(Qt::Key_F4));
    EXPECT_EQ(QApplication::focusWidget(), view);
    Type(QKeyCombination(Qt::Key_Down));
    EXPECT_EQ(unit->m_nCursorRow, 1);

    // Saved under a name first, so that Ctrl+S works on a document that already has its file.
    SaveAs(PathOf("keys.rnx"));
    Activate(view);
    Type(QKeyCombination(Qt::CTRL, Qt::Key_S));
    EXPECT_EQ(QApplication::focusWidget(), view);
    Type(QKeyCombination(Qt::Key_Down));
    // The saves left the cursor in row 1, so one more Down reaches row 2.
    EXPECT_EQ(unit->m_nCursorRow, 2);
    EXPECT_TRUE(script.messages.empty()) << script.messages.front();
}

TEST_F(EditorKeysWindowTest, TheInstructionListTakesItsKeysWithItsOwnRules)
{
    NewProject(0);
    CBooleanView* il = CBooleanFrame::ViewOf(*frame);
    ASSERT_NE(il, nullptr);
    const CBooleanProgram* program = frame->m_pDoc->GetCurrentIlProgram();
    ASSERT_NE(program, nullptr);
    // A copy of the lines, not a reference: the program changes below and has to return to exactly
    // this.
    const IlLines before = program->m_lines;
    Activate(il);
    // The row is chosen before the key, so the NOP lands in front of the first line.
    il->SelectEditedRow(0, 0);
    Press(il, QKeyCombination(Qt::CTRL, Qt::Key_Insert));
    ASSERT_EQ(program->m_lines.size(), before.size() + 1);
    EXPECT_EQ(program->m_lines.front().text, "NOP");
    // While monitoring the keys edit nothing, though the menu's undo may.
    frame->SetMonitoring(true);
    // The enabled state is refreshed only on this call, so it has to follow the switch to
    // monitoring.
    frame->UpdateCommandUi();
    EXPECT_TRUE(frame->GetAction(57643)->isEnabled());
    Press(il, QKeyCombination(Qt::CTRL, Qt::Key_Z));
    // Still one line more than at the start: the key was ignored. The same key undoes the
    // insertion once monitoring is off.
    EXPECT_EQ(program->m_lines.size(), before.size() + 1);
    frame->SetMonitoring(false);
    Press(il, QKeyCombination(Qt::CTRL, Qt::Key_Z));
    EXPECT_EQ(program->m_lines, before);
    Press(il, QKeyCombination(Qt::CTRL, Qt::Key_Y));
    EXPECT_EQ(program->m_lines.size(), before.size() + 1);
}

TEST_F(EditorKeysWindowTest, TheListingsPrintCheckAndHelpAreOnTheMenus)
{
    NewProject(0);
    frame->UpdateCommandUi();
    QDir().mkpath(QStringLiteral("/tmp/vantor-shots"));
    // Takes pictures of the file, compile and help menus, found by their titles.
    for (QAction* top : frame->menuBar()->actions()) {
        const QString title = top->text();
        if (title != QStringLiteral("文件(&F)") && title != QStringLiteral("编译(&C)") &&
            title != QStringLiteral("帮助(&H)"))
            continue;
        top->menu()->popup(QPoint(0, 0));
        QTest::qWait(50);
        // Two characters of the title name the file, which leaves out the bracketed access key.
        top->menu()->grab().save(QStringLiteral("/tmp/vantor-shots/il-menu-%1.png").arg(title.left(2)));
        top->menu()->hide();
    }
    // Print asks first; answered No, nothing is printed.
    script.answers.push_back(PromptAnswer::No);
    ASSERT_NE(MenuEntry(frame->menuBar(), 32798), nullptr);
    MenuEntry(frame->menuBar(), 32798)->trigger();
    // Exactly one question, asking whether to print the instruction list. Later checks expect this
    // count to stay at 1.
    EXPECT_EQ(script.questions, std::vector<std::string>{"是否打印指令表程序?"});
    // Preview, without a question.
    int previews = 0;
    // The preview runs until it is closed, so the hook closes it and counts that it appeared.
    SetPreviewHook([&previews](QPrintPreviewDialog& dialog) {
        ++previews;
        dialog.close();
    });
    ASSERT_NE(MenuEntry(frame->menuBar(), 32799), nullptr);
    MenuEntry(frame->menuBar(), 32799)->trigger();
    // Removed again because the hook refers to a local counter, which is gone once this test ends.
    SetPreviewHook(nullptr);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(script.questions.size(), 1u);
    // Direct print: no question, straight to the printer (its dialog, as
    // none was chosen yet, cancelled here).
    int printerDialogs = 0;
    // Forgets a printer chosen earlier; with one remembered, the dialog would not be asked for and
    // the count would stay 0.
    ResetAppPrinter();
    // Returning false stands for a cancelled dialog, so nothing goes to a printer.
    SetPrinterDialogHook([&printerDialogs](QPrinter&, QWidget*) {
        ++printerDialogs;
        return false;
    });
    ASSERT_NE(MenuEntry(frame->menuBar(), 58116), nullptr);
    MenuEntry(frame->menuBar(), 58116)->trigger();
    // Hook and printer are both put back, so that later tests start without this one's choices.
    SetPrinterDialogHook(nullptr);
    ResetAppPrinter();
    EXPECT_EQ(printerDialogs, 1);
    EXPECT_EQ(script.questions.size(), 1u);
    // The check of the listing on screen, and the instruction help.
    ASSERT_NE(MenuEntry(frame->menuBar(), 32749), nullptr);
    MenuEntry(frame->menuBar(), 32749)->trigger();
    // The check reports that no errors were found, and this is the only message in the whole test.
    EXPECT_EQ(script.messages, std::vector<std::string>{"未发现错误!"});
    ASSERT_NE(MenuEntry(frame->menuBar(), 32745), nullptr);
    MenuEntry(frame->menuBar(), 32745)->trigger();
    // The help stays open after its command has returned, so it is looked for among the visible
    // top-level windows.
    CInstrHelpSheet* sheet = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<CInstrHelpSheet*>(top); found != nullptr && found->isVisible())
            sheet = found;
    ASSERT_NE(sheet, nullptr);
    // Closed here, or the window would stay on screen after the test.
    sheet->close();
}

} // namespace
