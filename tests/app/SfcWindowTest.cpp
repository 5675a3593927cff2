// The SFC window in the running frame, offscreen: opened by a click on its
// tree item, the chart grabbed with comments off and on, real clicks, drags
// and keys on the chart, the detail pane following the current cell, the
// close that keeps the project, and monitoring against the fake PLC on a
// pseudo-terminal and in the simulator.

#include "FrameFixture.h"
#include "ModalAnswers.h"
#include "WindowShots.h"

#include "app/ui/CJTreeCtrl.h"
#include "app/ui/TrueColorToolBar.h"
#include "il/ui/BooleanView.h"
#include "ladder/ui/LadderView.h"
#include "ladder/LadderProgram.h"
#include "link/PlcFrames.h"
#include "monitor/PollMap.h"
#include "program/BooleanProgram.h"
#include "program/CommentStore.h"
#include "program/ResourceTexts.h"
#include "document/DocumentTexts.h"
#include "sfc/SfcChart.h"
#include "sfc/SfcProgram.h"
#include "sfc/ui/QYPlcView.h"
#include "sfc/ui/SFCFrame.h"
#include "sfc/ui/SfcSymbolDlg.h"
#include "tests/ladder/LadderDiagram.h"
#include "tests/support/FakePlc.h"
#include "tests/support/FakePlcConnect.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QMdiArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>

namespace {

constexpr int kCmdMonitor = 32808;
constexpr int kCmdSimulate = 32977;

class SfcWindowTest : public FrameTest {
protected:
    void TearDown() override
    {
        if (frame->IsSimulating()) {
            frame->RunCommand(kCmdSimulate);
            WaitFor([this] { return !frame->m_worker.HasThread(); }, 3000);
        }
        frame->SetMonitoring(false);
        frame->StopMonitorWorker();
        frame->m_pLink.reset();
        frame->m_bConnected = 0;
        frame->m_bModified = 0;
        FrameTest::TearDown();
    }

    // A ladder main program and an SFC program behind it holding the
    // sequence S0, transition, S20 with its action, transition, jump to 0,
    // and an instruction-list block below; the SFC program shown by a click
    // on its tree item.
    void OpenChart(int32_t mainKind = 1)
    {
        NewProject(mainKind);
        // 32772 with the SFC choice: the new program comes up in an SFC window.
        SelectItem(kTreePrograms);
        script.newPrograms.push_back(NewProgramChoice{"SFC", 0});
        frame->RunCommand(32772);
        ASSERT_EQ(frame->m_pDoc->m_programs.size(), 2u);
        ASSERT_NE(CSFCFrame::Of(*frame), nullptr);
        EXPECT_EQ(frame->m_nEditorKind, kEditorSfc);
        auto* unit = dynamic_cast<CSfcProgram*>(frame->m_pDoc->m_programs[1].pUnit.get());
        ASSERT_NE(unit, nullptr);
        chart = unit->GetChart();
        ASSERT_NE(chart, nullptr);
        SetLadder(*chart->PutCell(kSfcInitialStep, kSfcBranchPiece, "0", "", 1, 1), {"X004 (Y004)"}, 2);
        SetLadder(*chart->PutCell(kSfcTransition, kSfcBranchPiece, "0", "", 2, 1), {"X000 #TRAN"}, 1);
        chart->PutCell(kSfcVertical, kSfcBranchPiece, "", "", 3, 1);
        SetLadder(*chart->PutCell(kSfcStep, kSfcBranchPiece, "20", "", 4, 1), {"X002 (Y000)"}, 2);
        SetLadder(*chart->PutCell(kSfcTransition, kSfcBranchPiece, "1", "", 5, 1), {"X001 #TRAN"}, 1);
        chart->PutCell(kSfcVertical, kSfcBranchPiece, "", "", 6, 1);
        chart->PutCell(kSfcJump, kSfcBranchPiece, "0", "", 7, 1);
        CSfcCell* block = chart->PutCell(kSfcIlBlock, kSfcBranchPiece, "", "", 10, 1);
        block->SetKind(kSfcIlBlock);
        block->GetIl()->AppendLine(kIlInstruction, 1, "LD X003");
        block->GetIl()->AppendLine(kIlInstruction, 1, "OUT Y003");
        frame->m_pDoc->EnsureCommentStore();
        frame->m_pDoc->m_pComments->SetComment("S20", platform::Utf8ToGbk("第二步 灌装阀打开等待液位到达"));
        frame->resize(1600, 1000);
        frame->show();
        // The main program's item, then the chart's: a fresh SFC window.
        CCJTreeCtrl* tree = frame->GetProjectTreeCtrl();
        QApplication::processEvents();
        for (const int32_t data : {int32_t{kTreeFirstProgram}, int32_t{kTreeFirstProgram + 1}}) {
            const QRect item = tree->visualItemRect(tree->WidgetItem(ItemOf(data)));
            ASSERT_TRUE(item.isValid());
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, item.center());
            QApplication::processEvents();
            EXPECT_EQ(frame->m_nEditorKind, data == kTreeFirstProgram ? mainKind : kEditorSfc);
        }
        sfc = CSFCFrame::Of(*frame);
        ASSERT_NE(sfc, nullptr);
        view = sfc->GetChartView();
        QApplication::processEvents();
    }
    static void SetLadder(CSfcCell& cell, const std::vector<std::string>& rows, int32_t role)
    {
        cell.m_pLadder = laddertest::MakeDiagram(rows, 1);
        cell.m_pLadder->m_nSfcCellRole = role;
    }
    // A point inside cell (row, column) of the chart's viewport.
    QPoint Inside(int32_t row, int32_t column) const
    {
        const DrawRect r = view->CellRect(row, column);
        return {r.left + 50 - view->ScrollX(), r.top + r.Height() / 2 - view->ScrollY()};
    }
    void ClickCell(int32_t row, int32_t column)
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, Inside(row, column));
    }
    std::pair<int32_t, int32_t> Position() const { return {view->GetSelection().nRow, view->GetSelection().nColumn}; }
    // The step of the current chart's first line with this text.
    int32_t StepOf(const std::string& text) const
    {
        int32_t step = 0;
        for (const IlLine& line : frame->m_pDoc->m_pCurSfc->m_lines) {
            if (line.text == text) {
                break;
            }
            step += line.IsInstruction() ? line.steps : 0;
        }
        return step;
    }
    // The go-to-step dialog gets this step typed and Return.
    static void AnswerGoToStep(ModalAnswers& answers, int32_t step)
    {
        answers.Expect([step](QWidget* modal) {
            auto* edit = modal->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            edit->setText(QString::number(step));
            QTest::keyClick(edit, Qt::Key_Return);
        });
    }
    void Shot(QWidget* widget, const std::string& name)
    {
        QApplication::processEvents();
        EXPECT_TRUE(widget->grab().save(QString::fromStdString(ShotPath(name))));
    }
    // The colour of the chart's pixel at a viewport point.
    QColor Pixel(const QPoint& point)
    {
        return view->viewport()->grab().toImage().pixelColor(point);
    }
    void Connect()
    {
        ASSERT_TRUE(ConnectToFakePlc(*frame, plc, 500));
        frame->m_bSyncedWithPlc = 1;
    }
    // Step 20's box edge at (1, 12) of its cell, drawn blue while it is active.
    bool Step20Blue()
    {
        const DrawRect r = view->CellRect(4, 1);
        const QColor c = Pixel({r.left + 1 - view->ScrollX(), r.top + 12 - view->ScrollY()});
        return c.blue() > 200 && c.red() < 80 && c.green() < 80;
    }

    // The chart the unit holds now: reloading the unit makes it anew.
    CSfcChart& Chart() const { return *frame->m_pDoc->m_pCurSfc->GetChart(); }
    static std::string Text(int32_t id) { return platform::GbkToUtf8(LoadDocumentString(id)); }
    void Activate()
    {
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    }

    // A right click at a point of a viewport, as a user makes it, and the
    // item `choose` clicked in the menu it opens when enabled (else the
    // menu closed): each item with whether it was enabled.
    std::vector<std::pair<int, bool>> RightClickMenu(QWidget* viewport, const QPoint& at, int choose)
    {
        std::vector<std::pair<int, bool>> items;
        QTimer::singleShot(50, [&items, choose] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) {
                return;
            }
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator()) {
                    continue;
                }
                items.emplace_back(action->data().toInt(), action->isEnabled());
                if (action->data().toInt() == choose && action->isEnabled()) {
                    chosen = action;
                }
            }
            if (chosen != nullptr) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
            } else {
                menu->close();
            }
        });
        QTest::mouseClick(viewport, Qt::RightButton, {}, at);
        QApplication::processEvents();
        return items;
    }
    static std::optional<bool> EnabledIn(const std::vector<std::pair<int, bool>>& items, int command)
    {
        for (const auto& [item, enabled] : items) {
            if (item == command) {
                return enabled;
            }
        }
        return std::nullopt;
    }
    // The menu bar's menu holding the command opened by a click and the
    // item clicked when enabled, as a user does; whether it was enabled.
    // The chart menu's `command` chosen by a right click on a cell, then F4
    // on the chart: the cell is gone, the project modified, and neither
    // says a word; the lines the compile gave.
    const IlLines& ChartMenuAndCompile(int32_t row, int32_t column, int command)
    {
        const std::size_t messages = script.messages.size();
        const std::vector<std::pair<int, bool>> items = RightClickMenu(view->viewport(), Inside(row, column), command);
        EXPECT_EQ(EnabledIn(items, command), std::optional<bool>(true));
        EXPECT_EQ(Chart().GetCell(row, column), nullptr);
        EXPECT_EQ(frame->m_bModified, 1);
        Activate();
        QTest::keyClick(view, Qt::Key_F4);
        QApplication::processEvents();
        EXPECT_EQ(script.messages.size(), messages);
        return frame->m_pDoc->m_pCurSfc->m_lines;
    }
    static bool HasLine(const IlLines& lines, const std::string& text)
    {
        return std::any_of(lines.begin(), lines.end(), [&text](const IlLine& l) { return l.text == text; });
    }
    bool ClickMenuItem(int command)
    {
        QMenuBar* bar = frame->menuBar();
        QAction* title = nullptr;
        for (QAction* action : bar->actions()) {
            if (action->menu() != nullptr && MenuEntry(action->menu(), command) != nullptr) {
                title = action;
            }
        }
        if (title == nullptr) {
            ADD_FAILURE() << "no menu holds " << command;
            return false;
        }
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
        QMenu* menu = title->menu();
        if (!menu->isVisible()) {
            ADD_FAILURE() << "the menu of " << command << " did not open";
            return false;
        }
        QAction* item = MenuEntry(menu, command);
        const bool enabled = item->isEnabled();
        if (enabled) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        } else {
            menu->close();
        }
        QApplication::processEvents();
        return enabled;
    }

    CSfcChart* chart = nullptr;
    CSFCFrame* sfc = nullptr;
    CQYPlcView* view = nullptr;
    FakePlc plc;
};

