// An SFC unit the size of the largest program: a chain of 102 steps over
// all 306 rows, each step's action and each transition's condition a
// ladder of 10 rungs, about 16000 steps in all. Its compile (every cell's
// ladder compiled and drawn again, then the step ladder emitted), and its
// body saved and loaded; against the ladder unit of the same size
// (BM_LadderCompileAllAndRebuild/16000, BM_LadderBodySave,
// BM_LadderBodyLoad), which the same run measures.

#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"
#include "program/BooleanParser.h"
#include "program/ByteStream.h"
#include "sfc/SfcProgram.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kChainSteps = 102;

IlLines Lines(const std::vector<std::string>& texts)
{
    IlLines lines;
    for (const std::string& text : texts)
        lines.push_back({CBooleanParser::GetInstance()->GetStepCount(text), kIlInstruction, text, 0});
    return lines;
}

void Draw(CIlToLadderConverter& converter, CLadderProgram& ladder, const std::vector<std::string>& texts)
{
    const IlLines lines = Lines(texts);
    converter.m_pLines = &lines;
    converter.m_pTarget = &ladder;
    converter.Convert();
    converter.m_pLines = nullptr;
    converter.m_pTarget = nullptr;
}

// Ten rungs of a contact and a 32-bit move.
std::vector<std::string> Action(int32_t step)
{
    std::vector<std::string> texts;
    for (int32_t rung = 0; rung < 10; ++rung) {
        texts.push_back("LD X00" + std::to_string(rung % 8));
        texts.push_back("DMOV K123456 D" + std::to_string((step * 20 + rung * 2) % 8000));
    }
    return texts;
}

// Ten comparisons side by side.
std::vector<std::string> Condition(int32_t step)
{
    std::vector<std::string> texts;
    for (int32_t rung = 0; rung < 10; ++rung)
        texts.push_back(std::string(rung == 0 ? "LD=" : "OR=") + " D" + std::to_string(rung) + " K" +
                        std::to_string(step));
    texts.push_back("TRAN");
    return texts;
}

struct ChainUnit {
    CIlToLadderConverter converter;
    CSfcProgram unit;

    ChainUnit()
    {
        unit.m_pIlToLadder = &converter;
        unit.RebuildChart();
        CSfcChart& chart = *unit.GetChart();
        for (int32_t n = 0; n < kChainSteps; ++n) {
            const int32_t row = 3 * n + 1;
            CSfcCell* step = chart.PutCell(n == 0 ? kSfcInitialStep : kSfcStep, kSfcBranchPiece,
                                           std::to_string(n == 0 ? 0 : 9 + n), {}, row, 1);
            Draw(converter, *step->GetLadder(), Action(n));
            CSfcCell* transition = chart.PutCell(kSfcTransition, kSfcBranchPiece, std::to_string(n), {}, row + 1, 1);
            Draw(converter, *transition->GetLadder(), Condition(n));
            if (n + 1 < kChainSteps)
                chart.PutCell(kSfcVertical, kSfcBranchPiece, {}, {}, row + 2, 1);
            else
                chart.PutCell(kSfcJump, kSfcBranchPiece, "0", {}, row + 2, 1);
        }
    }
    std::vector<uint8_t> Body() const
    {
        CByteWriter out;
        unit.Save(out);
        return out.TakeBytes();
    }
};

int64_t Steps(const CPlcProgram& unit)
{
    int64_t steps = 0;
    for (const IlLine& line : unit.m_lines)
        steps += line.IsInstruction() ? line.steps : 0;
    return steps;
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
        unit->m_pIlToLadder = &converter;
        CByteReader in(body);
        unit->Load(in);
        unit->RebuildChart();
        state.ResumeTiming();
        if (!unit->Compile()) {
            state.SkipWithError("the chart does not compile");
            return;
        }
    }
    state.counters["steps"] = static_cast<double>(Steps(*unit));
}
BENCHMARK(BM_SfcCompile)->Unit(benchmark::kMillisecond);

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
