// Editing in the FBD window of the running frame: blocks placed from the
// tree's palette by clicks, operands typed into the in-place editor, the
// property and element dialogs of a double click, network comments and the
// comment display through the menus. The pictures are to be looked at.

#include "FrameFixture.h"
#include "ModalAnswers.h"
#include "WindowShots.h"

#include "app/ui/CJTreeCtrl.h"
#include "fbd/FbdProgram.h"
#include "fbd/FbdPropertyModels.h"
#include "tests/fbd/FbdTestKit.h"
#include "fbd/blocks/FBDBlock.h"
#include "fbd/ui/FbdFrame.h"
#include "fbd/ui/FbdPropertyDlgs.h"
#include "fbd/ui/FbdView.h"
#include "fbd/ui/OperandEdit.h"
#include "ladder/ui/LadderCommentDlg.h"

#include <QApplication>
#include <QCursor>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

// Drives the FBD editor of a live frame with simulated mouse and key events, then checks the
// program model behind it. A test calls Open first, and then fills the program either through
// AddBox or by clicking with a palette tool. Positions are read from the blocks in drawing
// coordinates and turned into viewport points before a click is sent. Dialogs run inside the event
// that opens them, so their answers are queued in modal or on a timer before that event. The
// model, the view and the frame's flags are shared, so the order of steps within a test matters.
class FbdEditWindowTest : public FrameTest {
protected:
    CFBDProgram& Unit() { return *frame->m_pDoc->GetCurrentFbdProgram(); }
    CFBDView* View() { return CFBDFrame::ViewOf(*frame); }

    // The window has to be active before a test goes on, because later checks read keyboard focus
    // and send keys to the focused editor. The view is attached again once the frame has its final
    // size.
    void Open()
    {
        NewProject(2);
        frame->resize(1000, 700);
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        View()->AttachProgram();
        QApplication::processEvents();
    }

    // Puts the block into a network of its own, so the boxes of successive calls are Block(0, 0),
    // Block(1, 0) and so on. The model is changed directly, past the editor's commands, so the
    // view has to be attached again. repaint() draws at once, so the box has been painted before a
    // test asks for its position.
    void AddBox(const std::string& statement)
    {
        Unit().m_networks.emplace_back().AddBlock(CreateBlockForStatement(statement));
        View()->AttachProgram();
        View()->viewport()->repaint();
    }

    // Bad indices throw through at() instead of reading past the end. The reference is to the
    // block itself, not to the slot that points at it, so tests can keep it while further networks
    // or blocks are added.
    CFBDBlock& Block(std::size_t network, std::size_t block)
    {
        return *Unit().m_networks.at(network).m_blocks.at(block);
    }

    // Subtracts the scroll offset: a drawing x of 300 with the view scrolled by 120 is clicked at
    // 180. The result goes stale as soon as the view scrolls, so compute it right before the
    // click.
    QPoint ClientPoint(DrawPoint p) { return {p.x - View()->ScrollX(), p.y - View()->ScrollY()}; }
    // The result is still in drawing coordinates and has to go through ClientPoint before it is
    // clicked.
    static DrawPoint Centre(const CFBDBlock& block)
    {
        return {(block.m_rcBox.left + block.m_rcBox.right) / 2, (block.m_rcBox.top + block.m_rcBox.bottom) / 2};
    }

    // A point on the label of an operand position.
    DrawPoint LabelPoint(const CFBDBlock& block, int32_t position)
    {
        // The scope lives until the function returns, so the label is looked up within this view's
        // block context.
        CFbdBlockContextScope scope(*View());
        const std::optional<DrawPoint> point = OperandLabelPoint(block, position);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value. A missing label marks the test as failed and the click then goes to the
        // default point.
        EXPECT_TRUE(point.has_value()) << "no label of position " << position;
        return point.value_or(DrawPoint{});
    }

    // Opens the editor as a user does, by one click on the label. The result is null when no
    // editor came up, so callers check it first, and the pointer must not be used once the editor
    // has closed.
    COperandEdit* OpenEditor(const CFBDBlock& block, int32_t position)
    {
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, ClientPoint(LabelPoint(block, position)));
        QApplication::processEvents();
        return View()->OperandEditWindow();
    }

    // Fails when the picture cannot be written; its content is not compared with anything.
    void Save(QWidget& widget, const std::string& name)
    {
        ASSERT_TRUE(widget.grab().save(QString::fromStdString(ShotPath(name))));
    }

    // An answer is registered before the action that opens its dialog, because that action may not
    // return until the dialog is closed. Done() is checked afterwards, so a dialog that never
    // appeared fails the test.
    ModalAnswers modal;
};