TEST_F(SfcWindowTest, ATreeClickOpensTheChartWithCommentsOffAndOn)
{
    OpenChart();
    EXPECT_EQ(frame->m_nEditorKind, kEditorSfc);
    EXPECT_EQ(frame->GetMdiArea()->currentSubWindow(), sfc);
    EXPECT_EQ(view->GetChart(), chart);
    // The two panes share a window too narrow for the ladder's rungs.
    const QList<int> sizes = sfc->GetSplitter()->sizes();
    ASSERT_EQ(sizes.size(), 2);
    ASSERT_GT(sfc->GetLadderPane()->WidestRungWidth(), sfc->width() * 2 / 3);
    EXPECT_LE(std::abs(sizes[0] - sizes[1]), 12);
    // Wide enough, the ladder pane shows its rungs whole, coils too, and
    // the chart keeps the rest; an instruction-list block's pane takes half.
    for (const QSize size : {QSize(2000, 1000), QSize(2600, 1000)}) {
        frame->resize(size);
        QApplication::processEvents();
        EXPECT_GE(sfc->GetLadderPane()->viewport()->width(), sfc->GetLadderPane()->WidestRungWidth()) << size.width();
        EXPECT_GE(sfc->GetSplitter()->sizes()[0], sfc->width() / 3 - 12) << size.width();
    }
    ClickCell(10, 1);
    QApplication::processEvents();
    ASSERT_EQ(sfc->GetDetailPane(), sfc->GetIlPane());
    EXPECT_LE(std::abs(sfc->GetSplitter()->sizes()[0] - sfc->GetSplitter()->sizes()[1]), 12);
    ClickCell(1, 1);
    sfc->showMaximized();
    QApplication::processEvents();
    Shot(sfc, "sfc-chart.png");
    // The pane shows the initial step's ladder from its first rung.
    EXPECT_EQ(sfc->GetDetailPane(), sfc->GetLadderPane());
    EXPECT_EQ(sfc->GetLadderPane()->GetProgram(), chart->GetCell(1, 1)->m_pLadder.get());
    EXPECT_EQ(sfc->GetLadderPane()->ScrollY(), 0);
    // Dotted grid lines in the grid's colour, white elsewhere.
    EXPECT_EQ(Pixel({30 + 100, 16 + 3}), QColor(255, 204, 102));
    view->SetShowComments(true);
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 30632 - view->viewport()->height());
    Shot(sfc, "sfc-chart-comments.png");
    view->SetShowComments(false);
}

TEST_F(SfcWindowTest, MouseAndKeysOnTheChart)
{
    OpenChart();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(130, 41));
    EXPECT_EQ(Position(), (std::pair<int32_t, int32_t>{1, 1}));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(131, 42));
    EXPECT_EQ(Position(), (std::pair<int32_t, int32_t>{2, 2}));
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(Position(), (std::pair<int32_t, int32_t>{3, 3}));
    // Back left, the chart scrolls back with the cursor.
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_EQ(view->ScrollX(), 0);
    // A drag from (4, 1) to (6, 2) selects six places, blue until the next click.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, Inside(4, 1));
    QTest::mouseMove(view->viewport(), Inside(5, 2));
    QTest::mouseMove(view->viewport(), Inside(6, 2));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, Inside(6, 2));
    EXPECT_EQ(view->AreaSelection().size(), 6u);
    view->viewport()->repaint();
    const QColor filled = Pixel(Inside(6, 2));
    EXPECT_EQ(filled, QColor(0, 0, 255));
    Shot(sfc, "sfc-drag.png");
    ClickCell(12, 4);
    EXPECT_TRUE(view->AreaSelection().empty());
    EXPECT_EQ(Pixel(Inside(6, 2)), QColor(255, 255, 255));
    // Ctrl+F4 leaves the window open; Ctrl+Tab goes on to the next program
    // (the first, after the last) and its tree item.
    QTest::keyClick(view, Qt::Key_F4, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(CSFCFrame::Of(*frame), sfc);
    QTest::keyClick(view, Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([this] { return frame->m_nCurProgram == 0; }));
    EXPECT_EQ(frame->m_nEditorKind, kEditorLadder);
    EXPECT_EQ(frame->GetProjectTree().GetSelectedItem(), ItemOf(kTreeFirstProgram));
    // The project stayed as it was.
    EXPECT_EQ(frame->m_pDoc->m_programs.size(), 2u);
}

