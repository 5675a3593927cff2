// The instruction list of the largest capacity, 16000 steps, converted to
// an FBD unit, and that unit compiled back to its instruction list: each
// way must stay far under a second. The floor is a copy of the lines.

#include "bench/FreshThread.h"
#include "bench/LargeInstructionList.h"
#include "fbd/FbdProgram.h"
#include "fbd/IlToFbdConverter.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double kBudgetMs = 1000;

bool ConvertToFbd(const IlLines& lines, CFBDProgram& unit)
{
    CIlToFbdConverter converter;
    converter.m_pLines = &lines;
    converter.m_pProgram = &unit;
    return converter.Convert();
}

void BM_FbdConversionFloor(benchmark::State& state)
{
    const IlLines lines = LargeProgram();
    for (auto _ : state) {
        IlLines copy = lines;
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_FbdConversionFloor)->Unit(benchmark::kMillisecond);

void BM_ConvertToFbd(benchmark::State& state)
{
    const IlLines lines = LargeProgram();
    for (auto _ : state) {
        CFBDProgram unit;
        if (!ConvertToFbd(lines, unit)) {
            state.SkipWithError("the program does not convert");
            return;
        }
        benchmark::DoNotOptimize(unit.m_networks.data());
    }
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    state.counters["budget_ms"] = kBudgetMs;
}
BENCHMARK(BM_ConvertToFbd)->Unit(benchmark::kMillisecond);

// The converted list compiled again and again, or each time as the first
// compile after the program starts, with no statement met before.
void CompileConvertedFbd(benchmark::State& state, bool firstCompile)
{
    const IlLines lines = LargeProgram();
    CFBDProgram unit;
    if (!ConvertToFbd(lines, unit)) {
        state.SkipWithError("the program does not convert");
        return;
    }
    for (auto _ : state) {
        bool compiled = false;
        const auto compile = [&] { compiled = unit.Compile() != 0; };
        if (firstCompile)
            state.SetIterationTime(SecondsOnFreshThread(compile));
        else
            compile();
        if (!compiled) {
            state.SkipWithError("the converted program does not compile");
            return;
        }
        benchmark::DoNotOptimize(unit.m_lines.data());
    }
    state.counters["networks"] = static_cast<double>(unit.m_networks.size());
    state.counters["budget_ms"] = kBudgetMs;
}

void BM_CompileConvertedFbd(benchmark::State& state) { CompileConvertedFbd(state, false); }
BENCHMARK(BM_CompileConvertedFbd)->Unit(benchmark::kMillisecond);

void BM_CompileConvertedFbdFirst(benchmark::State& state) { CompileConvertedFbd(state, true); }
BENCHMARK(BM_CompileConvertedFbdFirst)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
