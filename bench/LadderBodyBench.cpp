// A ladder unit the size of the largest program, about 16000 steps: its
// body written to and read from the project file, the elements it uses,
// and a search that has to visit every cell.

#include "ladder/LadderProgram.h"
#include "program/ByteStream.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kProgramSteps = 16000;

// Pairs of rungs: two contacts and a coil (3 steps), and a contact before a
// move of a bit group (6 steps), until the unit holds kProgramSteps steps.
std::unique_ptr<CLadderProgram> LargeUnit()
{
    auto unit = std::make_unique<CLadderProgram>();
    auto put = [](CLadderRung& rung, int32_t column, int32_t kind, const std::string& text, int32_t end = 0) {
        CLadderCell& cell = *rung.GetCell(column);
        cell.m_nKind = kind;
        cell.m_strText = text;
        cell.m_bEnd = end;
    };
    for (int n = 0, steps = 0; steps < kProgramSteps; ++n, steps += 9) {
        unit->InsertEmptyRung(unit->RungCount() - 1);
        CLadderRung& coil = *unit->GetRung(unit->RungCount() - 2);
        put(coil, 0, kCellOpenContact, "X00" + std::to_string(n % 8));
        put(coil, 1, kCellOpenContact, "M" + std::to_string(n % 7000));
        put(coil, 9, kCellCoil, "Y00" + std::to_string(n % 8));
        unit->InsertEmptyRung(unit->RungCount() - 1);
        CLadderRung& box = *unit->GetRung(unit->RungCount() - 2);
        put(box, 0, kCellClosedContact, "X00" + std::to_string(n % 8));
        put(box, 7, kCellBoxHead, "MOV");
        put(box, 8, kCellBoxOperand, "K4X000");
        put(box, 9, kCellBoxLast, "D" + std::to_string(n % 8000), 1);
    }
    return unit;
}

void BM_LadderBodySave(benchmark::State& state)
{
    const auto unit = LargeUnit();
    for (auto _ : state) {
        CByteWriter out;
        unit->Save(out);
        benchmark::DoNotOptimize(out.Bytes().data());
    }
    state.counters["rungs/s"] = benchmark::Counter(static_cast<double>(unit->RungCount()),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LadderBodySave)->Unit(benchmark::kMillisecond);

void BM_LadderBodyLoad(benchmark::State& state)
{
    const auto unit = LargeUnit();
    CByteWriter out;
    unit->Save(out);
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
    const auto unit = LargeUnit();
    for (auto _ : state) {
        NameList named;
        NameList covered;
        unit->GetUsedElements(named, covered);
        benchmark::DoNotOptimize(named.data());
    }
}
BENCHMARK(BM_LadderUsedElements)->Unit(benchmark::kMillisecond);

void BM_LadderFindMissingElement(benchmark::State& state)
{
    const auto unit = LargeUnit();
    for (auto _ : state) {
        int32_t column = 0, row = 0;
        benchmark::DoNotOptimize(unit->FindElement("S999", 1, &column, &row));
    }
}
BENCHMARK(BM_LadderFindMissingElement)->Unit(benchmark::kMillisecond);

}  // namespace
