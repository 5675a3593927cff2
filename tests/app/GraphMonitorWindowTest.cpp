// The graph monitor in the running frame, offscreen: the command in the
// PLC menu opening the modal window with the frame's curves, the curve
// dialog, three curves sampled by the real 100 ms timer from the running
// simulator, and the element set button; grabbed to PNGs to be looked at.

#include "FrameFixture.h"
#include "ModalAnswers.h"

#include "app/ui/ListCtrls.h"
#include "monitor/ui/CurveDlg.h"
#include "monitor/ui/ElementSetDlg.h"
#include "monitor/ui/GraphMonitorDlg.h"
#include "monitor/ScopePainter.h"
#include "monitor/ui/ScopeCtrl.h"
#include "app/ui/QtDrawContext.h"
#include "tests/support/FakePlc.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QElapsedTimer>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <filesystem>

namespace {

// Numbers that GetAction and RunCommand take. The simulate command is a toggle: the same number
// starts and ends the simulation, so IsSimulating has to be asked before using it to stop.
enum : int {
    kCmdSimulate = 32977,
    kCmdGraphMonitor = 32978,
};

std::string ShotPath(const std::string& name)
{
    // Pictures go to a shared temporary folder and stay there after the run. The folder is made on
    // each call, because saving an image does not create missing folders.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vantor-shots";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

// The user's OK on the curve dialog as it stands, after `edit` changed it.
CGraphMonitorDlgModel::CurveDialogRunner Confirm(std::function<void(CCurveDlgModel&)> edit)
{
    // Takes the place of the modal loop. The edit runs after OnInitDialog, so that initialisation
    // cannot overwrite it, and before OnOK, which checks it. OnOK gives 0 when it accepts; with
    // other results the runner returns false, as if the dialog had not been confirmed. The edit is
    // captured by value, so the runner may outlive the call that made it.
    return [edit](CCurveDlgModel& dialog) {
        dialog.OnInitDialog();
        edit(dialog);
        return dialog.OnOK() == 0;
    };
}

// Adds to the frame fixture a way to run a short program in the simulator, and a teardown that
// undoes what these tests leave in the frame.
class GraphMonitorWindowTest : public FrameTest {
protected:
    void TearDown() override
    {
        // The simulation ends first, while the frame is still whole. Then the curves and the
        // modified mark are cleared, so that the base teardown finds a frame with nothing unsaved.
        // The null checks cover a test that failed before it had a frame.
        if (frame != nullptr && frame->IsSimulating()) {
            frame->RunCommand(kCmdSimulate);
        }
        if (frame != nullptr) {
            frame->m_graphEntries.clear();
            frame->m_bModified = 0;
        }
        FrameTest::TearDown();
    }

    // Replaces the first program's lines with the given statements and starts the simulator. It
    // needs an open project and no running simulation, since the command would otherwise end that
    // one. The ASSERT returns from this helper alone, not from the test that called it.
    void Simulate(const std::vector<std::string>& statements)
    {
        CPlcProgram* unit = frame->m_pDoc->GetUnit(0);
        unit->m_lines.clear();
        for (const std::string& text : statements) {
            unit->AppendLine(kIlInstruction, 1, text);
        }
        frame->RunCommand(kCmdSimulate);
        ASSERT_TRUE(frame->IsSimulating());
    }
};

TEST_F(GraphMonitorWindowTest, ThePlcMenuOpensTheWindowWithTheFramesCurves)
{
    NewProject(0);
    // The enabled state is read after UpdateCommandUi, which brings the actions up to date. With
    // neither a simulation nor a PLC the monitor is disabled.
    frame->UpdateCommandUi();
    EXPECT_FALSE(frame->GetAction(kCmdGraphMonitor)->isEnabled());
    bool inMenu = false;
    // A std::function, because a lambda cannot call itself by its own name. An action with a
    // submenu is only descended into; the others are compared by command number, and the one found
    // must also have the expected text.
    std::function<void(const QList<QAction*>&)> find = [&](const QList<QAction*>& actions) {
        for (QAction* action : actions) {
            if (action->menu() != nullptr) {
                find(action->menu()->actions());
            } else if (action->data().toInt() == kCmdGraphMonitor) {
                inMenu = action->text() == QStringLiteral("图形监控(&K)");
            }
        }
    };
    find(frame->menuBar()->actions());
    EXPECT_TRUE(inMenu);

    Simulate({"LD M8000", "OUT Y000", "END"});
    frame->UpdateCommandUi();
    EXPECT_TRUE(frame->GetAction(kCmdGraphMonitor)->isEnabled());
    GraphMonitorEntry kept;
    kept.colour = Rgb(255, 0, 0);
    kept.element = "Y000";
    kept.bits = 1;
    kept.maximum = 1;
    frame->m_graphEntries = {kept};

    ModalAnswers modals;
    int listed = 0;
    QStringList menuTexts;
    std::vector<bool> menuEnabled;
    // Registered before RunCommand, which does not return until the window closes. The handler
    // runs in between, so what it sees is copied into the locals above and checked afterwards.
    modals.Expect([&](QWidget* modal) {
        auto* window = qobject_cast<CGraphMonitorDlg*>(modal);
        ASSERT_NE(window, nullptr);
        listed = window->List()->Core().GetRowCount();
        window->Model().OnAddCurve(Confirm([](CCurveDlgModel& dialog) { dialog.m_wordPage.m_strElement = "D8"; }));
        const std::unique_ptr<QMenu> menu = window->MakeContextMenu();
        for (QAction* action : menu->actions()) {
            menuTexts << action->text();
            menuEnabled.push_back(action->isEnabled());
        }
        // Accepting hands the window's curves back to the frame: the one kept before plus D8 make
        // two. The next test ends with reject and leaves the frame's list empty.
        window->accept();
    });
    frame->RunCommand(kCmdGraphMonitor);
    EXPECT_TRUE(modals.Done());
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(menuTexts, (QStringList{QStringLiteral("添加(&A)"), QStringLiteral("删除(&D)")}));
    EXPECT_EQ(menuEnabled, (std::vector<bool>{true, true}));
    ASSERT_EQ(frame->m_graphEntries.size(), 2u);
    EXPECT_EQ(frame->m_graphEntries[1].element, "D8");
    EXPECT_EQ(frame->m_graphEntries[1].colour, Rgb(0, 255, 0));
}

TEST_F(GraphMonitorWindowTest, ThreeCurvesFromTheRunningSimulator)
{
    NewProject(0);
    // M8013 is the one-second clock and INCP acts on its rising edge, so D0 grows by one a second.
    // M8000 is on while the program runs, so INC raises D1 in every scan.
    Simulate({"LD M8013", "INCP D0", "LD M8000", "INC D1", "END"});
    CGraphMonitorDlg window(*frame, frame);
    window.resize(760, 580);
    window.show();
    QApplication::processEvents();

    // The first curve through the curve dialog as the user fills it.
    ModalAnswers modals;
    modals.Expect([&](QWidget* modal) {
        auto* dialog = qobject_cast<CCurveDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("增加"));
        CCurveWordPageDlg* page = dialog->WordPage();
        // Not a number, so the first accept must be refused with a message. The answer to that
        // message is registered before accept, because the message box opens inside that call.
        page->findChild<QLineEdit*>(QStringLiteral("maximum"))->setText(QStringLiteral("abc"));
        modals.ExpectMessage();
        dialog->accept();  // refused: the dialog stays
        page->findChild<QLineEdit*>(QStringLiteral("maximum"))->setText(QStringLiteral("8"));
        dialog->grab().save(QString::fromStdString(ShotPath("graph-curve-dialog.png")));
        dialog->accept();
    });
    // Opens the real dialog, which the handler above fills. The two curves after it go through the
    // model with Confirm and show no dialog. Their order fixes the channels read below: 0 is D0, 1
    // is M8013, 2 is D1.
    window.AddCurve();
    EXPECT_TRUE(modals.Done());
    EXPECT_EQ(modals.messages, std::vector<std::string>{"请键入一个数字。"});
    window.Model().OnAddCurve(Confirm([](CCurveDlgModel& dialog) {
        dialog.OnBitDevice();
        dialog.m_bitPage.m_strElement = "M8013";
    }));
    window.Model().OnAddCurve(Confirm([](CCurveDlgModel& dialog) {
        dialog.m_wordPage.m_strElement = "D1";
        dialog.m_wordPage.m_strMax = "60";
    }));
    ASSERT_EQ(window.Model().m_entries.size(), 3u);
    // The test never typed an element, so D0 is what the dialog offers by itself.
    EXPECT_EQ(window.Model().m_entries[0].element, "D0");
    EXPECT_EQ(window.Model().m_entries[0].maximum, 8.0F);

    window.Start();
    EXPECT_TRUE(window.SampleTimer().isActive());
    EXPECT_EQ(window.SampleTimer().interval(), 100);
    // qWait keeps the event loop running; a plain sleep would block the timer and no sample would
    // be taken.
    QTest::qWait(4000);
    const CScopeModel& scope = window.Model().m_scope;
    // Forty ticks in 4 s; a loaded machine may lose many.
    EXPECT_GE(scope.SampleCount(), 10u);
    const std::vector<ScopePoint> counted = scope.TracePoints(0);
    ASSERT_FALSE(counted.empty());
    // Pixel rows grow downwards, so a larger value has a smaller y. In four seconds D0 rises by
    // about 4 of its maximum of 8, half the range.
    EXPECT_LT(counted.back().y, counted.front().y) << "D0 counts up once a second";
    const std::vector<ScopePoint> clock = scope.TracePoints(1);
    // Ordered by pixel row, so low is the topmost point, where the bit is on. A bit that never
    // changed would give both the same y.
    const auto [low, high] = std::minmax_element(clock.begin(), clock.end(),
                                                 [](ScopePoint a, ScopePoint b) { return a.y < b.y; });
    EXPECT_LT(low->y, high->y) << "M8013 toggles";
    // The image holds the red trace.
    const QImage& image = window.Scope()->Image();
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Only pure red counts; a pixel blended with the background does not.
            red += image.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
        }
    }
    EXPECT_GT(red, 20);
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().save(QString::fromStdString(ShotPath("graph-monitor.png"))));
    window.Stop();
    EXPECT_FALSE(window.SampleTimer().isActive());
    window.reject();
    EXPECT_TRUE(frame->m_graphEntries.empty());
}

