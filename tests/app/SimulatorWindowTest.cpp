// The simulator in the running frame: the simulate command with its real
// scan timer, scan threads and 5 ms clock, the rule timers, RUN and STOP
// in status pane 3, the settings dialog from the menu, and a look at the
// frame while a ladder program is simulated.

#include "FrameFixture.h"
#include "ModalAnswers.h"

#include "WindowShots.h"

#include "app/ui/TrueColorToolBar.h"
#include "ladder/ui/LadderFrame.h"
#include "ladder/ui/LadderView.h"
#include "platform/TimedLock.h"
#include "simulator/ElementAccess.h"
#include "simulator/ui/SimSettingsDlg.h"

#include <QElapsedTimer>
#include <QMenuBar>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <filesystem>
#include <functional>

namespace {

// kCmdSimulate is a toggle: the tests send it once to switch the simulator on and again to switch
// it off.
enum : int {
    kCmdPlcStop = 32761,
    kCmdPlcRun = 32762,
    kCmdConvertIlToLadder = 32814,
    kCmdSimulate = 32977,
    kCmdSimSettings = 32991,
};

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    // Qt drops an event filter whose object has been destroyed, so a counter may live on the stack
    // of a test while the widget outlives it.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Returning false below lets the event go on to the widget, which still paints itself as
        // usual.
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    int count = 0;
};

class SimulatorWindowTest : public FrameTest {
protected:
    // A test may end with the simulator on, either by design or after a failed ASSERT. Since the
    // command toggles, it is sent only while the frame is simulating; otherwise it would start a
    // new run. The modified flag is cleared before the base TearDown, which then finds an
    // unmodified project.
    void TearDown() override
    {
        if (frame != nullptr && frame->IsSimulating()) {
            frame->RunCommand(kCmdSimulate);
        }
        if (frame != nullptr) {
            frame->m_bModified = 0;
        }
        FrameTest::TearDown();
    }

    // Replaces the whole of unit 0, one instruction line per statement. A project must be open
    // first, because the unit pointer is used without a check; the tests call NewProject(0) before
    // this.
    void Program(const std::vector<std::string>& statements)
    {
        CPlcProgram* unit = frame->m_pDoc->GetUnit(0);
        unit->m_lines.clear();
        for (const std::string& text : statements) {
            unit->AppendLine(kIlInstruction, 1, text);
        }
    }
    // An element of the display copy, what the windows show.
    int32_t Shown(const char* element)
    {
        // If the read writes nothing, the result stays -1, which matches neither the 0 nor the 1
        // the tests wait for.
        int32_t value = -1;
        frame->ReadOperandValue(element, &value, kAccessBit);
        return value;
    }
    // Runs the event loop until the condition holds or the time is up.
    bool WaitFor(const std::function<bool()>& condition, int milliseconds)
    {
        QElapsedTimer clock;
        clock.start();
        // The condition is tested before the clock, so one that already holds succeeds at once.
        // The time is looked at between polls, so a failure can come slightly later than asked.
        while (!condition()) {
            if (clock.elapsed() > milliseconds) {
                return false;
            }
            // qWait keeps handling events while it waits; a plain sleep would stop the very timers
            // whose effect is awaited.
            QTest::qWait(10);
        }
        return true;
    }
    // The simulator's running timers among the frame's: the 200 ms scan
    // timer and the single-shot rule timers.
    int SimulatorTimers()
    {
        int active = 0;
        // Only timers parented directly to the frame are looked at. A single-shot timer turns
        // inactive when it fires, so a rule that has acted no longer counts.
        for (QTimer* timer : frame->findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
            active += timer->isActive() && (timer->interval() == 200 || timer->isSingleShot()) ? 1 : 0;
        }
        return active;
    }
    // After the switch-off: the last tick has ended the scan and itself.
    void ExpectNothingLeft()
    {
        // The scan ends in the event loop and not within the command, so the wait has to come
        // before the checks on the worker, the tick and the memory lock.
        EXPECT_TRUE(WaitFor([this] { return SimulatorTimers() == 0; }, 2000));
        EXPECT_FALSE(frame->IsSimulating());
        EXPECT_FALSE(frame->m_worker.HasThread());
        EXPECT_FALSE(frame->m_simulatorTick.IsRunning());
        EXPECT_FALSE(platform::MemoryHold().IsHeld());
        EXPECT_EQ(frame->GetStatusText(3), QString());
    }
};

