// The instruction-list unit on a program of the largest capacity, 16000
// steps: its body written to and read from the project file (the read asks
// Korrib whether each statement is valid), and the elements it uses.

#include "program/BooleanProgram.h"
#include "program/ByteStream.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kProgramSteps = 16000;

// Rungs of one-step contacts and coils with a move (5 steps) and a 32-bit
// move, until the unit holds kProgramSteps steps.
CBooleanProgram LargeUnit(int64_t programSteps = kProgramSteps)
{
    CBooleanProgram unit;
    int steps = 0;
    for (int n = 0; steps < programSteps; ++n) {
        unit.AppendLine(kIlInstruction, 1, "LD X00" + std::to_string(n % 8));
        unit.AppendLine(kIlInstruction, 1, "AND M" + std::to_string(n % 7000));
        unit.AppendLine(kIlInstruction, 1, "OUT Y00" + std::to_string(n % 8));
        unit.AppendLine(kIlInstruction, 5, "MOV K4X000 D" + std::to_string(n % 8000));
        unit.AppendLine(kIlInstruction, 9, "DMOV D" + std::to_string(n % 8000) + " D" + std::to_string((n + 2) % 8000));
        steps += 17;
    }
    return unit;
}

void BM_BodySave(benchmark::State& state)
{
    const CBooleanProgram unit = LargeUnit();
    for (auto _ : state) {
        CByteWriter out;
        unit.Save(out);
        benchmark::DoNotOptimize(out.Bytes().data());
    }
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(unit.m_lines.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BodySave)->Unit(benchmark::kMillisecond);

void BM_BodyLoad(benchmark::State& state)
{
    const CBooleanProgram unit = LargeUnit();
    CByteWriter out;
    unit.Save(out);
    const std::vector<uint8_t> bytes = out.TakeBytes();
    for (auto _ : state) {
        CBooleanProgram read;
        CByteReader in(bytes);
        benchmark::DoNotOptimize(read.Load(in));
    }
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(unit.m_lines.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BodyLoad)->Unit(benchmark::kMillisecond);

void BM_UsedElements(benchmark::State& state)
{
    const CBooleanProgram unit = LargeUnit(state.range(0));
    for (auto _ : state) {
        NameList named;
        NameList covered;
        unit.GetUsedElements(named, covered);
        benchmark::DoNotOptimize(named.data());
    }
}
BENCHMARK(BM_UsedElements)->Arg(kProgramSteps)->Arg(4 * kProgramSteps)->Unit(benchmark::kMillisecond);

// The floor of the used-element scan: a copy of the statement texts.
void BM_UsedElementsFloor(benchmark::State& state)
{
    const CBooleanProgram unit = LargeUnit(state.range(0));
    for (auto _ : state) {
        std::vector<std::string> texts;
        texts.reserve(unit.m_lines.size());
        for (const IlLine& line : unit.m_lines)
            texts.push_back(line.text);
        benchmark::DoNotOptimize(texts.data());
    }
}
BENCHMARK(BM_UsedElementsFloor)->Arg(kProgramSteps)->Arg(4 * kProgramSteps)->Unit(benchmark::kMillisecond);

}  // namespace
