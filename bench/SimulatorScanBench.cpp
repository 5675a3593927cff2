// One simulator scan in RUN of a prepared program of the largest capacity,
// 16000 steps: first of contacts, branches through MPS, MRD and MPP,
// pulses, SET and RST, master control and moves; then a realistic mix with
// timers, counters, comparisons, arithmetic, block moves, floats, a FOR
// loop and a subroutine. Reports the time per scan; the counter
// "statements" gives the time per statement executed.

#include "app/MainFrameState.h"
#include "program/BooleanParser.h"
#include "tests/support/RecordingFrame.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kProgramSteps = 16000;

std::string Numbered(const char* prefix, int number)
{
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}

// Instruction lines with the steps Korrib counts for them.
struct ProgramBuilder {
    std::vector<IlLine> lines;
    int steps = 0;

    void operator()(const std::string& text)
    {
        const int32_t count = CBooleanParser::GetInstance()->GetStepCount(text);
        lines.push_back(IlLine{count, kIlInstruction, text, 0});
        steps += count;
    }
};

std::vector<IlLine> BasicRungs()
{
    ProgramBuilder add;
    for (int n = 0; add.steps < kProgramSteps; ++n) {
        const std::string m = Numbered("M", n % 7000);
        add(Numbered("LD X", n % 8));
        add("AND " + m);
        add(Numbered("OR M", (n + 1) % 7000));
        add("ANI X10");
        add(Numbered("OUT Y", n % 8));
        add("LD " + m);
        add("LD X11");
        add("OR X12");
        add("ANB");
        add("MPS");
        add("AND X13");
        add("OUT Y10");
        add("MRD");
        add("ANDP X14");
        add(Numbered("PLS M", 7000 + n % 600));
        add("MPP");
        add(Numbered("MOV K", n) + Numbered(" D", n % 8000));
        add("LD M8000");
        add("MC N0 M7679");
        add(Numbered("LDI M", n % 7000));
        add(Numbered("SET M", (n + 2) % 7000));
        add(Numbered("RST M", (n + 3) % 7000));
        add(Numbered("DMOV D", n % 8000) + Numbered(" D", (n + 2) % 8000));
        add("MCR N0");
    }
    return add.lines;
}

// Timers, counters, comparison contacts, MOV, ADD, CMP, ZCP, BMOV and
// float rungs, a FOR loop of 8 passes, and a subroutine called twice a rung.
std::vector<IlLine> MixedRungs()
{
    ProgramBuilder add;
    // Keeps room for the subroutine after FEND.
    for (int n = 0; add.steps < kProgramSteps - 40; ++n) {
        const int d = (n * 10) % 7900;
        add(Numbered("LD X", n % 8));
        add(Numbered("OUT T", n % 200) + " K50");
        add(Numbered("LD T", n % 200));
        add(Numbered("OUT C", n % 200) + " K10");
        add(Numbered("LD>= D", d) + " K100");
        add(Numbered("AND< D", d + 1) + " K2000");
        add(Numbered("OUT Y", n % 8));
        add("LD M8000");
        add(Numbered("MOV K", n) + Numbered(" D", d));
        add(Numbered("ADD D", d) + Numbered(" K3 D", d + 1));
        add(Numbered("CMP D", d) + Numbered(" K500 M", n % 7000));
        add(Numbered("ZCP K10 K20 D", d) + Numbered(" M", (n + 3) % 7000));
        add(Numbered("BMOV D", d) + Numbered(" D", d + 4) + " K4");
        add(Numbered("DFLT D", d) + Numbered(" D", 8000 + n % 200));
        add(Numbered("DEMUL D", 8000 + n % 200) + Numbered(" E1.5 D", 8200 + n % 200));
        if (n % 20 == 0) {
            add(Numbered("CALL P", 1));
            add("FOR K8");
            add("LD M8000");
            add(Numbered("INC D", 7990));
            add("NEXT");
        }
    }
    add("FEND");
    add("P1");
    add("LD M8000");
    add("DADD D7990 K1 D7992");
    add("SRET");
    add("END");
    return add.lines;
}

void RunScans(benchmark::State& state, const std::vector<IlLine>& program)
{
    auto frame = std::make_unique<RecordingFrameState>();
    frame->PrepareSimulationLines(program);
    frame->m_sim.m_bRun = 1;
    frame->m_plcImage.m_bits[PlcMemoryImage::kCellX + 0] = 1;
    int64_t executed = 0;
    for (auto _ : state) {
        frame->RunScan();
        executed += frame->m_sim.m_nExecuted;
    }
    state.counters["statements"] =
        benchmark::Counter(static_cast<double>(executed), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["lines"] = static_cast<double>(frame->m_sim.m_statements.size());
    if (frame->m_sim.m_bRun == 0) {
        state.SkipWithError("the program stopped the PLC");
    }
}

void BM_SimulatorScanBasicRungs(benchmark::State& state) { RunScans(state, BasicRungs()); }
BENCHMARK(BM_SimulatorScanBasicRungs)->Unit(benchmark::kMillisecond);

void BM_SimulatorScanMixedRungs(benchmark::State& state) { RunScans(state, MixedRungs()); }
BENCHMARK(BM_SimulatorScanMixedRungs)->Unit(benchmark::kMillisecond);

} // namespace
