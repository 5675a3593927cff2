// Monitoring in the running frame, offscreen, against the fake PLC on a
// pseudo-terminal: the ladder window polled by real pass threads from the
// 100 ms timer, an element monitor window refreshed by its 1 s timer, the
// element set dialog, and value-table windows with their pages, rows of
// every format and the row dialog; each grabbed to a PNG to be looked at.

#include "FrameFixture.h"
#include "ModalAnswers.h"
#include "WindowShots.h"

#include "il/ui/BooleanFrame.h"
#include "il/ui/BooleanView.h"
#include "ladder/ui/LadderFrame.h"
#include "ladder/ui/LadderView.h"
#include "monitor/ui/ElementMonitorDlg.h"
#include "monitor/ui/ElementSetDlg.h"
#include "monitor/ui/LimitScrollListCtrl.h"
#include "monitor/ui/ValueTableDlg.h"
#include "tests/ladder/IlToLadderTestKit.h"
#include "link/PlcFrames.h"
#include "program/BooleanProgram.h"
#include "tests/support/FakePlc.h"
#include "tests/support/FakePlcConnect.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Holds the fake PLC that the tests poll and write to. Tests that need the link call Connect()
// after creating their project; those that only simulate or look at a dialog leave it out.
class MonitorWindowsTest : public FrameTest {
protected:
    // The link is taken down while both the frame and the fake PLC still exist, before the base
    // class's TearDown runs.
    void TearDown() override
    {
        DisconnectFromFakePlc(*frame);
        FrameTest::TearDown();
    }

    // Marks the program as already matching the PLC, so the monitor command starts at once instead
    // of asking whether to read the program first. The F3 test clears the flag again on purpose.
    void Connect()
    {
        ASSERT_TRUE(ConnectToFakePlc(*frame, plc, 500));
        frame->m_bSyncedWithPlc = 1;
    }

    FakePlc plc;
};

// The value the ladder view holds for the element, or -1 when it does not watch it. Callers wait
// for 1 or larger numbers, so a missing entry is not mistaken for one of those.
int32_t Watched(const CLadderView& view, const std::string& name)
{
    for (const MonitorValueEntry& entry : view.MonitorValues()) {
        if (MonitorValueName(entry) == name) {
            return entry.nValue;
        }
    }
    return -1;
}

// Follows one register from the fake PLC to the ladder view, then counts how many passes a change
// takes, and last lets the PLC fall silent to see monitoring end and start again.
TEST_F(MonitorWindowsTest, TheLadderShowsPolledValuesWithinTwoPasses)
{
    NewProject(1);
    CLadderProgram* unit = frame->m_pDoc->GetCurrentLadderProgram();
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(iltest::Convert(iltest::Lines({"LD X000", "OUT Y000", "LD M8000", "MOV D0 D10", "OUT T5 K10", "END"}),
                              *unit),
              1);
    unit->PadNarrowRungs();
    CLadderView* view = CLadderFrame::ViewOf(*frame);
    ASSERT_NE(view, nullptr);
    frame->resize(1100, 700);
    frame->show();
    Connect();
    plc.SetCoil(0, true);
    // Register 17208 is D0, and further D registers follow it one by one, so D20 is 17208 + 20.
    plc.SetRegister(17208, 123);
    frame->RunCommand(32808);
    ASSERT_TRUE(frame->IsMonitoring());
    // Waiting for the first value makes sure polling is under way, so the passes counted later
    // measure the change and not the start.
    ASSERT_TRUE(WaitFor([&] { return Watched(*view, "D0") == 123; }));
    // Changed before the log is cleared: every pass counted then reads the
    // new value, even where this thread is held up between the two.
    plc.SetRegister(17208, 4567);
    plc.ClearLog();
    ASSERT_TRUE(WaitFor([&] { return Watched(*view, "D0") == 4567; }));
    // Each pass begins with the PLC state: the change shows within two
    // passes (a third may have begun meanwhile), however loaded the machine.
    const std::vector<FakePlcRequest> log = plc.Log();
    // The whole frame is compared, because other bit reads, such as the one for X000, are in the
    // log as well. The number of state reads is the number of passes begun.
    const auto passes = std::count_if(log.begin(), log.end(), [](const FakePlcRequest& request) {
        return request.frame == BuildReadBitsFrame(1, kCoilErrorState, 8);
    });
    EXPECT_LE(passes, 3);
    EXPECT_EQ(Watched(*view, "X000"), 1);
    QApplication::processEvents();
    EXPECT_TRUE(view->grab().save(QString::fromStdString(ShotPath("ladder-monitor.png"))));

    // A PLC that stops answering stops monitoring with its text.
    plc.InjectFault(FakePlcFault::NoAnswer, 1000);
    ASSERT_TRUE(WaitFor([&] { return !frame->IsMonitoring(); }));
    ASSERT_TRUE(WaitFor([&] { return !script.messages.empty(); }));
    plc.ClearFaults();
    // Once the PLC answers again the same command starts monitoring and a second call stops it, so
    // the failed link did not leave the frame stuck.
    frame->RunCommand(32808);
    EXPECT_TRUE(frame->IsMonitoring());
    frame->RunCommand(32808);
    EXPECT_FALSE(frame->IsMonitoring());
    script.messages.clear();
}

