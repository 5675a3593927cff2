// The high-speed counter and PID wizards in the running frame: opened from
// the menu bar, driven by real keys and clicks, their rungs written into
// the ladder unit as one undo step.

#include "LadderProjectFixture.h"
#include "ModalAnswers.h"
#include "WindowShots.h"

#include "../ladder/LadderDiagram.h"

#include "wizards/HscWizard.h"
#include "wizards/PidWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

namespace {

using Texts = std::vector<std::string>;

// Opens the two wizards from the menu bar, works them with key and mouse events, and reads the
// rungs they wrote back as an instruction list. The answer to a dialog is queued before its menu
// entry is triggered, because the dialog is worked while the trigger is still running. Within that
// answer the widgets are found by their numeric ids, used as object names, and are clicked or
// typed into. The ladder unit, its view and the list of messages come from the fixture, and the
// messages of one dialog pile up, so later checks look at the last one.
template <typename Widget>
Widget* Control(QWidget* within, int id)
{
    // The object name is the id in decimal, 1209 as "1209". The search goes down through all
    // descendants, so passing a page instead of the dialog keeps it to that page.
    auto* found = within->findChild<Widget*>(QString::number(id));
    EXPECT_NE(found, nullptr) << id;
    return found;
}

// Gives null for an unknown name; callers assert on it before they look for controls inside.
QWidget* Page(QWidget* dialog, const char* name) { return dialog->findChild<QWidget*>(QString::fromLatin1(name)); }

// A click on a button, on the box of a check box or radio.
void Click(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    const bool box = qobject_cast<QCheckBox*>(widget) != nullptr || qobject_cast<QRadioButton*>(widget) != nullptr;
    // A check box or radio can be wider than its box and text, and a click at its centre may then
    // hit nothing. Eight pixels from the left at half height falls on the box.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
                      box ? QPoint(8, widget->height() / 2) : widget->rect().center());
}