TEST_F(SfcWindowTest, SymbolsArePlacedThroughTheDialogAndDeleted)
{
    OpenChart();
    // The SFC toolbar holds the placing commands, enabled by the place.
    const QList<QAction*> tools = frame->GetSfcToolBar()->actions();
    EXPECT_EQ(std::count_if(tools.begin(), tools.end(), [](QAction* a) { return !a->isSeparator(); }), 10);
    Shot(frame->GetSfcToolBar(), "sfc-toolbar.png");

    // A double click on step 20 shows its number; cancelled, nothing changes.
    ModalAnswers answers;
    std::string shownNumber;
    std::string shownComment;
    bool numberEnabled = false;
    answers.Expect([&](QWidget* modal) {
        auto* dialog = qobject_cast<CSfcSymbolDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        shownNumber = dialog->NumberField()->text().toStdString();
        shownComment = dialog->CommentField()->text().toStdString();
        numberEnabled = dialog->NumberField()->isEnabled();
        EXPECT_TRUE(dialog->grab().save(QString::fromStdString(ShotPath("sfc-symbol-dialog.png"))));
        dialog->reject();
    });
    frame->m_bModified = 0;
    ClickCell(4, 1);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, Inside(4, 1));
    EXPECT_TRUE(answers.Done());
    EXPECT_EQ(shownNumber, "20");
    EXPECT_EQ(shownComment, "第二步 灌装阀打开等待液位到达");
    EXPECT_TRUE(numberEnabled);
    EXPECT_EQ(frame->m_bModified, 0);

    // F5 at the step row: 5 is refused by the chart with the dialog still
    // open, then 21 is typed and taken; the cursor goes one row down.
    const auto type = [](CSfcSymbolDlg* dialog, const char* number) {
        dialog->NumberField()->selectAll();
        QTest::keyClicks(dialog->NumberField(), QString::fromLatin1(number));
        QTest::keyClick(dialog->NumberField(), Qt::Key_Return);
    };
    bool stayedOpen = false;
    answers.Expect([&](QWidget* modal) {
        auto* dialog = qobject_cast<CSfcSymbolDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        // The chart's refusal comes as the frame's message, the dialog stays.
        type(dialog, "5");
        QApplication::processEvents();
        stayedOpen = dialog->isVisible();
        type(dialog, "21");
    });
    ClickCell(4, 1);
    QTest::keyClick(view, Qt::Key_F5);
    EXPECT_TRUE(answers.Done());
    EXPECT_TRUE(stayedOpen);
    ASSERT_NE(chart->GetCell(4, 1), nullptr);
    EXPECT_EQ(chart->GetCell(4, 1)->m_strNumber, "21");
    EXPECT_EQ(Position(), (std::pair<int32_t, int32_t>{5, 1}));
    EXPECT_EQ(frame->m_bModified, 1);
    ASSERT_FALSE(script.messages.empty());
    EXPECT_EQ(script.messages.back(), "SFC结构错误或编号无效!");
    Shot(sfc, "sfc-step-placed.png");

    // Delete takes it away again.
    ClickCell(4, 1);
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(chart->GetCell(4, 1), nullptr);

    // At the last row the cursor stays.
    view->SelectCell(306, 1);
    answers.Expect([](QWidget* modal) { modal->close(); });
    QTest::keyClick(view, Qt::Key_F5);
    EXPECT_TRUE(answers.Done());
    EXPECT_EQ(Position(), (std::pair<int32_t, int32_t>{306, 1}));
    frame->m_bModified = 0;
}

// The keys the SFC window binds to the chart's commands, as real key
// presses on the chart, each right after the one before: F5 places a step,
// Ctrl+F5 a jump and Shift+F5 an end through the symbol dialog; Ctrl+A, which the
// chart has no command for, stands disabled there and changes nothing,
// while in the detail pane's ladder it selects.
TEST_F(SfcWindowTest, TheChartsKeyTableRowByRow)
{
    OpenChart();
    struct Row {
        QKeyCombination key;
        int32_t kind;
        const char* number;
    };
    const Row rows[] = {
        {QKeyCombination(Qt::Key_F5), kSfcStep, "30"},
        {QKeyCombination(Qt::CTRL, Qt::Key_F5), kSfcJump, "20"},
        {QKeyCombination(Qt::SHIFT, Qt::Key_F5), kSfcEnd, "0"},
    };
    for (const Row& row : rows) {
        ClickCell(7, 1);
        QTest::keyClick(view, Qt::Key_Delete);
        ASSERT_EQ(chart->GetCell(7, 1), nullptr);
        // The number typed at once goes into the number field, over the preset.
        ModalAnswers answers;
        answers.Expect([&row](QWidget* modal) {
            auto* dialog = qobject_cast<CSfcSymbolDlg*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->focusWidget(), dialog->NumberField());
            if (dialog->focusWidget() != dialog->NumberField()) {
                dialog->reject();
                return;
            }
            QTest::keyClicks(dialog->focusWidget(), QString::fromLatin1(row.number));
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        });
        QTest::keyClick(view, row.key.key(), row.key.keyboardModifiers());
        EXPECT_TRUE(answers.Done());
        QApplication::processEvents();
        ASSERT_NE(chart->GetCell(7, 1), nullptr) << row.number;
        EXPECT_EQ(chart->GetCell(7, 1)->GetKind(), row.kind);
        EXPECT_EQ(chart->GetCell(7, 1)->GetNumberText(), row.number);
    }
    // Ctrl+A: nothing on the chart, the pane's ladder all selected.
    ClickCell(4, 1);
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(view->AreaSelection().empty());
    EXPECT_FALSE(frame->GetAction(32879)->isEnabled());
    CLadderView* pane = sfc->GetLadderPane();
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, QPoint(60, 20));
    QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(pane->m_bHasSelection);
    frame->m_bModified = 0;
}

// The symbol dialog says why it keeps a comment it cannot store.
TEST_F(SfcWindowTest, TheSymbolDialogSaysWhyItRefusesAComment)
{
    OpenChart();
    ClickCell(4, 1);
    ModalAnswers answers;
    std::string comment;
    answers.Expect([&](QWidget* modal) {
        auto* dialog = qobject_cast<CSfcSymbolDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->CommentField()->setText(QString(50, QLatin1Char('a')));
        answers.ExpectMessage();
        // OK returns once the message is closed; the dialog is still open.
        QTimer::singleShot(0, dialog, [dialog, &comment] {
            dialog->accept();
            comment = dialog->CommentField()->text().toStdString();
            dialog->reject();
        });
    });
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, Inside(4, 1));
    EXPECT_TRUE(answers.Done());
    EXPECT_EQ(answers.messages, (std::vector<std::string>{platform::GbkToUtf8(LoadDocumentString(63605))}));
    EXPECT_EQ(comment, std::string(50, 'a')) << "the text stays for the user to shorten";
    frame->m_bModified = 0;
}