// The value of the IL view's value row of an element; empty without one.
std::string ValueRowText(const CBooleanView& view, const std::string& name)
{
    for (int32_t row = 0; row < view.RowCount(); ++row) {
        const std::string& label = view.CellText(row, kIlInstructionColumn);
        // The label is searched for an opening bracket, the name and a space. The space keeps a
        // short name from matching a longer one: looking for D2 does not find the row of D20.
        if (label.find("(" + name + " ") != std::string::npos) {
            return view.CellText(row, kIlOperand1Column);
        }
    }
    return {};
}

TEST_F(MonitorWindowsTest, TheInstructionListShowsPolledValuesInItsValueRows)
{
    NewProject(0);
    CBooleanProgram* unit = frame->m_pDoc->GetCurrentIlProgram();
    ASSERT_NE(unit, nullptr);
    unit->m_lines.clear();
    for (const char* text : {"LD X000", "OUT Y000", "LD M8000", "MOV D0 D10", "DMOV D20 D30", "OUT T5 K10", "END"}) {
        unit->m_lines.push_back(IlLine{1, kIlInstruction, text, 0});
    }
    CBooleanView* view = CBooleanFrame::ViewOf(*frame);
    ASSERT_NE(view, nullptr);
    // The lines were replaced directly in the program, so the view has to read them again before
    // it can show them or place value rows among them.
    view->ReloadProgram();
    frame->resize(1100, 700);
    frame->show();
    Connect();
    plc.SetCoil(0, true);
    plc.SetRegister(17208, 123);
    plc.SetRegister(17208 + 20, 0xFFFF);  // D20:D21 = 0x0001FFFF
    plc.SetRegister(17208 + 21, 1);
    frame->RunCommand(32808);
    ASSERT_TRUE(frame->IsMonitoring());
    // The value cell holds the number, fourteen spaces and the bracket that closes the one opened
    // in the label. The number of spaces does not depend on the digits: it is the same for 123,
    // 4567 and 131071.
    const std::string tail(14, ' ');
    ASSERT_TRUE(WaitFor([&] { return ValueRowText(*view, "D0") == "123" + tail + ")"; }));
    // Changed before the log is cleared: every pass counted then reads the
    // new value, even where this thread is held up between the two.
    plc.SetRegister(17208, 4567);
    plc.ClearLog();
    ASSERT_TRUE(WaitFor([&] { return ValueRowText(*view, "D0") == "4567" + tail + ")"; }));
    const std::vector<FakePlcRequest> log = plc.Log();
    const auto passes = std::count_if(log.begin(), log.end(), [](const FakePlcRequest& request) {
        return request.frame == BuildReadBitsFrame(1, kCoilErrorState, 8);
    });
    EXPECT_LE(passes, 3);
    EXPECT_EQ(ValueRowText(*view, "X000"), "ON");
    // DMOV makes D20 a 32-bit operand with the low word in D20 and the high word in D21: 1 * 65536
    // + 65535 = 131071.
    EXPECT_EQ(ValueRowText(*view, "D20"), "131071" + tail + ")");
    QApplication::processEvents();
    EXPECT_TRUE(frame->grab().save(QString::fromStdString(ShotPath("il-monitor.png"))));

    // A PLC that stops answering stops monitoring with its text; the value
    // rows go with it.
    plc.InjectFault(FakePlcFault::NoAnswer, 1000);
    ASSERT_TRUE(WaitFor([&] { return !frame->IsMonitoring(); }));
    ASSERT_TRUE(WaitFor([&] { return !script.messages.empty(); }));
    // Value rows exist only while values are shown, so an empty text here means that the row is
    // gone.
    EXPECT_EQ(ValueRowText(*view, "D0"), "");
    plc.ClearFaults();
    script.messages.clear();
}

