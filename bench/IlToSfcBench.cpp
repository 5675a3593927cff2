// A step-ladder program of the largest capacity, 16000 steps, turned into
// an SFC unit and checked against its statements as the document's
// conversion does (the converter's compile of each block it keeps is the
// compile), against the plain ladder conversion of the same lines: within
// 10 times it, and 1000 steps within 2 s.

#include "bench/LadderConversion.h"
#include "document/ProgramConversion.h"
#include "ladder/IlToLadderConverter.h"
#include "sfc/IlToSfcConverter.h"
#include "sfc/SfcProgram.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kProgramSteps = 16000;
// Ten sections of nine steps fill the editing chart's rows.
constexpr int kSections = 10;
constexpr int kStepsPerSection = 9;

// Each step's action is rungs of five steps; a section leaves its last
// step by a jump back to its initial step and ends with RET.
IlLines StepLadderProgram(int64_t programSteps)
{
    IlLines lines;
    const int64_t bodySteps = programSteps / (kSections * kStepsPerSection);
    auto add = [&](const std::string& text) { lines.push_back(IlLine{1, kIlInstruction, text, 0}); };
    int rung = 0;
    for (int section = 0; section < kSections; ++section) {
        const int base = 20 + 100 * section;
        for (int step = 0; step < kStepsPerSection; ++step) {
            const int number = step == 0 ? section : base + step;
            add("STL S" + std::to_string(number));
            for (int64_t steps = 0; steps + 5 < bodySteps; steps += 5, ++rung) {
                add("LD X00" + std::to_string(rung % 8));
                add("AND M" + std::to_string(rung % 7000));
                add("OR M" + std::to_string((rung + 1) % 7000));
                add("ANI X010");
                add("OUT Y00" + std::to_string(rung % 8));
            }
            add("LD X01" + std::to_string(step % 8));
            add(step + 1 < kStepsPerSection ? "SET S" + std::to_string(base + step + 1)
                                            : "OUT S" + std::to_string(section));
        }
        add("RET");
    }
    add("END");
    return lines;
}

// The reference: the same lines drawn as one ladder.
void BM_StepLadderToLadder(benchmark::State& state)
{
    TimeLadderConversion(state, StepLadderProgram(state.range(0)));
}
BENCHMARK(BM_StepLadderToLadder)->Arg(1000)->Arg(kProgramSteps)->Unit(benchmark::kMillisecond);

void BM_ConvertIlToSfc(benchmark::State& state)
{
    const IlLines lines = StepLadderProgram(state.range(0));
    std::size_t charts = 0;
    for (auto _ : state) {
        CIlToLadderConverter ladder;
        CSfcProgram unit;
        unit.m_pIlToLadder = &ladder;
        CIlToSfcConverter converter;
        converter.ConvertInto(lines, unit, ladder);
        unit.RebuildChart();
        if (KeptStatements(unit.m_lines, false) != KeptStatements(lines, false)) {
            state.SkipWithError("the unit does not compile back to the lines");
            return;
        }
        charts = 0;
        for (const SfcBlockEntry& entry : unit.m_blocks)
            charts += entry.kind == kSfcBlockChart ? 1 : 0;
    }
    if (charts != kSections)
        state.SkipWithError("the sections did not all become charts");
    state.counters["charts"] = static_cast<double>(charts);
}
BENCHMARK(BM_ConvertIlToSfc)->Arg(1000)->Arg(kProgramSteps)->Unit(benchmark::kMillisecond);

} // namespace
