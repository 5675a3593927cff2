// An FBD program of the largest capacity: 2000 networks of an X contact
// feeding an ADD box, 16000 steps. Laid out and compiled, as F4 does, and
// saved and loaded, as the project file and the undo steps do; each against
// a floor of the same run (a copy of the lines, a copy of the bytes).

#include "bench/FreshThread.h"
#include "fbd/FbdProgram.h"
#include "fbd/blocks/FBDBlock.h"
#include "platform/Numbers.h"
#include "program/ByteStream.h"
#include "program/ProjectFileVersion.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kNetworks = 2000;
constexpr int32_t kTypeAdd = 20;

std::unique_ptr<CFBDProgram> LargeProgram()
{
    auto unit = std::make_unique<CFBDProgram>();
    unit->m_networks.reserve(kNetworks);
    for (int n = 0; n < kNetworks; ++n) {
        CFBDNetwork& network = unit->m_networks.emplace_back();
        if (n % 10 == 0)
            network.m_comments.emplace_back().SetText("network " + std::to_string(n));
        CFBDBlock& contact = network.AddBlock(CreateElementBox(platform::Format("X%03o", n % 256)));
        std::unique_ptr<CFBDBlock> add = MakeBlockByTypeId(kTypeAdd);
        add->LoadFromStatement(platform::Format("ADD D%d K%d D%d", n % 500, n, 500 + n % 500));
        CFBDBlock& box = network.AddBlock(std::move(add));
        network.Connect(contact, box, 0);
        network.m_bCompiled = 0;
    }
    return unit;
}

void BM_FbdRelayoutAndCompile(benchmark::State& state)
{
    const auto unit = LargeProgram();
    for (auto _ : state) {
        unit->Relayout();
        benchmark::DoNotOptimize(unit->Compile());
    }
    int64_t steps = 0;
    for (const IlLine& line : unit->m_lines)
        steps += line.steps;
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_FbdRelayoutAndCompile)->Unit(benchmark::kMillisecond);

// The same as the first F4 after the program starts: no statement met before.
void BM_FbdRelayoutAndCompileFirst(benchmark::State& state)
{
    const auto unit = LargeProgram();
    for (auto _ : state) {
        state.SetIterationTime(SecondsOnFreshThread([&] {
            unit->Relayout();
            benchmark::DoNotOptimize(unit->Compile());
        }));
    }
}
BENCHMARK(BM_FbdRelayoutAndCompileFirst)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor: the compiled lines copied once more.
void BM_FbdRelayoutAndCompileFloor(benchmark::State& state)
{
    const auto unit = LargeProgram();
    unit->Compile();
    for (auto _ : state) {
        IlLines lines = unit->m_lines;
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_FbdRelayoutAndCompileFloor)->Unit(benchmark::kMillisecond);

std::vector<uint8_t> BodyOf(const CFBDProgram& unit)
{
    CByteWriter out;
    unit.Save(out);
    return out.TakeBytes();
}

void BM_FbdSaveAndLoad(benchmark::State& state)
{
    const auto unit = LargeProgram();
    unit->Compile();
    for (auto _ : state) {
        const std::vector<uint8_t> bytes = BodyOf(*unit);
        CFBDProgram reread;
        CByteReader in(bytes);
        benchmark::DoNotOptimize(reread.Load(in));
    }
    state.counters["bytes"] = static_cast<double>(BodyOf(*unit).size());
}
BENCHMARK(BM_FbdSaveAndLoad)->Unit(benchmark::kMillisecond);

// The floor: the same bytes copied raw, out and back.
void BM_FbdSaveAndLoadFloor(benchmark::State& state)
{
    const auto unit = LargeProgram();
    unit->Compile();
    const std::vector<uint8_t> bytes = BodyOf(*unit);
    for (auto _ : state) {
        std::vector<uint8_t> out(bytes);
        std::vector<uint8_t> back(out);
        benchmark::DoNotOptimize(back.data());
    }
}
BENCHMARK(BM_FbdSaveAndLoadFloor)->Unit(benchmark::kMillisecond);

} // namespace
