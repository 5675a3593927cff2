// The instruction list rebuilt as ladder on a program of the largest
// capacity, 16000 steps: the whole conversion into a ladder unit, and the
// split into networks alone (what the instruction-list unit's rung map and
// the SFC converter ask for).

#include "bench/LadderConversion.h"
#include "bench/LargeInstructionList.h"
#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// The floor of the conversion: a copy of the lines it reads.
void BM_ConvertToLadderFloor(benchmark::State& state)
{
    const IlLines lines = LargeProgram(state.range(0));
    for (auto _ : state) {
        IlLines copy = lines;
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_ConvertToLadderFloor)->Arg(kProgramSteps)->Arg(4 * kProgramSteps)->Unit(benchmark::kMillisecond);

// What the conversion cannot do without in this ladder model: the rows and
// cells it ends with, made with their texts and links and freed again, as
// the unit of each conversion is.
void BM_ConvertToLadderCellsFloor(benchmark::State& state)
{
    const IlLines lines = LargeProgram(state.range(0));
    CLadderProgram converted;
    CIlToLadderConverter converter;
    converter.m_pLines = &lines;
    converter.m_pTarget = &converted;
    if (!converter.Convert()) {
        state.SkipWithError("the program does not convert");
        return;
    }
    for (auto _ : state) {
        CLadderProgram unit;
        MakeRowsLike(converted, unit);
        benchmark::DoNotOptimize(unit.m_rungs.data());
    }
}
BENCHMARK(BM_ConvertToLadderCellsFloor)->Arg(kProgramSteps)->Arg(4 * kProgramSteps)->Unit(benchmark::kMillisecond);

void BM_ConvertToLadder(benchmark::State& state) { TimeLadderConversion(state, LargeProgram(state.range(0))); }
BENCHMARK(BM_ConvertToLadder)->Arg(kProgramSteps)->Arg(4 * kProgramSteps)->Unit(benchmark::kMillisecond);

void BM_SplitIntoNetworks(benchmark::State& state)
{
    const IlLines lines = LargeProgram();
    CIlToLadderConverter converter;
    converter.m_pLines = &lines;
    for (auto _ : state) {
        benchmark::DoNotOptimize(converter.ParseInstructionList());
        benchmark::DoNotOptimize(converter.m_networks.size());
        converter.Reset();
    }
}
BENCHMARK(BM_SplitIntoNetworks)->Unit(benchmark::kMillisecond);

}  // namespace