// F3 in the ladder starts and stops monitoring itself, as its key table
// says: no question about reading the program first, as the menu asks.
TEST_F(MonitorWindowsTest, LadderF3StartsAndStopsMonitoringWithoutTheMenusQuestion)
{
    NewProject(1);
    CLadderProgram* unit = frame->m_pDoc->GetCurrentLadderProgram();
    ASSERT_EQ(iltest::Convert(iltest::Lines({"LD X000", "OUT Y000", "END"}), *unit), 1);
    unit->PadNarrowRungs();
    CLadderView* view = CLadderFrame::ViewOf(*frame);
    frame->resize(1100, 700);
    frame->show();
    Connect();
    // Undoes what Connect() set. In this state the menu command would ask a question, so the empty
    // list of questions at the end does tell the two ways apart.
    frame->m_bSyncedWithPlc = 0;
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F3);
    EXPECT_TRUE(frame->IsMonitoring());
    QTest::keyClick(view, Qt::Key_F3);
    EXPECT_FALSE(frame->IsMonitoring());
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(script.questions.empty()) << script.questions.front();
}

// While monitoring the wheel leaves the list where it is; otherwise it scrolls.
TEST_F(MonitorWindowsTest, TheInstructionListTakesNoWheelWhileMonitoring)
{
    NewProject(0);
    CBooleanProgram* unit = frame->m_pDoc->GetCurrentIlProgram();
    unit->m_lines.clear();
    // With END there are 201 lines, more than the window can show at once, so the scroll bar has
    // somewhere to go.
    for (int n = 0; n < 200; ++n)
        unit->m_lines.push_back(IlLine{1, kIlInstruction, n % 2 == 0 ? "LD X000" : "OUT Y000", 0});
    unit->m_lines.push_back(IlLine{1, kIlInstruction, "END", 0});
    CBooleanView* view = CBooleanFrame::ViewOf(*frame);
    view->ReloadProgram();
    frame->resize(1100, 700);
    frame->show();
    Connect();
    const auto wheel = [view] {
        const QPointF at(10, 10);
        // An angle delta of -120 is one notch of the wheel towards the user, which scrolls a list
        // down. The event is sent to the viewport, where a scroll area receives its wheel events.
        QWheelEvent event(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &event);
    };
    frame->RunCommand(32808);
    ASSERT_TRUE(frame->IsMonitoring());
    wheel();
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
    frame->RunCommand(32808);
    ASSERT_FALSE(frame->IsMonitoring());
    // The same event now moves the list, which shows that it stayed at 0 before because of the
    // monitoring and not because the event was without effect.
    wheel();
    EXPECT_GT(view->verticalScrollBar()->value(), 0);
}

// No link is made here: the values in the rows come from the simulator, which runs the program's
// own MOV K1234 D0. Stopping the simulator takes the value rows away, just as stopping the
// monitoring does.
TEST_F(MonitorWindowsTest, TheInstructionListShowsSimulatedValuesWhileTheSimulatorRuns)
{
    constexpr int kCmdSimulate = 32977;
    NewProject(0);
    CBooleanProgram* unit = frame->m_pDoc->GetCurrentIlProgram();
    ASSERT_NE(unit, nullptr);
    unit->m_lines.clear();
    for (const char* text : {"LD M8000", "OUT Y000", "MOV K1234 D0", "END"}) {
        unit->AppendLine(kIlInstruction, 1, text);
    }
    CBooleanView* view = CBooleanFrame::ViewOf(*frame);
    ASSERT_NE(view, nullptr);
    view->ReloadProgram();
    frame->show();
    frame->RunCommand(kCmdSimulate);
    ASSERT_TRUE(frame->IsSimulating());
    const std::string tail(14, ' ');
    ASSERT_TRUE(WaitFor([&] { return ValueRowText(*view, "D0") == "1234" + tail + ")"; }));
    EXPECT_TRUE(WaitFor([&] { return ValueRowText(*view, "Y000") == "ON"; }));
    QApplication::processEvents();
    EXPECT_TRUE(view->grab().save(QString::fromStdString(ShotPath("il-simulation.png"))));
    frame->RunCommand(kCmdSimulate);
    EXPECT_FALSE(frame->IsSimulating());
    EXPECT_EQ(ValueRowText(*view, "D0"), "");
    frame->m_bModified = 0;
}