// A compile that fails at a cell whose ladder the pane then shows: the
// pane's switch splits the unit anew while the failure is reported, and the
// report keeps what it read before.
TEST_F(SfcWindowTest, ACompileFailingAtACellWithALadderSelectsThatCell)
{
    OpenChart();
    chart->GetCell(5, 1)->AttachNew(kSfcProgramLadder);
    // Its comments shown: showing the ladder shows the unit's comments.
    chart->GetCell(5, 1)->m_pLadder->m_bShowAllComments = 1;
    ClickCell(10, 1);
    frame->RunCommand(32744);
    EXPECT_EQ(Position(), (std::pair<int32_t, int32_t>{5, 1}));
    EXPECT_EQ(sfc->GetDetailPane(), sfc->GetLadderPane());
    EXPECT_EQ(script.messages.size(), 1u);
    script.messages.clear();
    frame->m_bModified = 0;
}

TEST_F(SfcWindowTest, CtrlXAndCtrlVMoveAStepWithItsAction)
{
    OpenChart();
    const CLadderProgram* action = chart->GetCell(4, 1)->GetLadder();
    ASSERT_NE(action, nullptr);
    const std::size_t rungs = action->m_rungs.size();
    ClickCell(4, 1);
    frame->UpdateCommandUi();  // as the idle update does
    QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(chart->GetCell(4, 1), nullptr);
    ClickCell(16, 2);
    frame->UpdateCommandUi();
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    ASSERT_NE(chart->GetCell(16, 2), nullptr);
    EXPECT_EQ(chart->GetCell(16, 2)->m_strNumber, "20");
    ASSERT_NE(chart->GetCell(16, 2)->GetLadder(), nullptr);
    EXPECT_EQ(chart->GetCell(16, 2)->GetLadder()->m_rungs.size(), rungs);
    frame->UpdateCommandUi();
    EXPECT_FALSE(frame->GetAction(57637)->isEnabled());  // the paste took the buffer
    Shot(sfc, "sfc-pasted.png");
    frame->m_bModified = 0;
}

TEST_F(SfcWindowTest, ARightClickOpensTheChartMenu)
{
    OpenChart();
    ClickCell(1, 1);
    std::vector<std::pair<int, bool>> items;
    QTimer::singleShot(100, [&items] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                items.emplace_back(action->data().toInt(), action->isEnabled());
            }
        }
        EXPECT_TRUE(menu->grab().save(QString::fromStdString(ShotPath("sfc-context-menu.png"))));
        menu->close();
    });
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, Inside(7, 2));
    QApplication::processEvents();
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[0], (std::pair<int, bool>{32846, true}));
    EXPECT_EQ(items[3], (std::pair<int, bool>{32849, false}));  // nothing copied
    EXPECT_EQ(items[8], (std::pair<int, bool>{32854, true}));   // the symbol at the cursor
    EXPECT_EQ(view->m_nClickRow, 7);
    EXPECT_EQ(view->m_nClickColumn, 2);
    EXPECT_EQ(Position(), (std::pair<int32_t, int32_t>{1, 1}));
}

