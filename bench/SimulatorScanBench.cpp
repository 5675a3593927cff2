// One simulator scan in RUN of a prepared program of the largest capacity,
// 16000 steps: contacts, branches through MPS, MRD and MPP, pulses, SET and
// RST, master control and moves. Reports the time per scan; the counter
// "statements" gives the time per statement.

#include "app/MainFrameState.h"
#include "program/BooleanParser.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kProgramSteps = 16000;

std::string Numbered(const char* prefix, int number) { return prefix + std::to_string(number); }

std::vector<IlLine> BasicRungs()
{
    const CBooleanParser& parser = *CBooleanParser::GetInstance();
    std::vector<IlLine> lines;
    int steps = 0;
    auto add = [&](const std::string& text) {
        const int32_t count = parser.GetStepCount(text);
        lines.push_back(IlLine{count, kIlInstruction, text, 0});
        steps += count;
    };
    for (int n = 0; steps < kProgramSteps; ++n) {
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
    return lines;
}

void BM_SimulatorScanBasicRungs(benchmark::State& state)
{
    auto frame = std::make_unique<CMainFrameState>();
    frame->PrepareSimulationLines(BasicRungs());
    frame->m_sim.m_bRun = 1;
    frame->m_plcImage.m_bits[PlcMemoryImage::kCellX + 0] = 1;
    for (auto _ : state) {
        frame->RunScan();
    }
    state.counters["statements"] = benchmark::Counter(
        static_cast<double>(frame->m_sim.m_statements.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["lines"] = static_cast<double>(frame->m_sim.m_statements.size());
    if (frame->m_sim.m_bRun == 0) {
        state.SkipWithError("the program stopped the PLC");
    }
}
BENCHMARK(BM_SimulatorScanBasicRungs)->Unit(benchmark::kMillisecond);

} // namespace