// Opens one window for bits and one for timers on the same PLC data and checks the text of their
// rows after a forced refresh.
TEST_F(MonitorWindowsTest, ElementMonitorWindowsRefreshFromThePlc)
{
    NewProject(1);
    Connect();
    // M0 is coil 512. Every third coil is set, so M0, M3, M6 and M9 are on, and the first row of
    // ten reads 1001 0010 01 once its spaces are left out.
    for (int m = 0; m < 40; m += 3) {
        plc.SetCoil(static_cast<uint16_t>(512 + m), true);
    }
    plc.SetRegister(16384 + 2, 37);    // T2 current value
    plc.SetRegister(25752 + 2, 100);   // T2 set value
    plc.SetCoil(3072 + 2, true);
    for (const auto& [start, shot] : {std::pair{"M0", "element-monitor-m.png"}, std::pair{"T0", "element-monitor-t.png"}}) {
        CElementMonitorDlg window(*frame, frame);
        // The window lives on the stack, so Qt must not delete it when it closes.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.resize(760, 420);
        window.show();
        window.findChild<QLineEdit*>()->setText(start);
        window.Start();
        ASSERT_TRUE(window.Model().IsRunning()) << start;
        // Refreshes directly instead of waiting for the window's own timer, so the rows can be
        // checked on the next line.
        window.RefreshNow();
        const auto& rows = window.Model().Rows();
        if (std::string(start) == "T0") {
            // For a timer, column 2 is its contact, column 3 the set value and column 4 the
            // current value, as written to the fake PLC for T2 above.
            EXPECT_EQ(rows[2][2], "1");
            EXPECT_EQ(rows[2][3], "100");
            EXPECT_EQ(rows[2][4], "37");
        } else {
            EXPECT_EQ(rows[0][2], " 1 0 0 1     0 0 1 0     0 1");
        }
        QApplication::processEvents();
        EXPECT_TRUE(window.grab().save(QString::fromStdString(ShotPath(shot))));
    }
}

TEST_F(MonitorWindowsTest, TheElementMonitorsListStopsBelowItsLabelledRows)
{
    NewProject(1);
    // Set by hand, without a running simulator, so that the window needs no link. It is cleared
    // again at the end for the same reason: nothing stands behind it.
    frame->m_bSimulating = 1;  // the rows come from the display copy
    CElementMonitorDlg window(*frame, frame);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.resize(760, 420);
    window.show();
    window.findChild<QLineEdit*>()->setText("M8005");
    window.Start();
    // Rows hold ten elements and the first one begins at M8000, so row 51 begins at 8000 + 51 * 10
    // = M8510.
    ASSERT_EQ(window.Model().LastLabelledRow(), 51);
    QScrollBar* bar = window.List()->verticalScrollBar();
    EXPECT_EQ(window.List()->model()->rowCount(), 9000);
    // The model keeps its 9000 rows; it is the scrolling that is limited. Eighty single steps
    // would lead to row 80, but the list stops with row 52 at the top, one below the last labelled
    // row.
    for (int step = 0; step < 80; ++step) {
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    }
    EXPECT_EQ(window.List()->TopRow(), 52);
    // Imitates a drag of the slider far past the end. On release the list goes back further than
    // single steps allow, to row 49, which leaves rows 49 to 51 in view with their labels.
    bar->setSliderDown(true);
    bar->setSliderPosition(4000);
    bar->setSliderDown(false);
    EXPECT_EQ(window.List()->TopRow(), 49);  // M8510 is the third visible row
    window.RefreshNow();
    frame->m_bSimulating = 0;
}

TEST_F(MonitorWindowsTest, TheElementSetDialogWritesThePlc)
{
    NewProject(1);
    Connect();
    CElementSetDlg dialog(*frame, frame);
    dialog.Model().m_strBitElement = "M10";
    dialog.Model().m_strWordElement = "D0";
    // The elements were set in the model, so they are carried into the widgets before the window
    // is shown and grabbed.
    dialog.ShowModel();
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(dialog.grab().save(QString::fromStdString(ShotPath("element-set.png"))));
    EXPECT_EQ(dialog.Model().OnSetBit(), 0);
    // M10 is coil 512 + 10 = 522, read back from the fake PLC to prove that the write arrived
    // there.
    EXPECT_TRUE(plc.Coil(522));
}

