// The simulate command without the window: switching on after the checks,
// timer 3's ticks with the real worker slot, RUN and STOP while
// simulating, switching off and closing the project, the settings
// command's rules, and the display copy as the ladder painter reads it.

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "platform/CodePage.h"
#include "platform/SharedLibrary.h"
#include "platform/TimedLock.h"
#include "program/ResourceTexts.h"
#include "simulator/ElementAccess.h"
#include "simulator/PlcSimulator.h"
#include "tests/app/ScriptedPrompts.h"
#include "tests/sfc/SfcTestKit.h"
#include "tests/support/RecordingFrame.h"
#include "tests/support/RecordingProject.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records the panes and the frame's timers as they are set and killed.
class SimFrame : public RecordingFrameCore {
public:
    // The frame hands over GBK text. It is stored as UTF-8 so that it can be compared with the
    // literals in these tests.
    void SetStatusText(int32_t pane, const std::string& text) override { panes[pane] = platform::GbkToUtf8(text); }
    // Setting a timer that is already set just replaces its period, and killing one removes its
    // entry, so the map holds exactly the timers in force.
    void SetFrameTimer(int32_t id, int32_t periodMs) override { timers[id] = periodMs; }
    void KillFrameTimer(int32_t id) override { timers.erase(id); }
    bool HasTimer(int32_t id) const { return timers.count(id) != 0; }

    std::map<int32_t, std::string> panes;
    std::map<int32_t, int32_t> timers;  // id to period, while set

protected:
    bool HasActiveEditor() const override { return true; }
};

class SimulatorCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenRecordingProject(m_lingvar, frame, &script, kProgramIl));
        ASSERT_NE(frame.m_pDoc, nullptr);
    }
    void TearDown() override
    {
        // Every test ends here, including those that leave the simulator on. Closing the project
        // must then end the scan thread as well, and the global frame pointer is reset before the
        // frame is destroyed.
        EXPECT_TRUE(script.AllAnswered());
        frame.m_bModified = 0;
        frame.OnFileClose();
        EXPECT_FALSE(frame.m_worker.HasThread());
        SetMainFrameState(nullptr);
        SetResourceModule(nullptr);
    }

    // Replaces the whole of unit 0, the main program, with the given instructions.
    void Program(const std::vector<std::string>& statements)
    {
        CPlcProgram* unit = frame.m_pDoc->GetUnit(0);
        unit->m_lines.clear();
        for (const std::string& text : statements) {
            unit->AppendLine(kIlInstruction, 1, text);
        }
    }
    // Waits for the scan in progress, as the next tick would find it.
    void FinishScan()
    {
        // The scan runs on the worker thread. Reading a result before it has finished would race
        // with it, so the tests call this before they look at any element.
        while (frame.m_worker.IsRunning()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    int32_t Bit(const char* element)
    {
        int32_t value = -1;
        EXPECT_TRUE(Simulator().ReadOperand(element, &value, kAccessBit)) << element;
        return value;
    }
    // The simulator is made anew for each call and only points at the frame, so it reads and
    // writes the frame's current memory.
    CPlcSimulator Simulator()
    {
        CPlcSimulator simulator;
        simulator.m_pFrame = &frame;
        return simulator;
    }

    SimFrame frame;
    ScriptedPrompts script;

private:
    platform::SharedLibrary m_lingvar;
};

TEST_F(SimulatorCommands, AProgramThatFailsItsCheckIsNotSimulated)
{
    // MPP pops a branch that no MPS has pushed, so the check fails. The command then shows the
    // message and starts neither scan thread, clock nor timer.
    Program({"LD X000", "MPP", "OUT Y000", "END"});
    frame.OnSimulate();
    EXPECT_EQ(script.messages, (std::vector<std::string>{"程序中存在逻辑错误!"}));
    EXPECT_FALSE(frame.IsSimulating());
    EXPECT_FALSE(frame.m_worker.HasThread());
    EXPECT_FALSE(frame.m_simulatorTick.IsRunning());
    EXPECT_FALSE(frame.HasTimer(CMainFrameState::kTimerSimulator));
}

TEST_F(SimulatorCommands, OnScansWithTheTimerAndOffEndsEverything)
{
    // M8002 is on in the first scan only, while SET keeps M0 on afterwards. M0 at 1 with M8002 at
    // 0 later shows that the first scan ran and a second followed.
    Program({"LD M8002", "SET M0", "LD X000", "OUT Y000", "END"});
    ASSERT_TRUE(frame.OnUpdateSimulate());
    frame.OnSimulate();
    ASSERT_TRUE(frame.IsSimulating());
    EXPECT_EQ(frame.m_sim.m_bRun.load(), 1);
    // Timer 3 has a period of 200 ms. The 5 ms clock is separate and has its own thread.
    EXPECT_EQ(frame.timers[CMainFrameState::kTimerSimulator], 200);
    EXPECT_TRUE(frame.m_simulatorTick.IsRunning());
    EXPECT_EQ(frame.m_pSimulatorDisplay, &frame.m_simulatorDisplay);
    EXPECT_FALSE(frame.OnUpdateSimSettings());
    EXPECT_TRUE(frame.OnUpdateGraphMonitor());
    // No timer tick has been given yet: switching on starts the first scan itself.
    FinishScan();
    EXPECT_EQ(Bit("M0"), 1);  // the initial pulse of the first scan

    // This tick starts the second scan and shows the run state in pane 3.
    frame.OnSimulatorTimer();
    EXPECT_EQ(frame.panes[3], "运行");
    EXPECT_TRUE(frame.m_worker.HasThread());
    FinishScan();
    EXPECT_EQ(Bit("M8002"), 0);

    // A rule timer pending at the switch-off is killed, and a start the
    // last scan queued is not taken.
    frame.StartRuleTimer(4, 1000);
    EXPECT_TRUE(frame.HasTimer(CMainFrameState::kTimerFirstRule + 4));
    // The same command switches off when the simulator is on. Timer 3 stays set until its next
    // tick, which clears up after the last scan.
    frame.OnSimulate();
    EXPECT_FALSE(frame.IsSimulating());
    EXPECT_FALSE(frame.m_simulatorTick.IsRunning());
    EXPECT_FALSE(frame.HasTimer(CMainFrameState::kTimerFirstRule + 4));
    frame.StartRuleTimer(5, 0);
    EXPECT_FALSE(frame.HasTimer(CMainFrameState::kTimerFirstRule + 5));
    EXPECT_EQ(frame.m_pSimulatorDisplay, nullptr);
    // The tick after the switch-off ends the last scan and the timer.
    frame.OnSimulatorTimer();
    EXPECT_EQ(frame.panes[3], "");
    EXPECT_FALSE(frame.m_worker.HasThread());
    EXPECT_FALSE(frame.HasTimer(CMainFrameState::kTimerSimulator));
    EXPECT_FALSE(platform::MemoryHold().IsHeld());
}

TEST_F(SimulatorCommands, StopThenRunPreparesAgainWithTheInitialPulse)
{
    // Y0 follows the initial pulse and is on for one scan only; Y1 follows M8000, which is on
    // while the PLC runs.
    Program({"LD M8002", "OUT Y000", "LD M8000", "OUT Y001", "END"});
    frame.OnSimulate();
    FinishScan();
    EXPECT_EQ(Bit("Y0"), 1);

    frame.OnPlcStop();
    EXPECT_EQ(frame.panes[3], "停止");
    frame.OnSimulatorTimer();
    FinishScan();
    // Y1 keeps the value of the last executed scan because its OUT is not reached, although M8000
    // itself has already gone to 0.
    EXPECT_EQ(Bit("Y1"), 1);  // a scan in STOP executes nothing
    EXPECT_EQ(Bit("M8000"), 0);
    EXPECT_EQ(frame.panes[3], "停止");

    // Set by hand so that the clearing done by RUN can be seen; the program itself does not write
    // M0.
    ASSERT_TRUE(Simulator().WriteOperand("M0", 1, kAccessBit));
    frame.OnPlcRun();
    EXPECT_EQ(frame.panes[3], "运行");
    EXPECT_EQ(Bit("M0"), 0);  // cleared: M0 lies outside the latched ranges
    frame.OnSimulatorTimer();
    FinishScan();
    // The first scan after RUN has the initial pulse again, so Y0 comes on, and the scan after
    // that switches it off.
    EXPECT_EQ(Bit("Y0"), 1);
    frame.OnSimulatorTimer();
    FinishScan();
    EXPECT_EQ(Bit("Y0"), 0);
}

TEST_F(SimulatorCommands, AnSfcProgramRunsAsItsStepLadder)
{
    // The main program only sets S0 with the initial pulse; everything after that comes from the
    // chart.
    Program({"LD M8002", "SET S0"});
    const int32_t index = frame.m_pDoc->InsertNewProgram(-1, "chart", 0);
    // The cast to a reference throws if the inserted unit is not an SFC program, so a wrong
    // program type fails the test right here.
    auto& chart = *dynamic_cast<CSfcProgram&>(*frame.m_pDoc->GetUnit(index)).GetChart();
    sfctest::PutSequence(chart);
    frame.OnSimulate();
    ASSERT_TRUE(frame.IsSimulating()) << (script.messages.empty() ? "" : script.messages[0]);
    FinishScan();
    // Step S0 is active and drives Y0. S20 stays off because its transition waits for X0.
    EXPECT_EQ(Bit("S0"), 1);
    EXPECT_EQ(Bit("Y0"), 1);
    EXPECT_EQ(Bit("S20"), 0);

    ASSERT_TRUE(Simulator().WriteOperand("X0", 1, kAccessBit));
    frame.OnSimulatorTimer();
    FinishScan();
    // With X0 on, one scan moves the step: S20 comes on and S0 goes off. Its output Y1 is checked
    // after one more scan.
    EXPECT_EQ(Bit("S20"), 1);
    EXPECT_EQ(Bit("S0"), 0);
    frame.OnSimulatorTimer();
    FinishScan();
    EXPECT_EQ(Bit("Y1"), 1);
    frame.OnSimulate();
}

TEST_F(SimulatorCommands, AScanThreadThatCannotStartEndsTheSimulation)
{
    Program({"LD X000", "OUT Y000", "END"});
    frame.OnSimulate();
    ASSERT_TRUE(frame.IsSimulating());
    // The scan in progress is completed first, then the failure handler is called directly, as no
    // real thread failure is provoked.
    FinishScan();
    // Emptied so that the comparison below sees only the message from the failure.
    script.messages.clear();
    frame.OnScanThreadFailed();
    EXPECT_FALSE(frame.IsSimulating());
    EXPECT_FALSE(frame.m_simulatorTick.IsRunning());
    EXPECT_FALSE(frame.m_worker.HasThread());
    EXPECT_FALSE(frame.HasTimer(CMainFrameState::kTimerSimulator));
    EXPECT_EQ(frame.panes[3], "");
    EXPECT_EQ(script.messages, (std::vector<std::string>{"无法启动模拟扫描,模拟已结束!"}));
}

TEST_F(SimulatorCommands, ClosingTheProjectSwitchesTheSimulatorOff)
{
    Program({"LD X000", "OUT Y000", "END"});
    frame.OnSimulate();
    ASSERT_TRUE(frame.IsSimulating());
    frame.m_bModified = 0;
    // Closing while simulating ends the thread, the clock and timer 3 at once, without waiting for
    // another tick. TearDown closes a second time, so OnFileClose also has to cope with having no
    // document.
    frame.OnFileClose();
    EXPECT_EQ(frame.m_pDoc, nullptr);
    EXPECT_FALSE(frame.IsSimulating());
    EXPECT_FALSE(frame.m_worker.HasThread());
    EXPECT_FALSE(frame.m_simulatorTick.IsRunning());
    EXPECT_FALSE(frame.HasTimer(CMainFrameState::kTimerSimulator));
    EXPECT_FALSE(frame.OnUpdateSimulate());
    EXPECT_FALSE(frame.OnUpdateSimSettings());
}

TEST_F(SimulatorCommands, WhenTheCommandsAreEnabled)
{
    EXPECT_TRUE(frame.OnUpdateSimulate());
    EXPECT_TRUE(frame.OnUpdateSimSettings());
    // The graph monitor is off here because nothing is being simulated; the switch-on test sees it
    // enabled.
    EXPECT_FALSE(frame.OnUpdateGraphMonitor());
    // Monitoring and simulating exclude each other, so the simulate command is disabled until
    // monitoring ends.
    frame.SetMonitoring(true);
    EXPECT_FALSE(frame.OnUpdateSimulate());
    frame.SetMonitoring(false);
    frame.m_bEditEnabled = 0;
    EXPECT_FALSE(frame.OnUpdateSimulate());
    EXPECT_FALSE(frame.OnUpdateSimSettings());
    frame.m_bEditEnabled = 1;
}

TEST_F(SimulatorCommands, TheSettingsRulesModifyTheProjectOnlyWhenTheyDiffer)
{
    frame.m_bModified = 0;
    // Handing back the rules already in force must not mark the project as modified; only a list
    // that differs does so.
    frame.ApplySimRules(frame.m_sim.m_rules);
    EXPECT_EQ(frame.m_bModified, 0);
    std::vector<SimRule> rules(2);
    rules[1].delayMs = 300;
    frame.ApplySimRules(rules);
    EXPECT_EQ(frame.m_sim.m_rules, rules);
    EXPECT_EQ(frame.m_bModified, 1);
}

TEST_F(SimulatorCommands, TheLadderReadsTheDisplayCopy)
{
    // D5 receives -2, stored as 0xFFFE and read back as 65534. K2M0 is two groups of four bits, M0
    // to M7, and receives 0xA5, binary 1010 0101.
    Program({"LD M8000", "OUT Y010", "MOV K-2 D5", "DMOV K100000 D10", "MOV H00A5 K2M0", "END"});
    frame.OnSimulate();
    FinishScan();
    frame.OnSimulatorTimer();
    FinishScan();
    // This pointer is set only while simulating and is null after the switch-off, so it is taken
    // while the simulator is on.
    const ISimulatorDisplay& display = *frame.m_pSimulatorDisplay;
    struct Case {
        const char* letter;
        int32_t number;
        int32_t width;
        bool readable;
        int32_t value;
    };
    // Y10 is octal and becomes the flat number 8. K1M0 with offset 4 reads M4 to M7, the upper
    // half of 0xA5, which is 0xA. K8M0 covers 32 bits, but only M0 to M7 hold anything.
    const Case cases[] = {
        {"Y", 8, 0, true, 1},          // Y10: the flat number
        {"D", 5, 16, true, 65534},     // a word as its bits
        {"D", 10, 32, true, 100000},
        {"K2M0", 0, 1, true, 0xA5},
        {"K1M0", 4, 1, true, 0xA},     // the offset moves the group to M4
        {"#K8M0", 0, 1, true, 0xA5},
        {"K2M", 0, 1, false, 0},
        {"D", 9000, 16, false, 0},
        {"Q", 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        int32_t value = -1;
        EXPECT_EQ(display.ReadElementValue(c.letter, c.number, value, c.width), c.readable) << c.letter << c.number;
        if (c.readable) {
            EXPECT_EQ(value, c.value) << c.letter << c.number;
        }
    }
    // Y10 came on in the first scan; the copy's previous bits are those of
    // the scan before the last.
    EXPECT_EQ(display.ReadPreviousScanBit('Y', 8), 1);
    // Flat number 9 is Y11, which the program does not write, so it reads 0. The result -1 is kept
    // for what has no such bit, as with D or an M number out of range.
    EXPECT_EQ(display.ReadPreviousScanBit('Y', 9), 0);
    EXPECT_EQ(display.ReadPreviousScanBit('D', 0), -1);
    EXPECT_EQ(display.ReadPreviousScanBit('M', 100000), -1);
}

} // namespace