TEST_F(GraphMonitorWindowTest, SamplesThePlcOnTheTimerAndTheArrowsStretchTheWindow)
{
    NewProject(0);
    // Declared before the link is made and alive until the end of the test, so that the link can
    // be dropped first.
    FakePlc plc;
    frame->m_pLink = std::make_unique<CPlcLink>(frame);
    ASSERT_TRUE(frame->m_pLink->InitComm(plc.DevicePath(), plc.Format(), 300, CPlcLink::kBufferSize,
                                         CPlcLink::kBufferSize));
    frame->m_bConnected = 1;
    // D registers begin at 17208 in the fake PLC, so D5 is register 17213.
    plc.SetRegister(17208 + 5, 300);  // D5
    GraphMonitorEntry curve;
    curve.colour = Rgb(255, 0, 0);
    curve.element = "D5";
    curve.maximum = 400;
    frame->m_graphEntries = {curve};
    {
        // The window lives in a block of its own, so that it is gone before the frame's link is
        // reset below.
        CGraphMonitorDlg window(*frame, frame);
        window.resize(760, 580);
        window.show();
        QApplication::processEvents();
        window.Start();
        QElapsedTimer waited;
        waited.start();
        // Polls instead of waiting a fixed time: it goes on as soon as five samples are in and
        // gives up after ten seconds.
        while (window.Model().m_scope.SampleCount() < 5 && waited.elapsed() < 10000) {
            QTest::qWait(20);
        }
        window.Stop();
        const CScopeModel& scope = window.Model().m_scope;
        ASSERT_GE(scope.SampleCount(), 5u);
        // 300 is three quarters of 400 and so a quarter of the range above its half, 200. The
        // point is expected that quarter of the plot height above the zero line.
        EXPECT_EQ(scope.TracePoints(0).back().y, scope.ZeroLine() - scope.Plot().Height() / 4);
        // At least one such request for each of the five samples, so the values were read over the
        // link again and again.
        EXPECT_GE(plc.Requests(3).size(), 5u);

        // Three clicks on the right arrow: a window of 21.2 s.
        const std::array<ScopePoint, 3> right = scope.ArrowCorners(CScopeModel::kRightArrow);
        // The mean of a triangle's corners lies inside it, so the click hits the arrow whatever
        // its size and place.
        const QPoint inside((right[0].x + right[1].x + right[2].x) / 3, (right[0].y + right[1].y + right[2].y) / 3);
        for (int click = 0; click < 3; ++click) {
            QTest::mouseClick(window.Scope(), Qt::LeftButton, {}, inside);
        }
        // The window spans four times this value: 4 * 5.3 = 21.2. The tolerance is for steps that
        // binary fractions cannot hold exactly.
        EXPECT_NEAR(scope.Span(), 5.3, 1e-9);
        // Sent directly and with no button held, so that it counts as hovering; the arrow under
        // the pointer is then painted green.
        QMouseEvent move(QEvent::MouseMove, QPointF(inside), window.Scope()->mapToGlobal(QPointF(inside)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window.Scope(), &move);
        EXPECT_EQ(scope.HotArrow(), CScopeModel::kRightArrow);
        EXPECT_EQ(window.Scope()->Image().pixel(inside), qRgb(0, 255, 0));
        EXPECT_TRUE(window.grab().save(QString::fromStdString(ShotPath("graph-monitor-plc.png"))));
        window.reject();
    }
    frame->m_pLink.reset();
    frame->m_bConnected = 0;
}

TEST_F(GraphMonitorWindowTest, TheSetButtonOpensTheElementSetDialogWhileSimulatingWithoutAPlc)
{
    NewProject(0);
    Simulate({"LD M8000", "OUT Y000", "END"});
    CGraphMonitorDlg window(*frame, frame);
    window.show();
    ModalAnswers modals;
    bool opened = false;
    modals.Expect([&](QWidget* modal) {
        // Done is satisfied by whatever modal window came up, so the type is noted separately.
        // Closing it lets SetElement return.
        opened = qobject_cast<CElementSetDlg*>(modal) != nullptr;
        modal->close();
    });
    window.SetElement();
    EXPECT_TRUE(modals.Done());
    EXPECT_TRUE(opened);
    window.reject();
}

// The parts of the trend control the graph monitor leaves unused, painted
// by the real drawing context onto a picture taller than the control, so
// that the band under its panel shows.
TEST(TrendControlPartsTest, TitleStripReadoutAndZeroMarkerInTheirPixels)
{
    CScopeModel scope;
    std::vector<GraphMonitorEntry> curves{{Rgb(255, 0, 0), "D0", 16, 0, 0.0F, 400.0F, 200.0F, 1.0F}};
    scope.AddChannel(curves[0].colour);
    scope.SetClientSize(560, 260);
    // 101 samples, a tenth of a second apart, cover 10 s. One sine period is 2 * pi * 8, about 50
    // samples, so two waves are drawn.
    for (int i = 0; i <= 100; ++i) {
        scope.AddSample(i * 0.1, {120.0 * std::sin(i / 8.0)});
    }
    // 60 of 200 puts the line three tenths down the plot, away from the middle, so a marker that
    // ignored it would miss the pixels checked below.
    scope.SetZeroLine(60, 200);
    scope.SetReadout(-3.14159);
    QImage image(560, 330, QImage::Format_RGB32);
    image.fill(Qt::darkGray);
    {
        // The painter's block ends before the picture is saved and read, since a QPainter must be
        // finished with an image first.
        QPainter painter(&image);
        CQtDrawContext dc(painter, false);
        CScopePainter painterOfScope(dc, scope, curves);
        painterOfScope.Paint();
        painterOfScope.DrawTitle();
        painterOfScope.DrawValueStrip();
        painterOfScope.DrawReadout();
        painterOfScope.DrawZeroMarker(false);
    }
    EXPECT_TRUE(image.save(QString::fromStdString(ShotPath("trend-control-parts.png"))));
    // Turns a DrawColor into the opaque QRgb that pixel() gives for this image, so that the two
    // can be compared.
    const auto colour = [](DrawColor c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); };
    // The title's tile at the band's left, both bitmaps as they are given.
    const DrawBitmap& tile = CScopePainter::TitleTile();
    EXPECT_EQ(image.pixel(1, 1), colour(tile.At(1, 1)));
    EXPECT_EQ(image.pixel(2, 12), colour(tile.At(2, 12)));
    const ScopeRect strip = scope.MarkerStrip();
    const DrawBitmap& marker = CScopePainter::ZeroMarkerBitmap();
    const int32_t top = scope.ZeroMarkerTop(marker.height);
    EXPECT_EQ(image.pixel(strip.left + 5, top + 4), colour(marker.At(5, 4)));
    // Green by number as well, because the line above would also pass if the bitmap itself were
    // wrong.
    EXPECT_EQ(image.pixel(strip.left + 5, top + 4), qRgb(0, 255, 0));
    // The readout box black, its text green, under the panel.
    const ScopeRect band = scope.ValueBand();
    EXPECT_EQ(image.pixel(band.left + 2, band.top + 25), colour(CScopePainter::kPanel));
    int green = 0;
    for (int y = band.top; y < band.bottom; ++y) {
        for (int x = band.left; x < band.right; ++x) {
            green += image.pixel(x, y) == qRgb(0, 255, 0) ? 1 : 0;
        }
    }
    EXPECT_GT(green, 20);
    // Inverted, the marker takes the complement of its colours.
    {
        QPainter painter(&image);
        CQtDrawContext dc(painter, false);
        CScopePainter(dc, scope, curves).DrawZeroMarker(true);
    }
    // Each channel becomes 255 minus itself: green (0, 255, 0) turns to (255, 0, 255), and (34,
    // 34, 68) to (221, 221, 187).
    EXPECT_EQ(image.pixel(strip.left + 5, top + 4), qRgb(255, 0, 255));
    EXPECT_EQ(image.pixel(strip.left + 9, top), qRgb(255 - 0x22, 255 - 0x22, 255 - 0x44));
}