// Records what the element-set command opens instead of the modal dialog.
class OpenedElementSets : public IElementSetDialog {
public:
    // Counts the call and returns at once, so the command under test does not stop in a modal
    // window.
    void OpenElementSet(const std::string&, const std::string&) override { ++opened; }
    int opened = 0;
};

// Runs the command against several password states of the PLC and compares how often the dialog
// opened, how many unlock requests were sent and what was reported.
TEST_F(MonitorWindowsTest, TheElementSetCommandAsksThePlcPasswordAsItsStateSays)
{
    NewProject(1);
    Connect();
    constexpr const char* kPlcPassword = "1234ABCD";
    const struct {
        const char* name;
        int level;
        // Together with level this gives the state word: a high byte of 4 and a level of 1 make
        // 0x401, and 4 with 3 make 0x403.
        int highByte;
        // What the password prompt returns, in order. An answer without a value stands for Cancel.
        std::vector<std::optional<std::string>> answers;
        int presses;
        int opened;
        // Unlock requests expected at the PLC. A wrong password still counts as one, because it is
        // the PLC that turns it down; Cancel sends none.
        std::size_t unlocks;
        std::vector<std::string> messages;
    } cases[] = {
        // 0x401: asked until this project unlocked the PLC once.
        {"0x401", 1, 4, {kPlcPassword}, 2, 2, 1, {}},
        {"0x403", 3, 4, {kPlcPassword}, 2, 2, 1, {}},
        {"state 1 asks every time", 1, 0, {kPlcPassword, kPlcPassword}, 2, 2, 2, {}},
        {"state 2 needs none", 2, 0, {}, 1, 1, 0, {}},
        // Cancel opens nothing and sends nothing after the state read.
        {"Cancel", 1, 0, {std::nullopt}, 1, 0, 0, {}},
        {"a wrong password", 1, 0, {"00000000"}, 1, 0, 1, {"密码出错 !"}},
    };
    OpenedElementSets recorder;
    IElementSetDialog* dialog = frame->m_pElementSetDialog;
    frame->m_pElementSetDialog = &recorder;
    for (const auto& c : cases) {
        plc.SetPassword(kPlcPassword, c.level, c.highByte);
        plc.ClearLog();
        // Forgets the unlocking of the case before. Otherwise the 0x403 case would find the
        // project already unlocked and leave its password unused.
        frame->m_pDoc->m_bPlcUnlocked = 0;
        recorder.opened = 0;
        script.messages.clear();
        script.passwords.assign(c.answers.begin(), c.answers.end());
        for (int press = 0; press < c.presses; ++press) {
            // The command's state is refreshed before each press, and triggering the action takes
            // the same way as the menu does.
            frame->UpdateCommandUi();
            ASSERT_TRUE(frame->GetAction(32738)->isEnabled()) << c.name;
            frame->GetAction(32738)->trigger();
        }
        EXPECT_EQ(recorder.opened, c.opened) << c.name;
        EXPECT_EQ(plc.Requests(kFnCommand).size(), c.unlocks) << c.name;
        EXPECT_EQ(script.messages, c.messages) << c.name;
        // A password left in the queue would mean that the command asked less often than the case
        // expects.
        EXPECT_TRUE(script.passwords.empty()) << c.name;
    }
    // The recorder is a local object, so the frame gets its own dialog back before the test ends.
    frame->m_pElementSetDialog = dialog;
}