TEST_F(FbdEditWindowTest, PaletteItemsChosenInTheTreePlaceTheirBlocksByClicks)
{
    Open();
    // Selecting the item and calling OnTreeSelect are two steps; the second arms the tool, whose
    // mode is the item's own number.
    SelectItem(6303);
    frame->OnTreeSelect();
    EXPECT_EQ(View()->m_nToolMode, 6303);
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, QPoint(200, 60));
    ASSERT_EQ(Unit().m_networks.size(), 1u);
    EXPECT_EQ(Block(0, 0).m_strName, "MOV");
    // A CALL hangs on the MOV's output pin, a second MOV goes below.
    SelectItem(6202);
    frame->OnTreeSelect();
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, ClientPoint(Block(0, 0).GetOutputPinPos()));
    EXPECT_EQ(Unit().m_networks.size(), 1u);
    // The link is kept by the block that is fed: the CALL points back to the MOV.
    EXPECT_EQ(Block(0, 1).m_pInput, &Block(0, 0));
    SelectItem(6303);
    frame->OnTreeSelect();
    // Far enough below the first network to meet no pin, so this block starts a second network.
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, QPoint(200, 600));
    EXPECT_EQ(Unit().m_networks.size(), 2u);
    // A right click ends the tool; a category item chooses none.
    QTest::mouseClick(View()->viewport(), Qt::RightButton, {}, QPoint(500, 500));
    EXPECT_EQ(View()->m_nToolMode, kFbdToolSelect);
    EXPECT_EQ(frame->m_bModified, 1);
    // A disabled QAction does not answer its shortcut, so the command states are brought up to
    // date before Ctrl+Z is pressed.
    frame->UpdateCommandUi();
    QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
    // Undo takes back the second MOV alone, from two networks to one; the first MOV and its CALL
    // stay.
    EXPECT_EQ(Unit().m_networks.size(), 1u) << "each placement is one step";
}

// A palette block clicked onto a pin of a block hangs on that pin: the
// wire is made and the network stays one, for every pin the new block's
// own pins fit.
TEST_F(FbdEditWindowTest, APaletteBlockClickedOnAPinHangsOnIt)
{
    Open();
    // The pin is chosen by word: "output" and "input" are compared by name, and any other text
    // means the second input.
    struct Case {
        int existing;  // palette code of the block already there
        int placed;
        const char* pin;
    };
    const Case cases[] = {
        {6101, 6102, "output"},  // a Y box on an X box's output
        {6102, 6101, "input"},   // an X box on a Y box's input
        {6101, 6114, "output"},  // SET on an X box's output
        {6107, 7702, "input"},   // LD> on an AND's first input
        {6107, 6101, "second"},  // an X box on an AND's second input
    };
    // On the pin's end and halfway along its drawn stub.
    for (const int32_t inward : {0, 7})
    for (const Case& c : cases) {
        // Starts each round from an empty program, so the block already there is Block(0, 0) and
        // the one clicked onto it is Block(0, 1).
        Unit().ClearNetworks();
        View()->AttachProgram();
        View()->SetTool(c.existing);
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, QPoint(200, 60));
        ASSERT_EQ(Unit().m_networks.size(), 1u) << c.placed;
        CFBDBlock& existing = Block(0, 0);
        const std::string pin = c.pin;
        DrawPoint at = pin == "output"  ? existing.GetOutputPinPos()
                       : pin == "input" ? existing.GetInputPinPos()
                                        : existing.GetSecondInputPinPos();
        // Inward means towards the box: left from an output pin, right from an input pin. With
        // inward 7 an output pin at x 300 is clicked at 293 and an input pin at x 100 at 107; with
        // 0 the click is on the pin's end.
        at.x += pin == "output" ? -inward : inward;
        View()->SetTool(c.placed);
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, ClientPoint(at));
        ASSERT_EQ(Unit().m_networks.size(), 1u) << c.placed << " on the " << pin << " pin";
        ASSERT_EQ(Unit().m_networks[0].m_blocks.size(), 2u) << c.placed;
        CFBDBlock& placed = Block(0, 1);
        // Finds the link on whichever block is fed. For an output pin the placed block must point
        // to the existing one; for an input pin the existing block must point to the placed one,
        // through m_pInput or m_pInput2.
        const CFBDBlock* fed = pin == "output" ? placed.m_pInput : pin == "input" ? existing.m_pInput : existing.m_pInput2;
        EXPECT_EQ(fed, pin == "output" ? &existing : &placed) << c.placed << " on the " << pin << " pin";
        EXPECT_EQ(Unit().m_networks[0].m_wires.size(), 1u) << c.placed;
    }
    QTest::mouseClick(View()->viewport(), Qt::RightButton, {}, QPoint(500, 500));
    frame->m_bModified = 0;
}