// The control's setters draw the display again with what they changed.
TEST(TrendControlPartsTest, TheControlsSettersRedrawIt)
{
    CScopeModel scope;
    std::vector<GraphMonitorEntry> curves;
    CScopeCtrl control(scope, curves, nullptr);
    control.resize(560, 260);
    // Draws a first picture, without which there would be no pixels to read before the setters are
    // called.
    control.UpdatePlot();
    const QRgb grid = qRgb(192, 192, 192);
    const int32_t x = scope.Plot().left + 10;
    const int32_t quarter = scope.Plot().top + scope.Plot().Height() / 4;
    EXPECT_NE(control.Image().pixel(x, quarter + 5), grid);
    // 50 of 200 is a quarter down from the top of the plot, the row computed above.
    control.SetZeroLine(50, 200);
    EXPECT_EQ(scope.ZeroLine(), quarter);
    EXPECT_EQ(control.Image().pixel(x, quarter), grid);
    control.SetSpan(1.0);
    EXPECT_EQ(scope.Span(), 1.0);
    control.SetReadout(7.5);
    EXPECT_EQ(scope.Readout(), 7.5);
    control.SetTitle("T");
    control.SetValueLabels("L", "U");
    EXPECT_EQ(scope.Title(), "T");
    EXPECT_EQ(scope.Unit(), "U");
}

} // namespace
