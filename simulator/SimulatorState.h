#pragma once
// What the simulator keeps in the main frame between scans: the run flags,
// the prepared instruction lines, the logic accumulator, the stacks and
// label tables of the executors, and the rules (which the project file
// reads and writes).

#include <atomic>
#include <cstdint>
#include <vector>

#include "program/PlcProgram.h"
#include "simulator/SimRule.h"
#include "simulator/Statement.h"

// A label or step and the prepared line it stands on.
struct LabelLine {
    int32_t number = 0;
    int32_t line = 0;
    bool operator==(const LabelLine&) const = default;
};

// What an MC saved before it opened its level.
struct McStackEntry {
    int32_t level = -1;
    int32_t condition = 1;
    bool operator==(const McStackEntry&) const = default;
};

struct SimulatorState {
    static constexpr size_t kMpsDepth = 8;

    int32_t m_bStepActive = 0;              // a step-ladder step is open
    std::vector<int32_t> m_prevConditions;  // per prepared line: the condition it last ran with
    // The simulated PLC is in RUN. Written by the scan and the RUN and STOP
    // commands, read by the 5 ms clock without the memory hold.
    std::atomic<int32_t> m_bRun{0};
    int32_t m_bWasRunning = 0;              // m_bRun at the end of the previous scan
    std::vector<IlLine> m_lines;            // the prepared lines of all programs, in order
    std::vector<SimRule> m_rules;           // rule k at index k - 1
    int32_t m_nCurrentStep = -1;            // line of the last STL that found its step on, -1 none
    uint8_t m_bStepState = 0;               // the open step's state
    std::atomic<int32_t> m_nTicks{0};       // 5 ms ticks of the clock relays
    // The clock relays M8011 to M8014 as bits 0 to 3: the tick changes
    // them here, and the scan copies them into its memory.
    std::atomic<uint32_t> m_clockRelays{0};
    int32_t m_nMcLevel = -1;                // level of the innermost open MC, -1 none
    uint8_t m_bMc = 1;                      // 0 while an open master control is off
    uint8_t m_bSmcs = 1;                    // the condition of the last SMCS; 1 after SMCR
    std::vector<int32_t> m_callStack;       // lines of the CALLs not yet returned from
    std::vector<LabelLine> m_pLabels;       // P labels
    std::vector<LabelLine> m_iLabels;       // I (interrupt) labels
    std::vector<LabelLine> m_stepLines;     // STL lines {step, line}, RET lines {-1, line}
    std::vector<McStackEntry> m_mcStack;
    std::vector<int32_t> m_mpsStack;        // accumulator bytes saved by MPS, at most 8
    uint8_t m_accumulator = 0;              // bit 0 the rung's result, bits 1 to 7 pending loads
    int32_t m_nSortStep = 0;                // the SORT instruction's step, one for all SORTs

    std::vector<CStatement> m_statements;   // m_lines taken apart, one per line
    // The scan's guard against endless programs: statements executed in
    // this scan (loop bodies included) and the clock when it started.
    int64_t m_nExecuted = 0;
    int32_t m_nForDepth = 0;  // FOR loops running inside each other
    uint64_t m_nScanStartNs = 0;
};