// A wire dragged with the button held, from halfway along an output pin
// to halfway along an input pin of another network, is made as by two
// clicks: one network.
TEST_F(FbdEditWindowTest, AWireDraggedFromPinToPinIsMade)
{
    Open();
    QWidget* viewport = View()->viewport();
    View()->SetTool(6101);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(200, 60));
    View()->SetTool(6102);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(200, 600));
    QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(500, 500));
    ASSERT_EQ(Unit().m_networks.size(), 2u);
    // Both references are taken while there are two networks. After the wire is made Block(1, 0)
    // no longer exists, but y still names the same block, moved into the first network.
    CFBDBlock& x = Block(0, 0);
    CFBDBlock& y = Block(1, 0);
    const QPoint from = ClientPoint({x.GetOutputPinPos().x - 7, x.GetOutputPinPos().y});
    const QPoint to = ClientPoint({y.GetInputPinPos().x + 7, y.GetInputPinPos().y});
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    // A move to the midpoint comes before the one to the target, so the view sees a drag under way
    // and not just a press and a release at different places.
    QTest::mouseMove(viewport, (from + to) / 2);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    ASSERT_EQ(Unit().m_networks.size(), 1u);
    EXPECT_EQ(y.m_pInput, &x);
    EXPECT_EQ(Unit().m_networks[0].m_wires.size(), 1u);
    EXPECT_EQ(View()->m_nToolMode, kFbdToolSelect);
    frame->m_bModified = 0;
}

// While a simulation runs: Ctrl+F opens no list find, a Ctrl+click keeps
// no earlier selection, Left and Right do not scroll.
TEST_F(FbdEditWindowTest, WhileSimulatingCtrlFCtrlClickAndTheSideArrowsDoNothingElse)
{
    Open();
    for (const char* statement : {"MOV D0 D1", "MOV D2 D3", "ZCP D0 D1 D2 M0"})
        AddBox(statement);
    // A window narrower than the drawing.
    CEditorFrame* window = frame->GetEditorFrame(kEditorFbd);
    window->showNormal();
    // Half the drawing's width gives the horizontal bar a range to scroll in; without one, the
    // arrow check further down would pass whatever the keys did. showNormal comes first because a
    // maximised window does not take a size of its own.
    window->resize(View()->TotalSize().cx / 2, 400);
    QApplication::processEvents();
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, ClientPoint(Centre(Block(0, 0))));
    ASSERT_EQ(Block(0, 0).m_bSelected, 1);
    // Just the flag is set, with no simulation started. It is set after the first block was
    // selected in the ordinary way, so the Ctrl+click has a selection to drop.
    frame->m_bSimulating = 1;
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, Qt::ControlModifier, ClientPoint(Centre(Block(1, 0))));
    EXPECT_EQ(Block(0, 0).m_bSelected, 0);
    EXPECT_EQ(Block(1, 0).m_bSelected, 1);

    bool opened = false;
    // A modal dialog would hold up keyClick until it is closed, so this timer closes it from
    // inside the dialog's own event loop and records that there was one.
    QTimer::singleShot(100, [&opened] {
        if (QWidget* window = QApplication::activeModalWidget()) {
            opened = true;
            window->close();
        }
    });
    QTest::keyClick(View(), Qt::Key_F, Qt::ControlModifier);
    // Waits past the timer's 100 ms, so the answer is settled before it is read and the timer no
    // longer refers to the local flag.
    QTest::qWait(150);
    EXPECT_FALSE(opened);

    QScrollBar* bar = View()->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << View()->TotalSize().cx;
    // From the middle a step to either side would show; at an end, one of the keys could not move
    // the bar even if it scrolled.
    bar->setValue(bar->maximum() / 2);
    const int before = bar->value();
    QTest::keyClick(View(), Qt::Key_Left);
    // Two presses of Right against one of Left: if the keys scrolled, one step would remain and
    // not cancel out.
    QTest::keyClick(View(), Qt::Key_Right);
    QTest::keyClick(View(), Qt::Key_Right);
    EXPECT_EQ(bar->value(), before);
    frame->m_bSimulating = 0;
}