TEST_F(SimulatorWindowTest, TheHalfSecondClockRelayTogglesAnOutput)
{
    NewProject(0);
    Program({"LD M8013", "OUT Y000", "END"});
    frame->RunCommand(kCmdSimulate);
    ASSERT_TRUE(frame->IsSimulating());
    // This test sets up no delayed rule, so just the scan timer should be active.
    EXPECT_EQ(SimulatorTimers(), 1);
    frame->UpdateCommandUi();
    EXPECT_TRUE(frame->GetAction(kCmdSimulate)->isChecked());
    EXPECT_FALSE(frame->GetAction(kCmdSimSettings)->isEnabled());

    QElapsedTimer clock;
    clock.start();
    int changes = 0;
    int32_t last = Shown("Y0");
    while (clock.elapsed() < 3000) {
        // Sampling every 20 ms is much finer than the half-second period, so normally no change
        // falls unseen between two samples.
        QTest::qWait(20);
        const int32_t now = Shown("Y0");
        changes += now != last ? 1 : 0;
        last = now;
    }
    // Six half-second changes in 3 s; a loaded machine may lose or bunch a few.
    EXPECT_GE(changes, 3);
    EXPECT_LE(changes, 9);
    EXPECT_EQ(frame->GetStatusText(3), QStringLiteral("运行"));

    frame->RunCommand(kCmdSimulate);
    frame->UpdateCommandUi();
    EXPECT_FALSE(frame->GetAction(kCmdSimulate)->isChecked());
    ExpectNothingLeft();
}

TEST_F(SimulatorWindowTest, RuleTimersActAfterTheirDelaysAndDieWithTheSimulator)
{
    NewProject(0);
    Program({"LD M8000", "OUT Y000", "OUT Y001", "OUT Y002", "END"});
    frame->m_sim.m_rules.resize(3);  // rule 1: Y000 = 1 gives X000 = 1 at once
    // The rules count from 0 here: index 1 is rule 2, which sets X001 300 ms after Y001 comes on.
    frame->m_sim.m_rules[1].elementA = "Y001";
    frame->m_sim.m_rules[1].delayMs = 300;
    frame->m_sim.m_rules[1].actionElement = "X001";
    frame->m_sim.m_rules[2].elementA = "Y002";
    // Long enough for rule 3 to be still pending when rule 2 has acted and the simulator is
    // switched off.
    frame->m_sim.m_rules[2].delayMs = 2000;
    frame->m_sim.m_rules[2].actionElement = "X002";

    // The clock starts before the simulator, so the time measured covers the whole 300 ms delay
    // plus the start-up, and the lower bound below cannot fail through a late start of the clock.
    QElapsedTimer clock;
    clock.start();
    frame->RunCommand(kCmdSimulate);
    ASSERT_TRUE(frame->IsSimulating());
    ASSERT_TRUE(WaitFor([this] { return Shown("X0") == 1; }, 1500));
    ASSERT_TRUE(WaitFor([this] { return Shown("X1") == 1; }, 1500));
    EXPECT_GE(clock.elapsed(), 300);

    // Switched off before its delay ended, rule 3 never acts.
    frame->RunCommand(kCmdSimulate);
    ExpectNothingLeft();
    // 2200 ms is more than the full 2000 ms delay, so a timer that had survived the switch-off
    // would have fired by now. X002 is then read straight from the image, at offset 2 from the
    // first X cell.
    QTest::qWait(2200);
    EXPECT_EQ(frame->m_plcImage.m_bits[static_cast<size_t>(PlcMemoryImage::kCellX + 2)], 0);
}

TEST_F(SimulatorWindowTest, RunAndStopShowInThePane)
{
    NewProject(0);
    Program({"LD M8000", "OUT Y000", "END"});
    frame->RunCommand(kCmdSimulate);
    // Y0 must be on before STOP is sent, or the later check that the output keeps its value would
    // have nothing to show.
    ASSERT_TRUE(WaitFor([this] { return Shown("Y0") == 1; }, 10000));
    frame->RunCommand(kCmdPlcStop);
    EXPECT_EQ(frame->GetStatusText(3), QStringLiteral("停止"));
    // In STOP the scans go on without the program: M8000 falls, the outputs
    // keep what the last RUN scan left.
    ASSERT_TRUE(WaitFor([this] { return Shown("M8000") == 0 && Shown("M8001") == 1; }, 10000));
    EXPECT_EQ(Shown("Y0"), 1);
    // Longer than one 200 ms period of the scan timer, so the STOP text is checked again after
    // further ticks had time to overwrite it.
    QTest::qWait(300);
    EXPECT_EQ(frame->GetStatusText(3), QStringLiteral("停止"));
    frame->RunCommand(kCmdPlcRun);
    EXPECT_EQ(frame->GetStatusText(3), QStringLiteral("运行"));
    EXPECT_TRUE(WaitFor([this] { return Shown("M8000") == 1 && Shown("Y0") == 1; }, 10000));
}

