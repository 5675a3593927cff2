// The SFC unit the size of the largest program (bench/LargeSfcChart.h):
// its compile (every cell's ladder compiled and drawn again, then the step
// ladder emitted) beside a copy of its lines and beside the rows and cells
// the drawing must make, and its body saved and loaded; against the ladder
// unit of the same size (BM_LadderCompileAllAndRebuild/16000,
// BM_LadderBodySave, BM_LadderBodyLoad), which the same run measures.

#include "bench/LadderConversion.h"
#include "bench/LargeSfcChart.h"
#include "ladder/IlToLadderConverter.h"
#include "program/ByteStream.h"
#include "sfc/SfcProgram.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using largesfc::ChainUnit;

int64_t Steps(const CPlcProgram& unit)
{
    int64_t steps = 0;
    for (const IlLine& line : unit.m_lines)
        steps += line.IsInstruction() ? line.steps : 0;
    return steps;
}

// The unit read from its body and laid out into the editing chart, as a
// project load does.
void LoadForEditing(CSfcProgram& unit, CIlToLadderConverter& converter, const std::vector<uint8_t>& body)
{
    unit.m_pIlToLadder = &converter;
    CByteReader in(body);
    unit.Load(in);
    unit.RebuildChart();
}

// The unit as a project load leaves it, compiled once; false, the
// benchmark skipped, when the chart does not compile.
bool LoadAndCompile(CSfcProgram& unit, CIlToLadderConverter& converter, benchmark::State& state)
{
    LoadForEditing(unit, converter, ChainUnit().Body());
    if (unit.Compile())
        return true;
    state.SkipWithError("the chart does not compile");
    return false;
}

// A fresh unit each time, read from the body outside the timing, as the
// ladder's compile-all benchmark takes a fresh ladder.
void BM_SfcCompile(benchmark::State& state)
{
    const std::vector<uint8_t> body = ChainUnit().Body();
    CIlToLadderConverter converter;
    std::unique_ptr<CSfcProgram> unit;
    for (auto _ : state) {
        state.PauseTiming();
        unit = std::make_unique<CSfcProgram>();
        LoadForEditing(*unit, converter, body);
        state.ResumeTiming();
        if (!unit->Compile()) {
            state.SkipWithError("the chart does not compile");
            return;
        }
    }
    state.counters["steps"] = static_cast<double>(Steps(*unit));
}
BENCHMARK(BM_SfcCompile)->Unit(benchmark::kMillisecond);

// The compile again, as F4 pressed once more: each cell's ladder is kept
// as its first compile drew it.
void BM_SfcCompileAgain(benchmark::State& state)
{
    const std::vector<uint8_t> body = ChainUnit().Body();
    CIlToLadderConverter converter;
    CSfcProgram unit;
    LoadForEditing(unit, converter, body);
    for (auto _ : state) {
        if (!unit.Compile()) {
            state.SkipWithError("the chart does not compile");
            return;
        }
    }
    state.counters["steps"] = static_cast<double>(Steps(unit));
}
BENCHMARK(BM_SfcCompileAgain)->Unit(benchmark::kMillisecond);

// The floor of the compile, within 20 times: a copy of its lines.
void BM_SfcCompileFloor(benchmark::State& state)
{
    CIlToLadderConverter converter;
    CSfcProgram unit;
    if (!LoadAndCompile(unit, converter, state))
        return;
    for (auto _ : state) {
        IlLines lines = unit.m_lines;
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["steps"] = static_cast<double>(Steps(unit));
}
BENCHMARK(BM_SfcCompileFloor)->Unit(benchmark::kMillisecond);

// What drawing the cells' ladders must at least do in a first compile:
// make each ladder's rows and cells anew, and free them again as a drawing
// frees the rows it replaces.
void BM_SfcCompileDrawingFloor(benchmark::State& state)
{
    CIlToLadderConverter converter;
    CSfcProgram unit;
    if (!LoadAndCompile(unit, converter, state))
        return;
    std::vector<const CLadderProgram*> ladders;
    for (const CSfcRow* row : unit.GetChart()->m_rows)
        for (const auto& cell : row->m_cells)
            if (const CLadderProgram* ladder = cell->GetLadder())
                ladders.push_back(ladder);
    for (auto _ : state) {
        for (const CLadderProgram* ladder : ladders) {
            CLadderProgram drawn(1);
            MakeRowsLike(*ladder, drawn);
            benchmark::DoNotOptimize(drawn.m_rungs.data());
        }
    }
    state.counters["ladders"] = static_cast<double>(ladders.size());
}
BENCHMARK(BM_SfcCompileDrawingFloor)->Unit(benchmark::kMillisecond);

void BM_SfcBodySave(benchmark::State& state)
{
    const ChainUnit chain;
    for (auto _ : state) {
        CByteWriter out;
        chain.unit.Save(out);
        benchmark::DoNotOptimize(out.Bytes().data());
    }
}
BENCHMARK(BM_SfcBodySave)->Unit(benchmark::kMillisecond);

// Read and laid out into the editing chart, as a project load does.
void BM_SfcBodyLoad(benchmark::State& state)
{
    const std::vector<uint8_t> body = ChainUnit().Body();
    CIlToLadderConverter converter;
    for (auto _ : state) {
        CSfcProgram unit;
        unit.m_pIlToLadder = &converter;
        CByteReader in(body);
        benchmark::DoNotOptimize(unit.Load(in));
        unit.RebuildChart();
    }
    state.counters["bytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_SfcBodyLoad)->Unit(benchmark::kMillisecond);

} // namespace