TEST_F(MonitorWindowsTest, PaneFiveShowsThePlcStateAndTheErrorStepAsItsTip)
{
    NewProject(1);
    // Finds the label by the text the frame reports for pane 5, looked up again on each call
    // because that text changes from case to case.
    const auto pane = [this]() -> QLabel* {
        for (QLabel* label : frame->statusBar()->findChildren<QLabel*>()) {
            if (label->text() == frame->GetStatusText(5)) {
                return label;
            }
        }
        return nullptr;
    };
    const struct {
        // State 0 is the normal one and carries no tip. The other states do, including -1, for
        // which the pane shows no word after the colon.
        int32_t state;
        const char* text;
        bool tip;
    } cases[] = {
        {0, "PLC状态:正常", false}, {1, "PLC状态:出错", true}, {2, "PLC状态:警告", true}, {-1, "PLC状态:", true},
    };
    frame->m_nPlcErrorCode = 6502;
    const QString error = QString::fromStdString(platform::GbkToUtf8(frame->FindErrorText(6502)));
    // With an empty error text the cases that expect a tip would pass even without one, so the
    // text is checked first.
    ASSERT_FALSE(error.isEmpty());
    // Each tick of timer 1 after a pass ended shows the state it read.
    frame->m_bMonitoring = 1;
    for (const auto& c : cases) {
        frame->m_nPlcErrorState = c.state;
        frame->OnMonitorTimer();
        EXPECT_EQ(frame->GetStatusText(5), QString::fromUtf8(c.text)) << c.state;
        ASSERT_NE(pane(), nullptr) << c.state;
        EXPECT_EQ(pane()->toolTip(), c.tip ? error : QString()) << c.state;
    }
    frame->m_nPlcErrorState = 0;
    frame->m_bMonitoring = 0;
    frame->OnMonitorTimer();
}

TEST_F(MonitorWindowsTest, TheElementSetDialogClosesByItsButton)
{
    NewProject(1);
    CElementSetDlg dialog(*frame, frame);
    dialog.show();
    QPushButton* close = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("关闭")) {
            close = button;
        }
    }
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

constexpr int kCmdValueTable = 33005;
constexpr int kCmdPlcConnect = 32763;

// Brings the actions up to date before asking, since links and windows opened or closed since the
// last update change the answer.
bool Enabled(CMainFrame& frame, int command)
{
    frame.UpdateCommandUi();
    return frame.GetAction(command)->isEnabled();
}

// The value-table windows on screen.
std::vector<CValueTableDlg*> ValueTables(CMainFrame& frame)
{
    std::vector<CValueTableDlg*> windows;
    // The search also returns value-table windows that are closed but not yet deleted, so hidden
    // ones are passed over.
    for (CValueTableDlg* window : frame.findChildren<CValueTableDlg*>()) {
        if (window->isVisible()) {
            windows.push_back(window);
        }
    }
    return windows;
}

// Reads the text through the list's model, as the list itself does for display.
QString Cell(const CValueTableDlg& window, int row, int column)
{
    return window.List()->model()->index(row, column).data().toString();
}

// Fills the fake PLC with chosen words, lets the window's timer read them and compares how each
// width and format shows them. Then it follows the window's closing: the rows are kept, the page
// is free again and connecting is allowed.
TEST_F(MonitorWindowsTest, RowsOfEveryFormatFromThePlc)
{
    NewProject(0);
    EXPECT_FALSE(Enabled(*frame, kCmdValueTable));  // neither link nor simulator
    Connect();
    ASSERT_TRUE(Enabled(*frame, kCmdValueTable));
    plc.SetRegister(17208 + 0, 0xFFFF);
    plc.SetRegister(17208 + 10, 0x0001);
    plc.SetRegister(17208 + 11, 0x0002);
    // D20 stays 0 and D21 is the high word, so the pair is 0x3F800000, which is 1.0 as a 32-bit
    // float.
    plc.SetRegister(17208 + 21, 0x3F80);
    plc.SetRegister(16384 + 5, 300);  // T5
    plc.SetCoil(3072 + 5, true);
    plc.SetCoil(15, true);            // X017
    frame->RunCommand(kCmdValueTable);
    ASSERT_EQ(ValueTables(*frame).size(), 1u);
    EXPECT_EQ(frame->m_nValueTableWindows, 1);
    EXPECT_FALSE(Enabled(*frame, kCmdPlcConnect));  // the window keeps its link
    CValueTableDlg& window = *ValueTables(*frame).front();
    for (const ValueTableRow& row : {ValueTableRow{"D0", 1, 0, {}}, ValueTableRow{"D0", 1, 1, {}},
                                     ValueTableRow{"D0", 1, 2, {}}, ValueTableRow{"D10", 2, 1, {}},
                                     ValueTableRow{"D20", 2, 3, {}}, ValueTableRow{"T5", 1, 1, {}},
                                     ValueTableRow{"T5", 0, 0, {}}, ValueTableRow{"X017", 0, 0, {}},
                                     ValueTableRow{"D9000", 1, 1, {}}}) {
        window.Model().AddRow(row);
    }
    // The rows were added to the model only, so the list is filled from it before the timer
    // starts.
    window.FillList();
    window.OnStart();
    ASSERT_TRUE(window.IsTimerRunning());
    // The real timer's tick fills the values.
    ASSERT_TRUE(WaitFor([&] { return Cell(window, 4, 3) == "1.00000e+00"; }));
    // D0 holds 0xFFFF and shows as FFFF, 65535 and -1 in hex, unsigned and signed. D10 with D11
    // gives 2 * 65536 + 1 = 131073. T5 shows its current value 300 as a word and its contact as a
    // bit. X017 is octal and therefore coil 15. D9000 gets no value and its cell stays empty.
    const QStringList values = {"FFFF", "65535", "-1", "131073", "1.00000e+00", "300", "1", "1", ""};
    for (int row = 0; row < values.size(); ++row) {
        EXPECT_EQ(Cell(window, row, 3), values[row]) << row;
    }
    EXPECT_EQ(Cell(window, 3, 2), "32");
    EXPECT_EQ(Cell(window, 6, 2), "1");
    EXPECT_EQ(window.List()->model()->rowCount(), 10);  // one empty row behind the page's
    EXPECT_EQ(Cell(window, 9, 1), "");
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().save(QString::fromStdString(ShotPath("value-table.png"))));

    // The context menu holds the row commands.
    QMenu* menu = window.MakeContextMenu();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->data().toInt(), CValueTableDlg::kCmdAddRow);
    EXPECT_EQ(menu->actions()[1]->data().toInt(), CValueTableDlg::kCmdDeleteRow);
    // The menu is handed over to the caller, who deletes it.
    delete menu;

    window.OnStop();
    EXPECT_FALSE(window.IsTimerRunning());
    window.accept();
    QApplication::processEvents();
    EXPECT_EQ(frame->m_nValueTableWindows, 0);
    EXPECT_TRUE(Enabled(*frame, kCmdPlcConnect));
    // Accepting stores the page's nine rows in the frame and gives the slot free for another
    // window.
    EXPECT_EQ(frame->m_valueTables[0].page.m_rows.size(), 9u);
    EXPECT_EQ(frame->m_valueTables[0].bInUse, 0);
}