TEST_F(SfcWindowTest, TheDetailPaneFollowsTheCurrentCell)
{
    OpenChart();
    ClickCell(4, 1);
    ASSERT_EQ(sfc->GetDetailPane(), sfc->GetLadderPane());
    EXPECT_EQ(sfc->GetLadderPane()->GetProgram(), chart->GetCell(4, 1)->GetLadder());
    Shot(sfc, "sfc-step-ladder.png");
    // Between two steps the ladder view stays, without the last one's history.
    const auto* ladderPane = sfc->GetLadderPane();
    ClickCell(2, 1);
    EXPECT_EQ(sfc->GetDetailPane(), ladderPane);
    EXPECT_EQ(sfc->GetLadderPane()->GetProgram(), chart->GetCell(2, 1)->GetLadder());
    EXPECT_TRUE(sfc->GetLadderPane()->UndoFiles().empty());
    ClickCell(10, 1);
    ASSERT_EQ(sfc->GetDetailPane(), sfc->GetIlPane());
    EXPECT_EQ(sfc->GetIlPane()->GetIlUnit(), chart->GetCell(10, 1)->GetIl());
    EXPECT_EQ(sfc->GetIlPane()->CellText(0, kIlInstructionColumn), "LD");
    ClickCell(3, 1);
    EXPECT_EQ(sfc->GetDetailPane(), sfc->GetBlackPane());
    ClickCell(8, 5);
    EXPECT_EQ(sfc->GetDetailPane(), sfc->GetBlackPane());
    // A shared command runs on the pane's editor while it is active.
    ClickCell(10, 1);
    QTest::mouseClick(sfc->GetIlPane()->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_TRUE(sfc->IsDetailPaneActive());
    EXPECT_EQ(CSFCFrame::CommandIlView(*frame), sfc->GetIlPane());
    ClickCell(3, 1);
    EXPECT_FALSE(sfc->IsDetailPaneActive());
    EXPECT_EQ(CSFCFrame::CommandIlView(*frame), nullptr);
    // A compile's failure selects its cell.
    frame->SelectSfcCell(5, 1);
    EXPECT_EQ(Position(), (std::pair<int32_t, int32_t>{5, 1}));
    EXPECT_EQ(chart->GetCell(5, 1)->m_bCursor, 1);
}

TEST_F(SfcWindowTest, ClosingTheWindowKeepsTheProject)
{
    OpenChart();
    sfc->close();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(CSFCFrame::Of(*frame), nullptr);
    ASSERT_NE(frame->m_pDoc, nullptr);
    EXPECT_EQ(frame->m_pDoc->m_programs.size(), 2u);
    EXPECT_EQ(frame->m_monitorClients[kEditorSfc], nullptr);
    // Values of a pass that ends after the window went reach no one.
    frame->SetMonitoring(true);
    frame->OnMonitorValues({{"S20", 1}});
    frame->SetMonitoring(false);
}

TEST_F(SfcWindowTest, MonitoringShowsActiveStepsFromTheFakePlc)
{
    OpenChart();
    Connect();
    ClickCell(4, 1);
    plc.ClearLog();
    frame->RunCommand(kCmdMonitor);
    ASSERT_TRUE(frame->IsMonitoring());
    // The start read the model register once: 01 03 62 79 00 01 4A 6B.
    const auto reads = plc.Requests(kFnReadRegisters);
    ASSERT_FALSE(reads.empty());
    EXPECT_EQ(reads.front(), (std::vector<uint8_t>{0x01, 0x03, 0x62, 0x79, 0x00, 0x01, 0x4A, 0x6B}));
    // The chart's steps and the pane's elements, sorted, once each.
    const std::vector<std::string>& polled = sfc->MonitorClient().m_monitorElements;
    EXPECT_EQ(polled, (std::vector<std::string>{"S0", "S20", "X002", "Y000"}));
    int32_t s20 = 0;
    ASSERT_TRUE(GetCoilAddress("S20", s20));
    EXPECT_FALSE(Step20Blue());
    plc.SetCoil(static_cast<uint16_t>(s20), true);
    ASSERT_TRUE(WaitFor([this] { return view->GetPainter().GetMonitoredValue("S20") == 1; }));
    view->viewport()->repaint();
    EXPECT_TRUE(Step20Blue());
    Shot(sfc, "sfc-monitor.png");
    // The IL block shows its value rows while monitoring.
    ClickCell(10, 1);
    ASSERT_EQ(sfc->GetDetailPane(), sfc->GetIlPane());
    ASSERT_TRUE(WaitFor([this] {
        const auto& list = sfc->MonitorClient().m_monitorElements;
        return std::find(list.begin(), list.end(), "X003") != list.end();
    }));
    EXPECT_TRUE(sfc->GetIlPane()->IsMonitorRow(1));
    // X003 is off in the PLC: its value row says so once a pass came back.
    EXPECT_TRUE(WaitFor([this] { return !sfc->GetIlPane()->CellText(1, kIlOperand1Column).empty(); }));
    Shot(sfc, "sfc-monitor-il.png");
    // Closing while monitoring is refused.
    script.messages.clear();
    sfc->close();
    QApplication::processEvents();
    EXPECT_EQ(CSFCFrame::Of(*frame), sfc);
    EXPECT_EQ(script.messages, (std::vector<std::string>{platform::GbkToUtf8(LoadDocumentString(61471))}));
    script.messages.clear();
    frame->RunCommand(kCmdMonitor);
    EXPECT_FALSE(frame->IsMonitoring());
    EXPECT_FALSE(sfc->GetIlPane()->IsMonitorRow(1));
    // A name of 12 bytes is cut, the first of two values counts, none clears.
    sfc->MonitorClient().OnMonitorValues({{"S20", 1}, {"S20", 0}, {"S2000000000000", 1}});
    EXPECT_EQ(view->GetPainter().GetMonitoredValue("S20"), 1);
    EXPECT_EQ(view->GetPainter().GetMonitoredValue("S2000000000000"), -1);
    sfc->MonitorClient().OnMonitorValues({});
    EXPECT_EQ(view->GetPainter().GetMonitoredValue("S20"), -1);
}

TEST_F(SfcWindowTest, TheStartChecksThePlcFirst)
{
    OpenChart();
    Connect();
    // F3 in the pane's ladder starts the chart's monitoring with one model read.
    ClickCell(4, 1);
    plc.ClearLog();
    QTest::keyClick(sfc->GetLadderPane(), Qt::Key_F3);
    ASSERT_TRUE(frame->IsMonitoring());
    EXPECT_EQ(plc.Requests(kFnReadRegisters).front(), BuildReadRegistersFrame(1, 0x6279, 1));
    frame->RunCommand(kCmdMonitor);
    EXPECT_FALSE(frame->IsMonitoring());

    // Another function byte, the other model class: each its message.
    plc.InjectFault(FakePlcFault::WrongFunction, 1, kFnReadRegisters);
    frame->RunCommand(kCmdMonitor);
    EXPECT_FALSE(frame->IsMonitoring());
    plc.ClearFaults();
    plc.SetModel(1);  // a JQX model against the project's
    frame->RunCommand(kCmdMonitor);
    EXPECT_FALSE(frame->IsMonitoring());
    ASSERT_EQ(script.messages.size(), 2u);
    EXPECT_EQ(script.messages[0], "读PLC机型失败!");
    EXPECT_NE(script.messages[1].find("机型不符"), std::string::npos);
    script.messages.clear();
    plc.SetModel(static_cast<uint16_t>(frame->m_nModelCode));

    // State 0x401: the password is asked once while the project is open;
    // Cancel sends nothing more.
    plc.SetPassword("1234ABCD", 1, 4);
    script.passwords.push_back(std::nullopt);
    plc.ClearLog();
    frame->RunCommand(kCmdMonitor);
    EXPECT_FALSE(frame->IsMonitoring());
    EXPECT_TRUE(plc.Requests(kFnCommand).empty());
    script.passwords.push_back(std::string("1234ABCD"));
    frame->RunCommand(kCmdMonitor);
    EXPECT_TRUE(frame->IsMonitoring());
    frame->RunCommand(kCmdMonitor);
    frame->RunCommand(kCmdMonitor);
    EXPECT_TRUE(frame->IsMonitoring());
    EXPECT_TRUE(script.passwords.empty());
    frame->RunCommand(kCmdMonitor);

    // A PLC that does not answer: its message, monitoring off.
    plc.InjectFault(FakePlcFault::NoAnswer, 5);
    frame->RunCommand(kCmdMonitor);
    EXPECT_FALSE(frame->IsMonitoring());
    EXPECT_FALSE(script.messages.empty());
    script.messages.clear();
}

TEST_F(SfcWindowTest, SimulatingShowsTheActiveStep)
{
    // The main program sets step 20 on the first scan.
    OpenChart(0);
    CPlcProgram* main = frame->m_pDoc->GetUnit(0);
    main->m_lines.clear();
    main->AppendLine(kIlInstruction, 1, "LD M8002");
    main->AppendLine(kIlInstruction, 1, "SET S20");
    frame->RunCommand(kCmdSimulate);
    ASSERT_TRUE(frame->IsSimulating()) << (script.messages.empty() ? "" : script.messages.back());
    ASSERT_TRUE(WaitFor([this] {
        view->viewport()->repaint();
        return Step20Blue();
    }));
    Shot(sfc, "sfc-simulate.png");
}

} // namespace