// The left button's drag keeps the pointer in the view: moved out past its
// edge, the pointer is put back at the edge.
TEST_F(FbdEditWindowTest, ADragThatLeavesTheViewKeepsThePointerInside)
{
    Open();
    AddBox("MOV D0 D1");
    QWidget* viewport = View()->viewport();
    // In global coordinates, since QCursor::pos reports the pointer that way.
    const QRect area(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
    // Where the pointer stands unless the view puts it back.
    QCursor::setPos(viewport->screen(), area.bottomRight() + QPoint(80, 80));
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(20, 300));
    QTest::mouseMove(viewport, QPoint(viewport->width() + 80, viewport->height() + 80));
    // Read while the button is still down, because the pointer is held in the view for the length
    // of the drag.
    const QPoint pointer = QCursor::pos(viewport->screen());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(20, 300));
    EXPECT_TRUE(area.contains(pointer)) << pointer.x() << "," << pointer.y();
}

TEST_F(FbdEditWindowTest, OperandsAreTypedIntoTheEditorOverTheirLabel)
{
    Open();
    AddBox("MOV D0 D1");
    CFBDBlock& mov = Block(0, 0);
    // Position 100 is the MOV's second operand, D1; position 0 is the first, D0.
    COperandEdit* editor = OpenEditor(mov, 100);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(editor->selectedText(), QStringLiteral("D1"));
    // The editor opens with its whole text selected, so the typed characters replace D1 and are
    // not added to it.
    QTest::keyClicks(editor, "d0100");
    EXPECT_EQ(editor->text(), QStringLiteral("D0100")) << "upper case while typed";
    Save(*View()->viewport(), "fbd-operand-editor.png");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(View()->OperandEditWindow(), nullptr);
    // The leading zero goes when the text is applied, not while it is typed: d0100 shows as D0100
    // and is stored as D100.
    EXPECT_EQ(mov.GetOperand(100), "D100");
    EXPECT_EQ(frame->m_bModified, 1);

    // x17 typed into a bit operand is stored in its canonical form.
    AddBox("SFTR X0 M0 K16 K4");
    editor = OpenEditor(Block(1, 0), 0);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "x17");
    QTest::keyClick(editor, Qt::Key_Enter);
    QApplication::processEvents();
    // An X number is filled up to three digits, so x17 becomes X017. The operand flag stays 0 for
    // a text that is valid; the Q5 further down sets it to 1.
    EXPECT_EQ(Block(1, 0).GetOperand(0), "X017");
    EXPECT_EQ(Block(1, 0).GetOperandFlag(0), 0);

    // Fourteen characters at most; typing widens the field.
    editor = OpenEditor(mov, 100);
    ASSERT_NE(editor, nullptr);
    const int width = editor->width();
    QTest::keyClicks(editor, "D1234567890123456");
    // Seventeen characters are typed and the last three are dropped. The field grows with its text
    // but must still end inside the viewport.
    EXPECT_EQ(editor->text().size(), 14);
    EXPECT_GT(editor->width(), width);
    EXPECT_LE(editor->x() + editor->width(), View()->viewport()->width());
    // Esc leaves the block alone.
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(mov.GetOperand(100), "D100");

    // An invalid text is stored as typed and drawn in the unset colour.
    editor = OpenEditor(mov, 0);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "q5");
    // A click elsewhere applies before it is handled.
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, QPoint(700, 500));
    QApplication::processEvents();
    EXPECT_EQ(mov.GetOperand(0), "Q5");
    EXPECT_EQ(mov.GetOperandFlag(0), 1);
    View()->viewport()->repaint();
    const QImage shot = View()->viewport()->grab().toImage();
    int red = 0;
    // Counts strongly red pixels: red above 200 with green below 90 leaves out both the white
    // background and black lines. More than five are asked for, so a stray pixel does not pass as
    // a drawn operand.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            red += qRed(shot.pixel(x, y)) > 200 && qGreen(shot.pixel(x, y)) < 90 ? 1 : 0;
    EXPECT_GT(red, 5);
}