// Two monitor windows are opened so that closing the first shows the count at work: connecting
// stays disabled until the second is closed too.
TEST_F(MonitorWindowsTest, ConnectWaitsForEveryElementMonitorWindowAndTheDocumentsForMonitoring)
{
    constexpr int kCmdElementMonitor = 32809;
    constexpr int kCmdPlcDocuments = 32904;
    NewProject(1);
    Connect();
    ASSERT_TRUE(Enabled(*frame, kCmdPlcConnect));
    frame->RunCommand(kCmdElementMonitor);
    frame->RunCommand(kCmdElementMonitor);
    std::vector<CElementMonitorDlg*> windows;
    // The application may hold other top-level widgets, so these are sorted out by type and by
    // being visible.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<CElementMonitorDlg*>(top); window != nullptr && window->isVisible())
            windows.push_back(window);
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(frame->m_nMonitorWindows, 2);
    EXPECT_FALSE(Enabled(*frame, kCmdPlcConnect));
    windows[0]->close();
    EXPECT_FALSE(Enabled(*frame, kCmdPlcConnect));
    windows[1]->close();
    QApplication::processEvents();
    EXPECT_EQ(frame->m_nMonitorWindows, 0);
    EXPECT_TRUE(Enabled(*frame, kCmdPlcConnect));

    // The PLC's documents: not while monitoring, not on the JQX line.
    EXPECT_TRUE(Enabled(*frame, kCmdPlcDocuments));
    frame->SetMonitoring(true);
    EXPECT_FALSE(Enabled(*frame, kCmdPlcDocuments));
    frame->SetMonitoring(false);
    frame->m_bJQXModel = 1;
    EXPECT_FALSE(Enabled(*frame, kCmdPlcDocuments));
    frame->m_bJQXModel = 0;
}