TEST_F(SimulatorWindowTest, TheMenuAndTheToolbarCarryTheCommands)
{
    NewProject(0);
    std::vector<int> commands;
    // A lambda cannot call itself by name, so it is held in a std::function that it captures by
    // reference. Submenus are descended into; an action without data, such as a separator, adds 0.
    std::function<void(const QList<QAction*>&)> collect = [&](const QList<QAction*>& actions) {
        for (QAction* action : actions) {
            if (action->menu() != nullptr) {
                collect(action->menu()->actions());
            } else {
                commands.push_back(action->data().toInt());
            }
        }
    };
    collect(frame->menuBar()->actions());
    EXPECT_NE(std::find(commands.begin(), commands.end(), kCmdSimulate), commands.end());
    EXPECT_NE(std::find(commands.begin(), commands.end(), kCmdSimSettings), commands.end());
    const QList<QAction*> buttons = frame->GetMainToolBar()->actions();
    // The button has to be the same QAction object as the frame's, so its checked and enabled
    // states are shared with the menu.
    EXPECT_TRUE(buttons.contains(frame->GetAction(kCmdSimulate)));
}

TEST_F(SimulatorWindowTest, TheSettingsDialogFromTheMenuKeepsWhatOkGave)
{
    NewProject(0);
    // Cleared so that the 1 expected after OK can only come from the dialog.
    frame->m_bModified = 0;
    const size_t before = frame->m_sim.m_rules.size();
    ModalAnswers modals;
    // The answer is queued before the command, because the command runs a modal dialog and the
    // test goes on only when that is closed.
    modals.Expect([](QWidget* modal) {
        auto* dialog = qobject_cast<CSimSettingsDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->OnAddRule();
        dialog->OnAddRule();
        dialog->resize(620, 480);
        const auto file = std::filesystem::temp_directory_path() / "vantor-sim-settings-menu.png";
        EXPECT_TRUE(dialog->grab().save(QString::fromStdString(file.string())));
        dialog->accept();
    });
    frame->RunCommand(kCmdSimSettings);
    EXPECT_TRUE(modals.Done());
    EXPECT_EQ(frame->m_sim.m_rules.size(), before + 2);
    EXPECT_EQ(frame->m_bModified, 1);

    // The second visit deletes a rule and then cancels. The count must stay at before + 2, so
    // edits may reach the frame's rules through OK only.
    modals.Expect([](QWidget* modal) {
        auto* dialog = qobject_cast<CSimSettingsDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->OnDeleteRule();
        dialog->reject();
    });
    frame->RunCommand(kCmdSimSettings);
    EXPECT_TRUE(modals.Done());
    EXPECT_EQ(frame->m_sim.m_rules.size(), before + 2);
}

TEST_F(SimulatorWindowTest, TheLadderShowsTheSimulatedValues)
{
    NewProject(0);
    // M8000 turns Y000 on although X000 is off, and LDI Y000 then keeps Y001 off, so the picture
    // holds contacts and coils in both states as well as a word value in D0.
    Program({"LD X000", "OR M8000", "OUT Y000", "LD M8000", "MOV K123 D0", "LDI Y000", "OUT Y001", "END"});
    frame->RunCommand(kCmdConvertIlToLadder);
    ASSERT_EQ(frame->m_nEditorKind, kEditorLadder);
    frame->resize(1000, 700);
    // A hidden widget gets no paint events from the event loop, so the frame must be shown for the
    // paint check at the end.
    frame->show();
    frame->RunCommand(kCmdSimulate);
    ASSERT_TRUE(frame->IsSimulating());
    ASSERT_TRUE(WaitFor([this] { return Shown("Y0") == 1; }, 10000));
    QTest::qWait(500);
    const auto file = std::filesystem::temp_directory_path() / "vantor-simulator-frame.png";
    EXPECT_TRUE(frame->grab().save(QString::fromStdString(file.string())));

    // Switched off, the ladder is drawn again at once, without the values.
    CLadderView* view = CLadderFrame::ViewOf(*frame);
    ASSERT_NE(view, nullptr);
    // Installed after the first grab, so that the painting done for that picture is not counted.
    PaintCounter paints(view->viewport());
    frame->RunCommand(kCmdSimulate);
    ASSERT_FALSE(frame->IsSimulating());
    // This wait must stay ahead of the next grab, which makes the widgets paint and would satisfy
    // the count by itself.
    EXPECT_TRUE(WaitFor([&paints] { return paints.count > 0; }, 2000)) << "the live marks stay on the screen";
    EXPECT_TRUE(frame->grab().save(QString::fromStdString(ShotPath("simulator-stopped.png"))));
}

} // namespace
