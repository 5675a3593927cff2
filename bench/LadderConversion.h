#pragma once
// The ladder conversion of a list, timed round by round into a new unit.

#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"

#include <benchmark/benchmark.h>

inline void TimeLadderConversion(benchmark::State& state, const IlLines& lines)
{
    for (auto _ : state) {
        CLadderProgram unit;
        CIlToLadderConverter converter;
        converter.m_pLines = &lines;
        converter.m_pTarget = &unit;
        benchmark::DoNotOptimize(converter.Convert());
        benchmark::DoNotOptimize(unit.m_nRungCount);
    }
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