TEST_F(FbdEditWindowTest, TheEditorKeepsCtrlKeysAndDiscardsWhenTheFocusLeaves)
{
    Open();
    AddBox("MOV D0 D1");
    CFBDBlock& mov = Block(0, 0);
    QApplication::clipboard()->setText(QStringLiteral("D77"));
    COperandEdit* editor = OpenEditor(mov, 0);
    ASSERT_NE(editor, nullptr);
    frame->UpdateCommandUi();
    QApplication::clipboard()->setText(QStringLiteral("D1234567890123456789"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    // The clipboard holds twenty characters, of which the first fourteen are kept.
    EXPECT_EQ(editor->text().size(), 14) << "a longer paste is cut to the field";
    editor->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("D77"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), QStringLiteral("D77")) << "pasted into the editor";
    EXPECT_EQ(Unit().m_networks.size(), 1u) << "no network pasted";
    // Tab must not move the focus on, since losing the focus would close the editor and drop its
    // text.
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_TRUE(editor->hasFocus());
    editor->setCursorPosition(0);
    QTest::keyClick(editor, Qt::Key_Delete);
    // With the cursor at the start, Delete takes the D of D77. Had the key reached the view
    // instead, it could have removed the block, which the next check rules out.
    EXPECT_EQ(editor->text(), QStringLiteral("77"));
    EXPECT_EQ(Unit().m_networks.at(0).m_blocks.size(), 1u) << "Delete stays in the editor";
    // The focus moving to the tree throws the text away.
    frame->GetProjectTreeCtrl()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(View()->OperandEditWindow(), nullptr);
    EXPECT_EQ(mov.GetOperand(0), "D0");
    // Nothing was applied, so the program still counts as unmodified. AddBox changes the model
    // without raising this flag, which is why it can be checked here.
    EXPECT_EQ(frame->m_bModified, 0);
    // An editor still open when the window closes goes with it.
    ASSERT_NE(OpenEditor(mov, 0), nullptr);
    frame->GetEditorFrame(kEditorFbd)->close();
    QApplication::processEvents();
    EXPECT_EQ(mov.GetOperand(0), "D0");
}

TEST_F(FbdEditWindowTest, ADoubleClickOpensTheInstructionDialogAndItsFormsAreWrittenBack)
{
    Open();
    // A MOV fed by an ADD: its comment can be given.
    AddBox("ADD D0 K1 D2");
    CFBDNetwork& network = Unit().m_networks[0];
    // Adds the MOV to the ADD's own network, which AddBox would not do. Block(0, 0) refers to the
    // block and not to its slot, so it holds whichever argument is evaluated first.
    network.Connect(Block(0, 0), network.AddBlock(CreateBlockForStatement("MOV D0 D1")), 0);
    View()->AttachProgram();
    View()->viewport()->repaint();
    CFBDBlock& mov = Block(0, 1);
    modal.Expect([this](QWidget* window) {
        auto* dialog = qobject_cast<CFBDInstrPropDlg*>(window);
        ASSERT_NE(dialog, nullptr);
        auto radios = dialog->findChildren<QRadioButton*>();
        ASSERT_EQ(radios.size(), 2);
        // The second radio button is the double-word form, which turns MOV into DMOV when the
        // dialog is accepted.
        radios[1]->click();
        QTest::keyClicks(dialog->CommentField(), "abcdefghijklmnopqr");
        // The field breaks the line after sixteen characters. The break is for display and is not
        // part of the stored comment, as the check after the dialog shows.
        EXPECT_EQ(dialog->CommentField()->toPlainText(), QStringLiteral("abcdefghijklmnop\nqr"));
        // Past 64 bytes every keystroke is refused.
        QTest::keyClicks(dialog->CommentField(), QString(60, QLatin1Char('z')));
        // Eighteen characters were there already, so 46 of the 60 z's fit and 14 are refused. Line
        // breaks are taken out before counting.
        EXPECT_EQ(dialog->CommentField()->toPlainText().remove(QLatin1Char('\n')).size(), 64);
        Save(*dialog, "fbd-instruction-dialog.png");
        dialog->accept();
    });
    QTest::mouseDClick(View()->viewport(), Qt::LeftButton, {}, ClientPoint(Centre(mov)));
    QApplication::processEvents();
    EXPECT_TRUE(modal.Done());
    EXPECT_EQ(mov.m_strName, "DMOV");
    EXPECT_EQ(mov.GetComment(), "abcdefghijklmnopqr" + std::string(46, 'z'));
}

TEST_F(FbdEditWindowTest, TheCounterDialogChecksEachKeystrokeAndRefusesARangeItDoesNotOffer)
{
    Open();
    // Set before the dialog opens, because the range of counter numbers it accepts depends on the
    // model.
    frame->m_bJQXModel = 1;
    SelectItem(6106);
    frame->OnTreeSelect();
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, QPoint(200, 60));
    // Ends the placing tool, so that the double click below meets the counter in select mode.
    QTest::mouseClick(View()->viewport(), Qt::RightButton, {}, QPoint(600, 500));
    View()->viewport()->repaint();
    CFBDBlock& counter = Block(0, 0);
    ASSERT_EQ(counter.m_strName, "C0");
    modal.Expect([this](QWidget* window) {
        auto* dialog = qobject_cast<CFBDElementNumberDlg*>(window);
        ASSERT_NE(dialog, nullptr);
        QLineEdit* number = dialog->NumberBox()->lineEdit();
        EXPECT_EQ(number->text(), QStringLiteral("C0"));
        number->selectAll();
        QTest::keyClicks(number, "C1x5");
        EXPECT_EQ(number->text(), QStringLiteral("C15")) << "the x is refused";
        // Makes C150, which passes the check on keystrokes; the range is checked when the dialog
        // is accepted.
        QTest::keyClicks(number, "0");
        Save(*dialog, "fbd-counter-dialog.png");
        // C150 is not on the JQX line: the message, the dialog stays.
        dialog->accept();
        EXPECT_TRUE(dialog->isVisible());
        number->setText(QStringLiteral("C220"));
        dialog->accept();
    });
    QTest::mouseDClick(View()->viewport(), Qt::LeftButton, {}, ClientPoint(Centre(counter)));
    QApplication::processEvents();
    EXPECT_TRUE(modal.Done());
    EXPECT_EQ(script.messages, (std::vector<std::string>{"元件编号不在规定范围内！请重新输入。"}));
    EXPECT_EQ(counter.m_strName, "C220");
    // The usage count follows the rename: C220 gains one use and C0, which the counter had when
    // placed, goes back to none.
    EXPECT_EQ(Unit().GetElementUsage(kUsageC, 220), 1);
    EXPECT_EQ(Unit().GetElementUsage(kUsageC, 0), 0);
}

