#pragma once
// A headless simulator: a main frame state of its own with a fake clock
// and a fixed local time, programs prepared from statement texts, scans run
// one by one, and elements set and read by operand text.

#include "app/MainFrameState.h"
#include "simulator/PlcSimulator.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FixedLocalTime.h"
#include "tests/support/RecordingFrame.h"

#include <memory>
#include <string>
#include <vector>

class CSimHarness {
public:
    CSimHarness()
    {
        m_frame->m_pSimClock = &m_clock;
        m_frame->m_pSimLocalTime = &m_localTime;
        m_clock.SetMilliseconds(1'000'000);
    }

    CMainFrameState& Frame() { return *m_frame; }
    SimulatorState& State() { return m_frame->m_sim; }
    FakeClock& Clock() { return m_clock; }
    FixedLocalTime& LocalTime() { return m_localTime; }

    // Prepares the statements as the program of one unit and switches to
    // RUN, so the next scan is the first after RUN.
    void Load(const std::vector<std::string>& statements)
    {
        std::vector<IlLine> lines;
        for (const std::string& text : statements) {
            IlLine line;
            line.steps = 1;
            line.text = text;
            lines.push_back(line);
        }
        m_frame->PrepareSimulationLines(lines);
        m_frame->m_sim.m_bRun = 1;
        m_frame->m_sim.m_bWasRunning = 0;
    }
    void Scan(int32_t count = 1)
    {
        for (int32_t i = 0; i < count; ++i) {
            m_frame->RunScan();
        }
    }
    CPlcSimulator Simulator()
    {
        CPlcSimulator simulator;
        simulator.m_pFrame = m_frame.get();
        return simulator;
    }
    // Element values by text at a width; false when not readable.
    bool Set(const std::string& operand, int32_t value, int32_t width)
    {
        return Simulator().WriteOperand(operand, value, width) != 0;
    }
    bool Get(const std::string& operand, int32_t width, int32_t& value)
    {
        return Simulator().ReadOperand(operand, &value, width) != 0;
    }

private:
    std::unique_ptr<CMainFrameState> m_frame = std::make_unique<RecordingFrameState>();
    FakeClock m_clock;
    FixedLocalTime m_localTime;
};
