// Monitoring in the running frame, offscreen, against the fake PLC on a
// pseudo-terminal: the ladder window polled by real pass threads from the
// 100 ms timer, an element monitor window refreshed by its 1 s timer, and
// the element set dialog; each grabbed to a PNG to be looked at.

#include "FrameFixture.h"

#include "il/ui/BooleanFrame.h"
#include "il/ui/BooleanView.h"
#include "ladder/ui/LadderFrame.h"
#include "ladder/ui/LadderView.h"
#include "monitor/ui/ElementMonitorDlg.h"
#include "monitor/ui/ElementSetDlg.h"
#include "tests/ladder/IlToLadderTestKit.h"
#include "link/PlcFrames.h"
#include "program/BooleanProgram.h"
#include "tests/support/FakePlc.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <filesystem>

namespace {

std::string ShotPath(const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vantor-shots";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < timeoutMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return condition();
}

class MonitorWindowsTest : public FrameTest {
protected:
    void TearDown() override
    {
        frame->SetMonitoring(false);
        frame->StopMonitorWorker();
        frame->m_pLink.reset();
        frame->m_bConnected = 0;
        FrameTest::TearDown();
    }

    void Connect()
    {
        frame->m_pLink = std::make_unique<CPlcLink>(frame);
        ASSERT_TRUE(frame->m_pLink->InitComm(plc.DevicePath(), plc.Format(), 500, CPlcLink::kBufferSize,
                                             CPlcLink::kBufferSize));
        frame->m_bConnected = 1;
        frame->m_bSyncedWithPlc = 1;
    }

    FakePlc plc;
};

int32_t Watched(const CLadderView& view, const std::string& name)
{
    for (const MonitorValueEntry& entry : view.MonitorValues()) {
        if (MonitorValueName(entry) == name) {
            return entry.nValue;
        }
    }
    return -1;
}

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
    plc.SetRegister(17208, 123);
    frame->RunCommand(32808);
    ASSERT_TRUE(frame->IsMonitoring());
    ASSERT_TRUE(WaitFor([&] { return Watched(*view, "D0") == 123; }));
    plc.ClearLog();
    plc.SetRegister(17208, 4567);
    ASSERT_TRUE(WaitFor([&] { return Watched(*view, "D0") == 4567; }));
    // Each pass begins with the PLC state: the change shows within two
    // passes (a third may have begun meanwhile), however loaded the machine.
    const std::vector<FakePlcRequest> log = plc.Log();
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
    const std::string tail(14, ' ');
    ASSERT_TRUE(WaitFor([&] { return ValueRowText(*view, "D0") == "123" + tail + ")"; }));
    plc.ClearLog();
    plc.SetRegister(17208, 4567);
    ASSERT_TRUE(WaitFor([&] { return ValueRowText(*view, "D0") == "4567" + tail + ")"; }));
    const std::vector<FakePlcRequest> log = plc.Log();
    const auto passes = std::count_if(log.begin(), log.end(), [](const FakePlcRequest& request) {
        return request.frame == BuildReadBitsFrame(1, kCoilErrorState, 8);
    });
    EXPECT_LE(passes, 3);
    EXPECT_EQ(ValueRowText(*view, "X000"), "ON");
    EXPECT_EQ(ValueRowText(*view, "D20"), "131071" + tail + ")");
    QApplication::processEvents();
    EXPECT_TRUE(frame->grab().save(QString::fromStdString(ShotPath("il-monitor.png"))));

    // A PLC that stops answering stops monitoring with its text; the value
    // rows go with it.
    plc.InjectFault(FakePlcFault::NoAnswer, 1000);
    ASSERT_TRUE(WaitFor([&] { return !frame->IsMonitoring(); }));
    ASSERT_TRUE(WaitFor([&] { return !script.messages.empty(); }));
    EXPECT_EQ(ValueRowText(*view, "D0"), "");
    plc.ClearFaults();
    script.messages.clear();
}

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

TEST_F(MonitorWindowsTest, ElementMonitorWindowsRefreshFromThePlc)
{
    NewProject(1);
    Connect();
    for (int m = 0; m < 40; m += 3) {
        plc.SetCoil(static_cast<uint16_t>(512 + m), true);
    }
    plc.SetRegister(16384 + 2, 37);    // T2 current value
    plc.SetRegister(25752 + 2, 100);   // T2 set value
    plc.SetCoil(3072 + 2, true);
    for (const auto& [start, shot] : {std::pair{"M0", "element-monitor-m.png"}, std::pair{"T0", "element-monitor-t.png"}}) {
        CElementMonitorDlg window(*frame, frame);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.resize(760, 420);
        window.show();
        window.findChild<QLineEdit*>()->setText(start);
        window.Start();
        ASSERT_TRUE(window.Model().IsRunning()) << start;
        window.RefreshNow();
        const auto& rows = window.Model().Rows();
        if (std::string(start) == "T0") {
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

TEST_F(MonitorWindowsTest, TheElementSetDialogWritesThePlc)
{
    NewProject(1);
    Connect();
    CElementSetDlg dialog(*frame, frame);
    dialog.Model().m_strBitElement = "M10";
    dialog.Model().m_strWordElement = "D0";
    dialog.ShowModel();
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(dialog.grab().save(QString::fromStdString(ShotPath("element-set.png"))));
    EXPECT_EQ(dialog.Model().OnSetBit(), 0);
    EXPECT_TRUE(plc.Coil(522));
}

} // namespace