TEST_F(FbdEditWindowTest, NetworkCommentsComeFromTheEditMenuAndShowCommentsSwitchesThem)
{
    Open();
    AddBox("MOV D0 D1");
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, ClientPoint(Centre(Block(0, 0))));
    // The comment command depends on the selection, so the states are refreshed after the click
    // that selects the block.
    frame->UpdateCommandUi();
    EXPECT_FALSE(frame->GetAction(32804)->isEnabled()) << "no batch comments in the FBD";
    QAction* comment = frame->GetAction(32805);
    ASSERT_NE(comment, nullptr);
    ASSERT_TRUE(comment->isEnabled());
    modal.Expect([this](QWidget* window) {
        auto* dialog = qobject_cast<CLadderCommentDlg*>(window);
        ASSERT_NE(dialog, nullptr);
        // Over the 99 bytes the record holds: the message, the dialog stays.
        dialog->SetText(QString(120, QLatin1Char('x')));
        // Announced before accept(), because the message box opens inside that call.
        modal.ExpectMessage();
        dialog->accept();
        QApplication::processEvents();
        dialog->SetText(QStringLiteral("进料泵启动"));
        Save(*dialog, "fbd-network-comment-dialog.png");
        dialog->accept();
    });
    comment->trigger();
    EXPECT_TRUE(WaitFor([this] { return modal.Done(); }));
    ASSERT_EQ(Unit().m_networks[0].m_comments.size(), 1u);
    // The comment is stored in GBK, where each of these characters takes two bytes, and is
    // converted to UTF-8 for the comparison.
    EXPECT_EQ(platform::GbkToUtf8(Unit().m_networks[0].m_comments[0].GetText()), "进料泵启动");
    EXPECT_EQ(modal.messages.size(), 1u);

    // Show comments through the View menu: ticked while shown.
    QAction* show = frame->GetAction(32845);
    ASSERT_NE(show, nullptr);
    frame->UpdateCommandUi();
    // The starting state is not assumed; the test checks that the tick changes and that the
    // program's flag agrees with it.
    const bool before = show->isChecked();
    show->trigger();
    frame->UpdateCommandUi();
    EXPECT_NE(show->isChecked(), before);
    EXPECT_EQ(Unit().m_bShowComments, show->isChecked() ? 1 : 0);
    // Switches the comments back on if the toggle hid them, so that the picture below shows the
    // comment.
    if (!show->isChecked()) {
        show->trigger();
        frame->UpdateCommandUi();
    }
    View()->viewport()->repaint();
    Save(*View()->viewport(), "fbd-network-comment.png");
}