namespace {

TEST_F(SfcWindowTest, UndoAndRedoRunFromTheKeysAndTheEditMenu)
{
    OpenChart();
    chart->PutCell(kSfcStep, kSfcBranchPiece, "30", "", 13, 3);
    ClickCell(13, 3);  // compiles the ladder of the cell left
    const std::vector<uint8_t> before = view->UnitBytes();
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(chart->GetCell(13, 3), nullptr);
    const std::vector<uint8_t> after = view->UnitBytes();
    frame->UpdateCommandUi();
    ASSERT_TRUE(frame->GetAction(57643)->isEnabled());
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    chart = view->GetChart();
    ASSERT_NE(chart->GetCell(13, 3), nullptr) << testing::PrintToString(script.messages) << view->UndoFiles().size()
                                              << view->RedoFiles().size();
    EXPECT_EQ(view->UnitBytes(), before);
    EXPECT_EQ(Position(), (std::pair<int32_t, int32_t>{13, 3}));
    frame->UpdateCommandUi();
    ASSERT_TRUE(frame->GetAction(32796)->isEnabled());
    frame->GetAction(32796)->trigger();  // Edit, Redo
    EXPECT_EQ(view->UnitBytes(), after);
    EXPECT_EQ(view->GetChart()->GetCell(13, 3), nullptr);
    frame->m_bModified = 0;
}

TEST_F(SfcWindowTest, TheChartKeepsTheSharedCommandsWhileAWidgetOutsideThePanesTakesTheFocus)
{
    OpenChart();
    ClickCell(4, 1);
    ASSERT_EQ(sfc->GetDetailPane(), sfc->GetLadderPane());
    ASSERT_FALSE(sfc->IsDetailPaneActive());
    // The project tree takes the focus (its keys go on to the editor); the
    // chart stays the pane the user works in.
    frame->GetProjectTreeCtrl()->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(sfc->IsDetailPaneActive());
    EXPECT_EQ(CSFCFrame::CommandLadderView(*frame), nullptr);
    frame->UpdateCommandUi();
    EXPECT_FALSE(frame->GetAction(32841)->isEnabled());  // the ladder's contact tool
    view->setFocus();
    QTest::mouseClick(sfc->GetLadderPane()->viewport(), Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_TRUE(sfc->IsDetailPaneActive());
    frame->UpdateCommandUi();
    EXPECT_TRUE(frame->GetAction(32841)->isEnabled());
}

TEST_F(SfcWindowTest, F4InThePanesLadderCompilesTheCell)
{
    OpenChart();
    ClickCell(4, 1);
    ASSERT_EQ(sfc->GetDetailPane(), sfc->GetLadderPane());
    QTest::mouseClick(sfc->GetLadderPane()->viewport(), Qt::LeftButton, {}, QPoint(60, 20));
    ASSERT_TRUE(sfc->IsDetailPaneActive());
    CSfcCell* step = chart->GetCell(4, 1);
    step->m_bError = 1;
    frame->UpdateCommandUi();
    ASSERT_TRUE(frame->GetAction(32744)->isEnabled());
    QTest::keyClick(sfc->GetLadderPane(), Qt::Key_F4);
    EXPECT_EQ(step->m_bError, 0);
    EXPECT_TRUE(script.messages.empty());
    // A ladder that does not compile keeps the pane with SFC error 1.
    SetLadder(*step, {"X002"}, 2);
    sfc->SetDetailPane(kSfcPaneLadder, nullptr);
    QTest::mouseClick(sfc->GetLadderPane()->viewport(), Qt::LeftButton, {}, QPoint(60, 20));
    QTest::keyClick(sfc->GetLadderPane(), Qt::Key_F4);
    EXPECT_EQ(step->m_bError, 1);
    EXPECT_TRUE(sfc->IsDetailPaneActive());
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0],
              platform::GbkToUtf8(CResourceTexts::GetInstance()->FindSFCErrStr(kSfcErrorCellLadder)));
}

// The paint events a widget gets.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// F4 on the chart draws every cell's ladder again from its lines, the one
// in the pane too: the pane shows the new drawing at once, not the rows it
// held before.
TEST_F(SfcWindowTest, F4OnTheChartShowsThePanesLadderAsTheCompileDrewIt)
{
    OpenChart();
    // Step 20's action as a project may hold it: two empty rows above its
    // rung, which a drawing from its lines does not have.
    CLadderProgram* action = chart->GetCell(4, 1)->GetLadder();
    action->InsertEmptyRung(0);
    action->InsertEmptyRung(0);
    ClickCell(4, 1);
    ASSERT_EQ(sfc->GetLadderPane()->GetProgram(), action);
    const int32_t rows = action->RungCount();
    QApplication::processEvents();
    PaintCount paints(sfc->GetLadderPane()->viewport());
    QApplication::processEvents();
    ASSERT_EQ(paints.count, 0);
    QTest::keyClick(view, Qt::Key_F4);
    QApplication::processEvents();
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(action->RungCount(), rows - 2);
    EXPECT_GT(paints.count, 0);
}

// F4 on the chart draws the pane's ladder anew from its lines: an action
// of 70 rungs and 60 empty rows, scrolled to its foot, is its 70 rungs
// again, and the pane's scroll range and place are at once those a new
// choice of the cell gives (the cursor on the first row shown), not a
// place past the end of the ladder.
TEST_F(SfcWindowTest, F4OnTheChartFitsThePanesScrollToItsNewLadder)
{
    OpenChart();
    SetLadder(*chart->GetCell(4, 1), std::vector<std::string>(70, "X002 (Y000)"), 2);
    CLadderProgram* action = chart->GetCell(4, 1)->GetLadder();
    const int32_t drawn = action->RungCount();
    for (int n = 0; n < 60; ++n) {
        action->InsertEmptyRung(0);
    }
    ClickCell(4, 1);
    CLadderView* pane = sfc->GetLadderPane();
    ASSERT_EQ(pane->GetProgram(), action);
    QApplication::processEvents();
    QScrollBar* bar = pane->verticalScrollBar();
    const int tall = bar->maximum();
    bar->setValue(tall);
    QApplication::processEvents();
    Activate();
    QTest::keyClick(view, Qt::Key_F4);
    QApplication::processEvents();
    ASSERT_TRUE(script.messages.empty());
    ASSERT_EQ(action->RungCount(), drawn);
    const std::pair<int, int> afterCompile{bar->maximum(), bar->value()};
    EXPECT_EQ(pane->ScrollY(), bar->value());
    Shot(sfc, "sfc-pane-after-f4.png");
    ClickCell(2, 1);
    ClickCell(4, 1);
    QApplication::processEvents();
    ASSERT_EQ(pane->GetProgram(), action);
    EXPECT_LT(afterCompile.first, tall);
    EXPECT_EQ(afterCompile, (std::pair<int, int>{bar->maximum(), bar->value()}));
}

TEST_F(SfcWindowTest, ThePlcsErrorStepAndGoToStepLeadIntoAStepsAction)
{
    OpenChart();
    Connect();
    ASSERT_EQ(frame->m_pDoc->CompileAll(), 1);
    // The step before the instruction the PLC stopped at.
    int32_t step = 0;
    bool found = false;
    for (std::size_t p = 0; p < frame->m_pDoc->m_programs.size() && !found; ++p) {
        for (const IlLine& line : frame->m_pDoc->m_programs[p].pUnit->m_lines) {
            if (p == 1 && line.text == "OUT Y000") {
                found = true;
                break;
            }
            step += line.IsInstruction() ? line.steps : 0;
        }
    }
    ASSERT_TRUE(found);
    ClickCell(8, 5);
    plc.SetRegister(kRegErrorStep, static_cast<uint16_t>(step));
    frame->RunCommand(32995);
    QApplication::processEvents();
    sfc = CSFCFrame::Of(*frame);
    ASSERT_NE(sfc, nullptr);
    view = sfc->GetChartView();
    EXPECT_EQ(frame->m_pDoc->m_nCurProgram, 1);
    EXPECT_EQ(Position(), (std::pair<int32_t, int32_t>{4, 1}));
    ASSERT_EQ(sfc->GetDetailPane(), sfc->GetLadderPane());
    const CLadderProgram* action = sfc->GetLadderPane()->GetProgram();
    ASSERT_NE(action, nullptr);
    const CLadderRung* rung = action->GetRung(action->m_nCursorRow);
    ASSERT_NE(rung, nullptr);
    const CLadderCell* cell = rung->GetCell(action->m_nCursorColumn);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->m_strText, "Y000");
    Shot(sfc, "sfc-error-step.png");

    // A line of the instruction-list block selects its row in the pane.
    const IlLines& lines = frame->m_pDoc->m_pCurSfc->m_lines;
    const auto out = std::find_if(lines.begin(), lines.end(), [](const IlLine& l) { return l.text == "OUT Y003"; });
    ASSERT_NE(out, lines.end());
    frame->SelectErrorLine(static_cast<int32_t>(out - lines.begin()));
    EXPECT_EQ(Position(), (std::pair<int32_t, int32_t>{10, 1}));
    ASSERT_EQ(sfc->GetDetailPane(), sfc->GetIlPane());
    EXPECT_EQ(sfc->GetIlPane()->FirstSelectedRow(), sfc->GetIlPane()->LineToRow(1));

    // Go to step (32802) on the chart: the transition's condition X001.
    ModalAnswers answers;
    AnswerGoToStep(answers, StepOf("LD X001"));
    ClickCell(8, 5);
    frame->UpdateCommandUi();
    frame->GetAction(32802)->trigger();
    EXPECT_TRUE(answers.Done());
    EXPECT_EQ(Position(), (std::pair<int32_t, int32_t>{5, 1}));
}

