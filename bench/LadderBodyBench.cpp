// A ladder unit the size of the largest program, about 16000 steps: its
// body written to and read from the project file, the elements it uses,
// and a search that has to visit every cell.

#include "bench/LargeLadder.h"
#include "ladder/LadderProgram.h"
#include "program/ByteStream.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Times the work done on a whole ladder unit held in memory: writing it to bytes, loading it back,
// listing the elements it uses, and a search that finds nothing. Each benchmark builds its unit
// before the timed loop and only reads from it there, so rounds share no changed state. Writers,
// readers and result lists are made inside the loop, so their allocation and release count towards
// the time.
std::unique_ptr<CLadderProgram> LargeUnit() { return LargeLadderUnit(); }

void BM_LadderBodySave(benchmark::State& state)
{
    const auto unit = LargeUnit();
    for (auto _ : state) {
        CByteWriter out;
        unit->Save(out);
        benchmark::DoNotOptimize(out.Bytes().data());
    }
    // The rung count is the work of one round; the rate flag multiplies it by the number of rounds
    // and divides by the elapsed time.
    state.counters["rungs/s"] = benchmark::Counter(static_cast<double>(unit->RungCount()),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LadderBodySave)->Unit(benchmark::kMillisecond);

void BM_LadderBodyLoad(benchmark::State& state)
{
    const auto unit = LargeUnit();
    CByteWriter out;
    unit->Save(out);
    // The bytes are taken out once and outlive the loop, so each round reads the same input into a
    // new, empty unit.
    const std::vector<uint8_t> bytes = out.TakeBytes();
    for (auto _ : state) {
        CLadderProgram read;
        CByteReader in(bytes);
        benchmark::DoNotOptimize(read.Load(in));
    }
    state.counters["rungs/s"] = benchmark::Counter(static_cast<double>(unit->RungCount()),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LadderBodyLoad)->Unit(benchmark::kMillisecond);

void BM_LadderUsedElements(benchmark::State& state)
{
    const auto unit = LargeLadderUnit(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        NameList named;
        NameList covered;
        unit->GetUsedElements(named, covered);
        benchmark::DoNotOptimize(named.data());
    }
}
// The second size is four times the first, so a scan that grows linearly should take about four
// times as long.
BENCHMARK(BM_LadderUsedElements)->Arg(kLargeLadderSteps)->Arg(4 * kLargeLadderSteps)->Unit(benchmark::kMillisecond);

// The floor of the used-element scan: a copy of the cell texts.
void BM_LadderUsedElementsFloor(benchmark::State& state)
{
    const auto unit = LargeLadderUnit(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::string> texts;
        for (const auto& rung : unit->m_rungs)
            for (const auto& cell : rung->m_cells)
                if (cell.m_nKind != kCellEmpty && cell.m_nKind != kCellLine)
                    texts.push_back(cell.m_strText);
        benchmark::DoNotOptimize(texts.data());
    }
}
BENCHMARK(BM_LadderUsedElementsFloor)->Arg(kLargeLadderSteps)->Arg(4 * kLargeLadderSteps)->Unit(benchmark::kMillisecond);

void BM_LadderFindMissingElement(benchmark::State& state)
{
    const auto unit = LargeUnit();
    for (auto _ : state) {
        int32_t column = 0, row = 0;
        benchmark::DoNotOptimize(unit->FindElement("S999", 1, &column, &row));
    }
}
// The search must miss: if the unit held S999, it could stop at the match and the time would
// depend on where that stood.
BENCHMARK(BM_LadderFindMissingElement)->Unit(benchmark::kMillisecond);

}  // namespace