TEST_F(FbdEditWindowTest, ARightClickOpensTheContextMenuWhoseNetworkCommentOpensTheDialog)
{
    Open();
    AddBox("MOV D0 D1");
    const QPoint at = ClientPoint(Centre(Block(0, 0)));
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, at);
    std::vector<std::pair<int, bool>> items;
    // The open menu runs its own event loop within the right click, so a timer has to read and
    // operate it. The entries are copied out because they are checked after the menu is gone.
    QTimer::singleShot(100, [this, &items] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* comment = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            // Separators are skipped, so the indices used below count commands alone.
            items.emplace_back(action->data().toInt(), action->isEnabled());
            if (action->data().toInt() == 33004)
                comment = action;
        }
        Save(*menu, "fbd-context-menu.png");
        ASSERT_NE(comment, nullptr);
        // Makes the entry current and presses Return, which triggers it and closes the menu as a
        // user's choice would.
        menu->setActiveAction(comment);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    modal.Expect([](QWidget* window) {
        auto* dialog = qobject_cast<CLadderCommentDlg*>(window);
        ASSERT_NE(dialog, nullptr);
        dialog->SetText(QStringLiteral("出料"));
        dialog->accept();
    });
    QTest::mouseClick(View()->viewport(), Qt::RightButton, {}, at);
    EXPECT_TRUE(WaitFor([this] { return modal.Done(); }));
    ASSERT_EQ(items.size(), 12u);
    EXPECT_EQ(items[0], (std::pair<int, bool>{57643, false}));  // nothing to undo yet
    EXPECT_EQ(items[2], (std::pair<int, bool>{33009, true}));   // the selected block
    // Find and replace as the Edit menu has them.
    frame->UpdateCommandUi();
    // Compared with the Edit menu's own action after a refresh, so the two menus must agree on
    // whether the command is available.
    EXPECT_EQ(items[6], (std::pair<int, bool>{32742, frame->GetAction(32742)->isEnabled()}));
    EXPECT_EQ(items[7], (std::pair<int, bool>{32741, frame->GetAction(32741)->isEnabled()}));
    EXPECT_TRUE(items[6].second);
    ASSERT_EQ(Unit().m_networks[0].m_comments.size(), 1u);
    EXPECT_EQ(platform::GbkToUtf8(Unit().m_networks[0].m_comments[0].GetText()), "出料");
}