// Two windows take pages 0 and 1. The second is refused page 0 while the first shows it, then one
// window is accepted and the other cancelled, and the saved file has to bring back exactly that.
TEST_F(MonitorWindowsTest, APageShownElsewhereIsRefusedAndPagesGoIntoTheProjectFile)
{
    NewProject(0);
    Connect();
    frame->RunCommand(kCmdValueTable);
    frame->RunCommand(kCmdValueTable);
    ASSERT_EQ(ValueTables(*frame).size(), 2u);
    CValueTableDlg* first = frame->findChildren<CValueTableDlg*>()[0];
    CValueTableDlg* second = frame->findChildren<CValueTableDlg*>()[1];
    // The order of the frame's children need not be the order of the pages, so the two are swapped
    // if needed and first is the window on page 0.
    if (first->Model().Page() != 0) {
        std::swap(first, second);
    }
    EXPECT_EQ(second->Model().Page(), 1u);
    second->FillPageCombo();
    EXPECT_EQ(second->PageCombo()->count(), 2);
    EXPECT_EQ(second->PageCombo()->currentIndex(), 1);

    ModalAnswers answers;
    // The message box is modal and keeps control while it is open, so its answer is queued before
    // the page is changed.
    answers.ExpectMessage();
    // Setting the index moves the combo box, and the call below acts as the user's choice. After
    // the refusal the box is back on index 1, the page the window still shows.
    second->PageCombo()->setCurrentIndex(0);
    second->OnSelChangePage(0);
    ASSERT_TRUE(answers.Done());
    EXPECT_EQ(answers.messages, (std::vector<std::string>{"第0页正在其他窗口中显示!"}));
    EXPECT_EQ(second->PageCombo()->currentIndex(), 1);
    EXPECT_EQ(second->Model().Page(), 1u);

    first->Model().AddRow({"D100", 1, 2, {}});
    first->Model().AddRow({"M8000", 0, 0, {}});
    first->accept();
    second->Model().AddRow({"X017", 0, 0, {}});
    second->reject();  // its row is dropped
    QApplication::processEvents();
    EXPECT_EQ(frame->m_nValueTableWindows, 0);
    const std::string path = PathOf("tables.rnx");
    SaveAs(path);
    frame->OnFileClose();
    ASSERT_EQ(frame->OpenProject(path), 1);
    // Both pages come back from the file, the empty one included.
    ASSERT_EQ(frame->m_valueTables.size(), 2u);
    EXPECT_EQ(frame->m_valueTables[0].page.m_rows,
              (std::vector<ValueTableRow>{{"D100", 1, 2, ""}, {"M8000", 0, 0, ""}}));
    EXPECT_TRUE(frame->m_valueTables[1].page.m_rows.empty());
}

// Starts with a bit element, where word widths and formats are disabled, then switches to a
// register and widens it to 32 bits, which is what makes the float format available. Accepting
// writes the choices back into the model.
TEST_F(MonitorWindowsTest, TheRowDialogSelectsTheRowsElement)
{
    NewProject(0);
    CValueTableRowDlgModel model(false);
    model.m_strElement = "M8000";
    model.m_nWidth = kValueWidthBit;
    CValueTableRowDlg dialog(model, frame);
    dialog.show();
    EXPECT_EQ(dialog.KindCombo()->currentText(), "M");
    EXPECT_EQ(dialog.ElementCombo()->currentText(), "M8000");
    EXPECT_TRUE(dialog.Widths()->button(kValueWidthBit)->isChecked());
    EXPECT_FALSE(dialog.Widths()->button(kValueWidth16)->isEnabled());
    EXPECT_FALSE(dialog.Formats()->button(kValueHex)->isEnabled());
    // Another kind takes its defaults: D, 16 bits, unsigned.
    dialog.KindCombo()->setCurrentIndex(CValueTableRowDlgModel::kD);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it to make the dialog load the defaults of the new kind.
    emit dialog.KindCombo()->activated(CValueTableRowDlgModel::kD);
    EXPECT_EQ(dialog.ElementCombo()->currentText(), "D0");
    EXPECT_TRUE(dialog.Formats()->button(kValueUnsigned)->isChecked());
    EXPECT_FALSE(dialog.Formats()->button(kValueFloat)->isEnabled());
    // click() acts like a user's press and sends the button's signals, on which the formats are
    // enabled or disabled.
    dialog.Widths()->button(kValueWidth32)->click();
    EXPECT_TRUE(dialog.Formats()->button(kValueFloat)->isEnabled());
    dialog.Formats()->button(kValueFloat)->click();
    QApplication::processEvents();
    EXPECT_TRUE(dialog.grab().save(QString::fromStdString(ShotPath("value-table-row.png"))));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(model.m_strElement, "D0");
    EXPECT_EQ(model.m_nWidth, kValueWidth32);
    EXPECT_EQ(model.m_nFormat, kValueFloat);
}

} // namespace
