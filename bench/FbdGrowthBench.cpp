// How the IL-to-FBD conversion and the FBD compile grow: the bench's list
// at 1k, 4k, 16k and 64k steps, with its comment lines (a network a rung)
// and without them (one network of every rung), and one rung of 1,000 to
// 16,000 ANDs behind a load. Each size beside its floor, a copy of the
// lines; within 30 times the floor, and four times the size within five
// times the time (the "growth" counter, read beside the size a quarter as
// large).

#include "bench/LargeInstructionList.h"
#include "fbd/FbdProgram.h"
#include "fbd/IlToFbdConverter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr double kFloorRatio = 30;
constexpr double kGrowthRatio = 5;

enum ListShape : int64_t { kCommented = 0, kUncommented = 1, kOneRung = 2 };

IlLines WithoutComments(const IlLines& lines)
{
    IlLines kept;
    kept.reserve(lines.size());
    for (const IlLine& line : lines)
        if (line.kind == kIlInstruction)
            kept.push_back(line);
    return kept;
}

IlLines OneRung(int64_t ands)
{
    IlLines lines;
    lines.reserve(static_cast<std::size_t>(ands) + 3);
    lines.push_back({1, kIlInstruction, "LD X000", 0});
    for (int64_t i = 0; i < ands; ++i)
        lines.push_back({1, kIlInstruction, Numbered("AND M", static_cast<int>(i % 7000)), 0});
    lines.push_back({1, kIlInstruction, "OUT Y000", 0});
    lines.push_back({1, kIlInstruction, "END", 0});
    return lines;
}

IlLines ListOf(const benchmark::State& state)
{
    const int64_t size = state.range(1);
    switch (state.range(0)) {
    case kCommented: return LargeProgram(size);
    case kUncommented: return WithoutComments(LargeProgram(size));
    default: return OneRung(size);
    }
}

bool ConvertToFbd(const IlLines& lines, CFBDProgram& unit)
{
    CIlToFbdConverter converter;
    converter.m_pLines = &lines;
    converter.m_pProgram = &unit;
    return converter.Convert();
}

void Budget(benchmark::State& state, std::size_t lines)
{
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["floor_ratio_budget"] = kFloorRatio;
    state.counters["growth_ratio_budget"] = kGrowthRatio;
}

void BM_FbdGrowthFloor(benchmark::State& state)
{
    const IlLines lines = ListOf(state);
    for (auto _ : state) {
        IlLines copy = lines;
        benchmark::DoNotOptimize(copy.data());
    }
    Budget(state, lines.size());
}

void BM_FbdGrowthIlToFbd(benchmark::State& state)
{
    const IlLines lines = ListOf(state);
    for (auto _ : state) {
        CFBDProgram unit;
        if (!ConvertToFbd(lines, unit)) {
            state.SkipWithError("the list does not convert");
            return;
        }
        benchmark::DoNotOptimize(unit.m_networks.data());
    }
    Budget(state, lines.size());
}

void BM_FbdGrowthFbdToIl(benchmark::State& state)
{
    const IlLines lines = ListOf(state);
    CFBDProgram unit;
    if (!ConvertToFbd(lines, unit)) {
        state.SkipWithError("the list does not convert");
        return;
    }
    for (auto _ : state) {
        if (unit.Compile() == 0) {
            state.SkipWithError("the converted unit does not compile");
            return;
        }
        benchmark::DoNotOptimize(unit.m_lines.data());
    }
    Budget(state, lines.size());
}

void Sizes(benchmark::internal::Benchmark* bench)
{
    for (const int64_t shape : {kCommented, kUncommented})
        for (const int64_t steps : {1000, 4000, 16000, 64000})
            bench->Args({shape, steps});
    for (const int64_t ands : {1000, 4000, 16000})
        bench->Args({kOneRung, ands});
    bench->ArgNames({"shape", "size"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_FbdGrowthFloor)->Apply(Sizes);
BENCHMARK(BM_FbdGrowthIlToFbd)->Apply(Sizes);
BENCHMARK(BM_FbdGrowthFbdToIl)->Apply(Sizes);

} // namespace