TEST_F(FbdEditWindowTest, ARelayFedByAnInputTakesItsNumberModeFormAndCommentFromItsDialog)
{
    Open();
    SelectItem(6101);
    frame->OnTreeSelect();
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, QPoint(200, 60));
    View()->viewport()->repaint();
    SelectItem(6103);
    frame->OnTreeSelect();
    // Clicked on the X box's output pin, so the relay joins that network as its second block.
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, ClientPoint(Block(0, 0).GetOutputPinPos()));
    QTest::mouseClick(View()->viewport(), Qt::RightButton, {}, QPoint(600, 500));
    View()->viewport()->repaint();
    ASSERT_EQ(Unit().m_networks.at(0).m_blocks.size(), 2u);
    CFBDBlock& relay = Block(0, 1);
    ASSERT_EQ(relay.m_strName, "M0");
    modal.Expect([this](QWidget* window) {
        auto* dialog = qobject_cast<CFBDOutputDlg*>(window);
        ASSERT_NE(dialog, nullptr);
        QLineEdit* number = dialog->NumberBox()->lineEdit();
        number->selectAll();
        QTest::keyClicks(number, "M1036");
        EXPECT_EQ(number->text(), QStringLiteral("M1036"));
        auto radios = dialog->findChildren<QRadioButton*>();
        ASSERT_EQ(radios.size(), 6);
        radios[1]->click();  // rising edge
        radios[5]->click();  // negated output
        ASSERT_TRUE(dialog->CommentField()->isEnabled());
        // Typed one character at a time, as an input method hands them over.
        for (const QChar c : QStringLiteral("进料泵运行中请勿操作设备")) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(dialog->CommentField(), &key);
        }
        // The line breaks after eight of these characters, sixteen bytes in GBK, the same width at
        // which sixteen Latin letters break.
        EXPECT_EQ(dialog->CommentField()->toPlainText(), QStringLiteral("进料泵运行中请勿\n操作设备"));
        Save(*dialog, "fbd-relay-dialog.png");
        dialog->accept();
    });
    QTest::mouseDClick(View()->viewport(), Qt::LeftButton, {}, ClientPoint(Centre(relay)));
    QApplication::processEvents();
    EXPECT_TRUE(modal.Done());
    EXPECT_TRUE(script.messages.empty()) << "every M its list offers is taken";
    // The rising edge is kept as a P at the end of the name, while the negated output has a flag
    // of its own.
    EXPECT_EQ(relay.m_strName, "M1036P");
    EXPECT_EQ(relay.m_bInvertedOutput, 1);
    EXPECT_EQ(platform::GbkToUtf8(relay.GetComment()), "进料泵运行中请勿操作设备");
    View()->viewport()->repaint();
    Save(*View()->viewport(), "fbd-relay-placed.png");
}

TEST_F(FbdEditWindowTest, TheInputLabelAndPointerDialogsTakeOnlyTheirNumbers)
{
    Open();
    // Separates the two checks of a number. X18 loses its 8 while typed and X1 is accepted as
    // X001; P063 passes every keystroke but is refused on Return; I0159 loses its 9 and the I015
    // left is refused too.
    struct Case {
        FbdUsageTable letter;
        const char* name;
        const char* typed;     // after the whole text is selected
        const char* shown;     // what the keystroke check leaves
        const char* accepted;  // null: refused with the message
        const char* shot;
    };
    const Case cases[] = {
        {kUsageX, "X000", "X18", "X1", "X001", "fbd-input-dialog.png"},
        {kUsageP, "P7", "P063", "P063", nullptr, "fbd-label-dialog.png"},
        {kUsageI, "I100", "I0159", "I015", nullptr, "fbd-pointer-dialog.png"},
        {kUsageI, "I100", "I10", "I10", "I010", nullptr},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that a refused number can be checked for exactly one message.
        script.messages.clear();
        CFbdElementDlgModel model(c.letter, false);
        model.m_strName = c.name;
        // The dialog works on the model directly, with no block behind it. It is shown and not run
        // modally, so the test keeps control and needs no queued answer. The model is declared
        // first and so outlives the dialog.
        CFBDElementNumberDlg dialog(model, frame->GetPrompts(), View());
        dialog.show();
        QLineEdit* number = dialog.NumberBox()->lineEdit();
        EXPECT_EQ(number->text().toStdString(), c.name);
        number->setFocus();
        number->selectAll();
        QTest::keyClicks(number, c.typed);
        EXPECT_EQ(number->text().toStdString(), c.shown) << c.typed;
        if (c.shot != nullptr)
            Save(dialog, c.shot);
        QTest::keyClick(number, Qt::Key_Return);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted != nullptr) << c.typed;
        if (c.accepted != nullptr) {
            EXPECT_EQ(model.m_strName, c.accepted);
        } else {
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(script.messages.size(), 1u);
            // A refused dialog is still open here and is closed before the next case shows its
            // own.
            dialog.reject();
        }
    }
}

} // namespace