TEST_F(SfcWindowTest, TheChartsCheckSelectsTheFaultyCellAndCommentsSwitchFromTheLadder)
{
    OpenChart();
    chart->DeleteCellAt(5, 1);
    ClickCell(8, 5);
    frame->UpdateCommandUi();
    ASSERT_TRUE(frame->GetAction(32816)->isEnabled());
    frame->GetAction(32816)->trigger();
    EXPECT_EQ(Position(), (std::pair<int32_t, int32_t>{chart->m_nErrorRow, chart->m_nErrorColumn}));
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_NE(script.messages[0].find("行"), std::string::npos);
    Shot(sfc, "sfc-check-failed.png");

    // The ladder's show-all-comments switches the chart beside it.
    const bool shown = view->IsShowingComments();
    ClickCell(4, 1);
    QTest::mouseClick(sfc->GetLadderPane()->viewport(), Qt::LeftButton, {}, QPoint(60, 20));
    ASSERT_TRUE(sfc->IsDetailPaneActive());
    frame->GetAction(32845)->trigger();
    EXPECT_EQ(view->IsShowingComments(), !shown);
    // And the chart's own command back.
    ClickCell(4, 1);
    frame->UpdateCommandUi();
    EXPECT_EQ(frame->GetAction(32845)->isChecked(), !shown);
    frame->GetAction(32845)->trigger();
    EXPECT_EQ(view->IsShowingComments(), shown);
    frame->m_bModified = 0;
}

} // namespace

// Edit > Delete row, reached by its keys (Alt+E, D, Return), on a
// transition's row of a chart that compiles: the row stays whole and the
// user is told, so go to step still finds the transition. The chart's own
// menu deletes the row of the instruction-list block below it, which cuts
// nothing, and F4 then compiles.
TEST_F(SfcWindowTest, DeleteRowKeepsAChartThatCompilesWholeFromTheKeysAndTheChartMenu)
{
    OpenChart();
    Activate();
    frame->m_bModified = 0;
    ClickCell(5, 1);
    const std::vector<uint8_t> before = view->UnitBytes();
    QTest::keyClick(frame, Qt::Key_E, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_D);  // two items carry D: the first is made current
    ASSERT_NE(menu->activeAction(), nullptr);
    EXPECT_EQ(menu->activeAction()->data().toInt(), 32769);
    QTest::keyClick(menu, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(63606)}));
    EXPECT_EQ(view->UnitBytes(), before);
    EXPECT_EQ(frame->m_bModified, 0);
    EXPECT_EQ(Position(), (std::pair<int32_t, int32_t>{5, 1}));
    ASSERT_NE(Chart().GetCell(5, 1), nullptr);
    EXPECT_EQ(Chart().GetCell(5, 1)->m_nKind, kSfcTransition);
    Shot(sfc, "sfc-delete-row-refused.png");

    // Go to step finds the transition's condition.
    ASSERT_EQ(frame->m_pDoc->CompileCurrentProgram(), 1);
    ModalAnswers answers;
    AnswerGoToStep(answers, StepOf("LD X001"));
    ClickCell(8, 5);
    ASSERT_TRUE(ClickMenuItem(32802));
    EXPECT_TRUE(answers.Done());
    EXPECT_EQ(Position(), (std::pair<int32_t, int32_t>{5, 1}));
    EXPECT_EQ(script.messages.size(), 1u);

    EXPECT_FALSE(HasLine(ChartMenuAndCompile(10, 1, 32850), "OUT Y003"));
    EXPECT_EQ(script.messages.size(), 1u);
    frame->m_bModified = 0;
}

// Delete column from the Edit menu's keys on the middle leg of three: its
// line piece takes the whole line, the third leg would hang, so the chart
// stays as it was and the user is told; the chart menu's delete column
// on a parallel's second leg takes the leg with its step, and F4 compiles.
TEST_F(SfcWindowTest, DeleteColumnKeepsAChartThatCompilesWholeFromTheKeysAndTheChartMenu)
{
    OpenChart();
    chart->DeleteAllRows();
    SetLadder(*chart->PutCell(kSfcInitialStep, kSfcBranchPiece, "0", "", 1, 1), {"X004 (Y004)"}, 2);
    chart->PutCell(kSfcSelLeft, kSfcBranchPiece, "", "", 2, 1);
    chart->PutCell(kSfcSelBranchMiddle, kSfcBranchPiece, "", "", 2, 2);
    chart->PutCell(kSfcSelBranchRight, kSfcBranchPiece, "", "", 2, 3);
    for (int32_t column = 1; column <= 3; ++column) {
        SetLadder(*chart->PutCell(kSfcTransition, kSfcBranchPiece, std::to_string(column), "", 3, column),
                  {"X00" + std::to_string(column) + " #TRAN"}, 1);
        chart->PutCell(column == 2 ? kSfcEnd : kSfcJump, kSfcBranchPiece, "0", "", 4, column);
    }
    view->OnInitialUpdate();
    ASSERT_EQ(frame->m_pDoc->CompileCurrentProgram(), 1);
    Activate();
    frame->m_bModified = 0;
    ClickCell(3, 2);
    const std::vector<uint8_t> before = view->UnitBytes();
    QTest::keyClick(frame, Qt::Key_E, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_E);
    if (menu->isVisible()) {
        ASSERT_NE(menu->activeAction(), nullptr);
        EXPECT_EQ(menu->activeAction()->data().toInt(), 32830);
        QTest::keyClick(menu, Qt::Key_Return);
    }
    QApplication::processEvents();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(63607)}));
    EXPECT_EQ(view->UnitBytes(), before);
    EXPECT_EQ(frame->m_bModified, 0);
    EXPECT_EQ(Position(), (std::pair<int32_t, int32_t>{3, 2}));
    ASSERT_NE(Chart().GetCell(3, 3), nullptr);
    Shot(sfc, "sfc-delete-column-refused.png");

    // A parallel's second leg with its step goes from the chart's menu.
    Chart().DeleteAllRows();
    SetLadder(*Chart().PutCell(kSfcInitialStep, kSfcBranchPiece, "0", "", 1, 1), {"X004 (Y004)"}, 2);
    SetLadder(*Chart().PutCell(kSfcTransition, kSfcBranchPiece, "0", "", 2, 1), {"X000 #TRAN"}, 1);
    Chart().PutCell(kSfcParLeft, kSfcBranchPiece, "", "", 3, 1);
    Chart().PutCell(kSfcParBranchRight, kSfcBranchPiece, "", "", 3, 2);
    SetLadder(*Chart().PutCell(kSfcStep, kSfcBranchPiece, "30", "", 4, 1), {"X002 (Y000)"}, 2);
    SetLadder(*Chart().PutCell(kSfcStep, kSfcBranchPiece, "40", "", 4, 2), {"X003 (Y001)"}, 2);
    Chart().PutCell(kSfcParLeft, kSfcMergePiece, "", "", 5, 1);
    Chart().PutCell(kSfcParMergeRight, kSfcMergePiece, "", "", 5, 2);
    SetLadder(*Chart().PutCell(kSfcTransition, kSfcBranchPiece, "1", "", 6, 1), {"X001 #TRAN"}, 1);
    Chart().PutCell(kSfcJump, kSfcBranchPiece, "0", "", 7, 1);
    view->OnInitialUpdate();
    ASSERT_EQ(frame->m_pDoc->CompileCurrentProgram(), 1);
    const IlLines& lines = ChartMenuAndCompile(4, 2, 32853);
    EXPECT_TRUE(HasLine(lines, "STL S30"));
    EXPECT_FALSE(HasLine(lines, "STL S40"));
    EXPECT_EQ(script.messages.size(), 1u);
    frame->m_bModified = 0;
}

