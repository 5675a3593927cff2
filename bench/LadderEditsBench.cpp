// Rungs put into a ladder unit one after another, as paste, the wizards and
// the editors do, up to the rungs of the largest program (two rungs for
// every 9 steps, as in LargeLadder.h) and four times that: each insert
// should cost the same however many rows stand above it.

#include "ladder/LadderProgram.h"
#include "ladder/LadderRung.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kProgramSteps = 16000;

int RungsFor(int64_t steps) { return static_cast<int>(2 * steps / 9); }

// The floor: the same empty rungs made and put in a list.
void BM_InsertRungsFloor(benchmark::State& state)
{
    const int rungs = RungsFor(state.range(0));
    for (auto _ : state) {
        RungList list;
        for (int n = 0; n < rungs; ++n) {
            auto rung = std::make_unique<CLadderRung>();
            for (int32_t column = -1; column < kMinRungCells - 1; ++column)
                rung->AppendCell(kCellEmpty, column);
            rung->m_linkFlags.assign(kMinRungCells, 0);
            list.push_back(std::move(rung));
        }
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_InsertRungsFloor)->Arg(kProgramSteps)->Arg(4 * kProgramSteps)->Unit(benchmark::kMillisecond);

void BM_InsertRungsOneByOne(benchmark::State& state)
{
    const int rungs = RungsFor(state.range(0));
    for (auto _ : state) {
        CLadderProgram unit;
        for (int n = 0; n < rungs; ++n)
            unit.InsertEmptyRung(unit.RungCount() - 1);
        benchmark::DoNotOptimize(unit.m_nRungCount);
    }
}
BENCHMARK(BM_InsertRungsOneByOne)->Arg(kProgramSteps)->Arg(4 * kProgramSteps)->Unit(benchmark::kMillisecond);

}  // namespace