// Types over what an edit holds, key by key.
void Retype(QLineEdit* edit, const QString& text)
{
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // With the whole text selected, the first key replaces it and the rest append. Each key passes
    // through the edit's own checks, so a text can be refused halfway.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Only the saving is checked, not the picture. The events are processed first so that the new size
// has taken effect when the widget is grabbed.
void Shoot(QWidget* widget, const std::string& name)
{
    widget->adjustSize();
    QApplication::processEvents();
    EXPECT_TRUE(widget->grab().save(QString::fromStdString(ShotPath(name))));
}

class CounterPidWizardWindowTest : public LadderProjectTest {
protected:
    // Runs the command from its menu-bar entry while the step answers the dialog.
    void RunFromMenu(int command, ModalAnswers::Step step)
    {
        frame->UpdateCommandUi();
        QAction* entry = MenuEntry(frame->menuBar(), command);
        ASSERT_NE(entry, nullptr) << command;
        ASSERT_TRUE(entry->isEnabled()) << command;
        ModalAnswers answers;
        // Has to be queued before the trigger: control comes back from there only when the dialog
        // has been answered.
        answers.Expect(std::move(step));
        entry->trigger();
        // Fails if no dialog came up to use the step.
        EXPECT_TRUE(answers.Done());
    }

    // Generates the list anew from the rungs on each call, so it can be compared before and after
    // an undo. The error code is printed if the generation fails.
    Texts List()
    {
        EXPECT_EQ(unit->GenerateInstructionList(), 1) << unit->m_nErrorCode;
        Texts texts;
        for (const IlLine& line : unit->m_lines)
            texts.push_back(line.text);
        return texts;
    }

};

TEST_F(CounterPidWizardWindowTest, TheCounterWizardWritesItsRungsAsOneUndoStep)
{
    const std::vector<uint8_t> before = view->ContentBytes();
    const size_t steps = view->UndoFiles().size();
    // An ASSERT that fails in here leaves only this step; the checks after the dialog still run.
    RunFromMenu(32974, [this](QWidget* dialog) {
        QWidget* counter = Page(dialog, "counterPage");
        ASSERT_NE(counter, nullptr);
        // The A/B mode refills the counters and their inputs.
        auto* list = Control<QComboBox>(counter, kHscCounterList);
        Click(Control<QRadioButton>(counter, kHscModeTwoPhase));
        EXPECT_EQ(list->count(), 4);
        EXPECT_EQ(list->currentText(), "C251");
        EXPECT_EQ(Control<QLabel>(counter, kHscFirstLabel + 1)->text(), QStringLiteral("B相输入:X1"));
        // The check box belongs to the one-phase mode and is greyed in this one.
        EXPECT_FALSE(Control<QCheckBox>(counter, kHscResetCheck)->isEnabled());
        Click(Control<QRadioButton>(counter, kHscModeOnePhase));
        EXPECT_EQ(list->count(), 11);
        // C244 names its three inputs.
        list->setCurrentIndex(9);
        EXPECT_EQ(Control<QLabel>(counter, kHscFirstLabel + 2)->text(), QStringLiteral("启动输入:X4"));
        // Back to C235, the counter that the final list expects.
        list->setCurrentIndex(0);
        Shoot(dialog, "hsc-counter-page.png");

        // With no direction Next stays, and says why.
        Click(Control<QCheckBox>(counter, kHscResetCheck));
        Click(Control<QPushButton>(dialog, 1209));
        EXPECT_EQ(script.messages, (Texts{"请选择计数方向!"}));
        EXPECT_TRUE(counter->isVisible());
        Click(Control<QCheckBox>(counter, kHscResetCheck));
        // The spin steps an octal X number.
        QTest::keyClick(Control<QComboBox>(counter, kHscDriveLetter), Qt::Key_Home);
        auto* drive = Control<QLineEdit>(counter, kHscDriveNumber);
        // Next takes the numbers as the page's exchange does, then the checks.
        drive->setFocus();
        drive->selectAll();
        QTest::keyClick(drive, Qt::Key_Delete);
        Click(Control<QPushButton>(dialog, 1209));
        // An empty number is stopped by the exchange, before the page's own checks, and so has a
        // message of its own.
        EXPECT_EQ(script.messages.back(), "请键入一个整数。");
        EXPECT_TRUE(drive->hasFocus());
        // Twenty digits exceed a 64-bit integer. The exchange lets them through, and the page's
        // check then refuses them and selects the text for retyping.
        Retype(drive, "99999999999999999999");
        Click(Control<QPushButton>(dialog, 1209));
        EXPECT_EQ(script.messages.back(), "指令的启动条件错误!");
        EXPECT_EQ(drive->selectedText(), "99999999999999999999");
        // Enter on the counter page neither advances nor closes.
        QTest::keyClick(drive, Qt::Key_Return);
        EXPECT_TRUE(counter->isVisible());
        Retype(drive, "7");
        // One step up from octal 7 is 10, since there is no digit 8; the rung shows it as X010.
        QTest::keyClick(drive, Qt::Key_Up);
        EXPECT_EQ(drive->text(), "10");
        Click(Control<QPushButton>(dialog, 1209));

        QWidget* instr = Page(dialog, "instrPage");
        ASSERT_TRUE(instr->isVisible());
        // Ticking the box is what enables the value field beside it.
        Click(Control<QCheckBox>(instr, 1195));
        EXPECT_TRUE(Control<QLineEdit>(instr, 1093)->isEnabled());
        // A text its probe refuses is taken back key by key.
        auto* value = Control<QLineEdit>(instr, 1093);
        Retype(value, "12A3");
        EXPECT_EQ(value->text(), "123");
        auto* output = Control<QLineEdit>(instr, 1025);
        // The 8 is no octal digit and is dropped, so 17 remains and is written as Y017.
        Retype(output, "178");
        EXPECT_EQ(output->text(), "17");
        Shoot(dialog, "hsc-instr-page.png");
        Click(Control<QPushButton>(dialog, 1));
    });
    // Each operand traces back to the dialog: C235 from the list, X010 from the stepped number,
    // K123 and Y017 from what was left of the two typed texts.
    EXPECT_EQ(List(), (Texts{"LD M0", "RST M8235", "LD X010", "OUT C235 K0", "LD X000", "DHSCS K123 C235 Y017"}));
    // One step for all rungs; with more, the single undo below would not bring the old bytes back.
    ASSERT_EQ(view->UndoFiles().size(), steps + 1);
    frame->RunCommand(57643);
    EXPECT_EQ(view->ContentBytes(), before);
}

// The ladder is made longer than the window so that the new rungs can be seen only if the view
// scrolls to them.
TEST_F(CounterPidWizardWindowTest, WrittenRungsShowAboveTheCursorAtTheEndOfALongLadder)
{
    laddertest::PutDiagram(*unit, std::vector<std::string>(40, "X001 (Y001)"));
    unit->m_nCursorRow = unit->RungCount() - 1;
    // The frame needs a real size on screen, or the viewport height used below would mean nothing.
    frame->resize(1280, 800);
    frame->show();
    frame->GetEditorFrame(kEditorLadder)->ShowProgram();
    // The rungs go in above the cursor, so this row number becomes that of the first rung written,
    // while the cursor moves down.
    const int32_t first = unit->m_nCursorRow;
    RunFromMenu(32992, [](QWidget* dialog) { Click(Control<QPushButton>(dialog, 1)); });
    QApplication::processEvents();
    // More than one row further means that at least two rungs were written.
    ASSERT_GT(unit->m_nCursorRow, first + 1) << "the wizard wrote its networks";
    // The cursor's row and the last rung written above it are in view; so
    // is the first one written, when they all fit.
    const int32_t top = view->ScrollY();
    const int32_t bottom = top + view->viewport()->height();
    const CLadderRung* cursor = unit->GetRung(unit->m_nCursorRow);
    const CLadderRung* written = unit->GetRung(unit->m_nCursorRow - 1);
    EXPECT_GE(written->m_nTop, top);
    // The cursor's rung counts as in view if its top edge is; its lower part may be cut off.
    EXPECT_LT(cursor->m_nTop, bottom);
    // From the top of the first written rung to the top of the cursor's, which is the height of
    // all that was written.
    const int32_t height = cursor->m_nTop - unit->GetRung(first)->m_nTop;
    if (height < bottom - top) {
        EXPECT_GE(unit->GetRung(first)->m_nTop, top);
    }
    EXPECT_TRUE(view->grab().save(QString::fromStdString(ShotPath("pid-rungs-in-view.png"))));
}

TEST_F(CounterPidWizardWindowTest, EscapeWritesNothing)
{
    const std::vector<uint8_t> before = view->ContentBytes();
    for (int command : {32974, 32992}) {
        RunFromMenu(command, [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        EXPECT_EQ(view->ContentBytes(), before) << command;
        // Cancelling must not leave even an undo step without changes.
        EXPECT_TRUE(view->UndoFiles().empty()) << command;
    }
}

TEST_F(CounterPidWizardWindowTest, ThePidWizardChecksAsTypedAndWritesItsNetworks)
{
    RunFromMenu(32992, [this](QWidget* dialog) {
        Shoot(dialog, "pid-wizard.png");
        auto* run = Control<QLineEdit>(dialog, kPidRunNumber);
        // The 8 replaces the selected 0, is refused as not octal, and the 0 returns; the rung
        // therefore reads X000.
        Retype(run, "8");
        ASSERT_FALSE(script.messages.empty());
        EXPECT_EQ(script.messages.back(), "请输入0至377的八进制数!");
        EXPECT_EQ(run->text(), "0") << "the text before comes back";
        // Two steps down the list reach M, as LD M768 shows at the end.
        QTest::keyClick(Control<QComboBox>(dialog, kPidSetupLetter), Qt::Key_Down);
        QTest::keyClick(Control<QComboBox>(dialog, kPidSetupLetter), Qt::Key_Down);
        auto* setup = Control<QLineEdit>(dialog, kPidSetupNumber);
        // 768 is accepted digit by digit; the last key would make 7680, one above the limit, and
        // is taken back alone.
        Retype(setup, "7680");
        EXPECT_EQ(script.messages.back(), "请输入0至7679的整数!");
        EXPECT_EQ(setup->text(), "768");

        // Limits on: their fields show in the alarm's place.
        Click(Control<QRadioButton>(dialog, kPidLimits));
        EXPECT_TRUE(Control<QLineEdit>(dialog, kPidOutputUpper)->isVisible());
        EXPECT_FALSE(Control<QLineEdit>(dialog, kPidOutputUpAlarm)->isVisible());
        // The lone minus sign must be let through while typing, or K-100 could not be reached.
        Retype(Control<QLineEdit>(dialog, kPidOutputLower), "-100");
        Shoot(dialog, "pid-wizard-limits.png");
        // D7976 is itself inside the range the message names. It is refused because it only starts
        // a run of registers, and the whole run has to fit.
        Retype(Control<QLineEdit>(dialog, kPidParamReg), "D7976");
        Click(Control<QPushButton>(dialog, 1));
        EXPECT_EQ(script.messages.back(), "元件错误!必须为数据寄存器D0~D7999!");
        EXPECT_TRUE(Control<QLineEdit>(dialog, kPidParamReg)->hasFocus());
        EXPECT_EQ(Control<QLineEdit>(dialog, kPidParamReg)->selectedText(), "D7976");
        // The small letter is accepted and written as D200. Enter closes this dialog, unlike the
        // counter page.
        Retype(Control<QLineEdit>(dialog, kPidParamReg), "d200");
        QTest::keyClick(Control<QLineEdit>(dialog, kPidParamReg), Qt::Key_Return);
    });
    EXPECT_EQ(List(), (Texts{"LD M768", "MOV K0 D0", "MOV K200 D200", "MOV H20 D201", "MOV K0 D202", "MOV K150 D203",
                             "MOV K100 D204", "MOV K0 D205", "MOV K20 D206", "MOV K0 D222", "MOV K-100 D223",
                             "LD X000", "PID D0 D1 D200 D150"}));
    frame->RunCommand(57643);
    // One undo removes all the networks, and an empty ladder still generates without an error.
    EXPECT_EQ(List(), Texts{});
}

}  // namespace