// Every item of the chart's menu, chosen by a right click on a cell, does
// what its Edit menu command (or key) does after a left click on the same
// cell, and is enabled when that command is: the same steps run once
// through the chart's menu and, undone, once through the menu bar, with
// the same chart, the same messages and the same enabled states after
// each.
TEST_F(SfcWindowTest, TheChartMenusItemsDoWhatTheirMenuCommandsDo)
{
    OpenChart();
    Activate();
    constexpr int kDeleteKey = 0;
    struct Step {
        const char* what;
        int context, menu;
        int32_t row, column;
    };
    const Step steps[] = {
        {"copy step 20", 32848, 57634, 4, 1},
        {"paste it below the block", 32849, 57637, 13, 1},
        {"paste again with the buffer taken", 32849, 57637, 16, 1},
        {"insert rows above step 20", 32851, 32797, 4, 1},
        {"delete the inserted row", 32850, 32769, 4, 1},
        {"insert a column", 32852, 32829, 4, 2},
        {"delete that column", 32853, 32830, 4, 2},
        {"delete the first column", 32853, 32830, 4, 1},
        {"delete the pasted step", 32846, kDeleteKey, 16, 1},
        {"cut the instruction-list block", 32847, 57635, 13, 1},
    };
    struct After {
        bool enabled;
        std::vector<uint8_t> bytes;
        std::size_t messages;
    };
    const auto run = [&](bool contextMenu) {
        std::vector<After> afters;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            Activate();
            ClickCell(step.row, step.column);
            bool enabled = true;
            if (contextMenu) {
                const std::optional<bool> item =
                    EnabledIn(RightClickMenu(view->viewport(), Inside(step.row, step.column), step.context), step.context);
                EXPECT_TRUE(item.has_value());
                enabled = item.value_or(false);
            } else if (step.menu == kDeleteKey) {
                QTest::keyClick(view, Qt::Key_Delete);
            } else {
                enabled = ClickMenuItem(step.menu);
            }
            afters.push_back({enabled, view->UnitBytes(), script.messages.size()});
        }
        return afters;
    };
    // Leaving a cell redraws its ladder from its compiled lines: all of them
    // drawn so once, the undo steps lead back to the start.
    ASSERT_EQ(frame->m_pDoc->CompileCurrentProgram(), 1);
    const std::vector<uint8_t> start = view->UnitBytes();
    const std::vector<After> byContext = run(true);
    // Back to the start by Ctrl+Z.
    for (int i = 0; i < 20 && view->UnitBytes() != start; ++i) {
        Activate();
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    }
    ASSERT_EQ(view->UnitBytes(), start);
    script.messages.clear();
    const std::size_t contextMessages = byContext.back().messages;
    const std::vector<After> byMenu = run(false);
    ASSERT_EQ(byMenu.size(), byContext.size());
    for (std::size_t i = 0; i < byMenu.size(); ++i) {
        SCOPED_TRACE(steps[i].what);
        EXPECT_EQ(byContext[i].enabled, byMenu[i].enabled);
        EXPECT_TRUE(byContext[i].bytes == byMenu[i].bytes);
        EXPECT_EQ(byContext[i].messages, byMenu[i].messages);
    }
    EXPECT_FALSE(byContext[2].enabled);   // nothing left to paste
    EXPECT_EQ(contextMessages, 1u);       // the first column cannot go
    EXPECT_TRUE(byContext[0].bytes != byContext[1].bytes);
    EXPECT_TRUE(byContext[3].bytes != byContext[4].bytes);
    EXPECT_TRUE(byContext[7].bytes != byContext[8].bytes);
    EXPECT_TRUE(byContext[8].bytes != byContext[9].bytes);

    // Edit symbol opens the dialog on the cell as a double click does.
    for (const bool contextMenu : {true, false}) {
        ModalAnswers answers;
        std::string number;
        answers.Expect([&number](QWidget* modal) {
            auto* edit = modal->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            number = edit->text().toStdString();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        Activate();
        ClickCell(7, 1);
        if (contextMenu) {
            EXPECT_EQ(EnabledIn(RightClickMenu(view->viewport(), Inside(7, 1), 32854), 32854), std::optional<bool>(true));
        } else {
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, Inside(7, 1));
        }
        QApplication::processEvents();
        EXPECT_TRUE(answers.Done());
        EXPECT_EQ(number, "20");
    }
    frame->m_bModified = 0;
}

// The detail pane's menus act on the pane: the ladder's insert row and
// undo change the step's action as the Edit menu's do, the chart stays.
TEST_F(SfcWindowTest, TheDetailPanesMenuActsOnTheStepsLadder)
{
    OpenChart();
    Activate();
    ClickCell(4, 1);
    ASSERT_EQ(sfc->GetDetailPane(), sfc->GetLadderPane());
    CLadderView* ladder = sfc->GetLadderPane();
    const CLadderProgram* action = ladder->GetProgram();
    ASSERT_NE(action, nullptr);
    const std::size_t rungs = action->m_rungs.size();
    const QPoint onRung(60, 20);

    QTest::mouseClick(ladder->viewport(), Qt::LeftButton, {}, onRung);
    EXPECT_EQ(EnabledIn(RightClickMenu(ladder->viewport(), onRung, 32865), 32865), std::optional<bool>(true));
    EXPECT_EQ(ladder->GetProgram()->m_rungs.size(), rungs + 1);
    EXPECT_EQ(Chart().GetCell(4, 1)->m_nKind, kSfcStep);
    const std::size_t byContext = ladder->GetProgram()->m_rungs.size();

    // The pane's undo takes the row back; the chart's undo list is not touched.
    const std::size_t chartUndo = view->UndoFiles().size();
    EXPECT_EQ(EnabledIn(RightClickMenu(ladder->viewport(), onRung, 57643), 57643), std::optional<bool>(true));
    EXPECT_EQ(ladder->GetProgram()->m_rungs.size(), rungs);
    EXPECT_EQ(view->UndoFiles().size(), chartUndo);

    // The Edit menu's insert row, with the pane worked in, does the same.
    QTest::mouseClick(ladder->viewport(), Qt::LeftButton, {}, onRung);
    ASSERT_TRUE(ClickMenuItem(32797));
    EXPECT_EQ(ladder->GetProgram()->m_rungs.size(), byContext);
    EXPECT_EQ(Chart().GetCell(4, 1)->m_nKind, kSfcStep);
    EXPECT_EQ(view->UndoFiles().size(), chartUndo);
    frame->m_bModified = 0;
}
