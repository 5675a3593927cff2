// Checking and compiling one generated FBD network of 4000 blocks: counter
// contacts and coils, AND gates with lower contacts, instruction boxes and
// fan-out, each coil driving the next part as a new chain. Both together
// must stay under 100 ms. The floor is writing the same lines alone, with
// their step counts, which every compile pays.

#include "fbd/blocks/BlockChains.h"
#include "fbd/blocks/ElementBox.h"
#include "fbd/blocks/GateBlock.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kParts = 500;
constexpr int kBlocksPerPart = 8;
constexpr double kBudgetMs = 100.0;

// Each part: the chain in front feeds gate g1 (lower contact a), which
// drives coil y1, box b (with coil y3 behind it) and gate g2 (lower
// contact b, coil y2); y2 starts the next part.
class GeneratedNetwork {
public:
    GeneratedNetwork()
    {
        CFBDBlock* in = &Counter(0, {});
        m_start = in;
        for (int part = 0; part < kParts; ++part) {
            const int n = 1 + part * 6;
            CFBDBlock& g1 = Add(std::make_unique<CFBDAND>());
            Wire(*in, g1, 0);
            Wire(Counter(n, {}), g1, 1);
            Wire(g1, Counter(n + 1, "K1"), 0);
            std::unique_ptr<CFBDBlock> box = MakeBlockByTypeId(18);
            box->LoadFromStatement("BCD D" + std::to_string(part) + " D" + std::to_string(part + 1000));
            CFBDBlock& b = Add(std::move(box));
            Wire(g1, b, 0);
            Wire(b, Counter(n + 2, "K3"), 0);
            CFBDBlock& g2 = Add(std::make_unique<CFBDAND>());
            Wire(g1, g2, 0);
            Wire(Counter(n + 3, {}), g2, 1);
            CFBDBlock& y2 = Counter(n + 4, "K2");
            Wire(g2, y2, 0);
            in = &y2;
        }
    }

    std::size_t Size() const { return m_blocks.size(); }

    bool Check() const
    {
        for (const auto& block : m_blocks) {
            if (!block->Check()) {
                return false;
            }
        }
        return true;
    }

    IlLines Compile() const
    {
        IlLines lines;
        m_start->EmitIL(lines, nullptr, false);
        return lines;
    }

private:
    CFBDBlock& Add(std::unique_ptr<CFBDBlock> block)
    {
        m_blocks.push_back(std::move(block));
        return *m_blocks.back();
    }
    CFBDBlock& Counter(int number, const std::string& preset)
    {
        auto box = std::make_unique<CFBDC0>();
        box->m_strName = "C" + std::to_string(number % 200);
        if (!preset.empty()) {
            box->SetOperand(preset, 0);
            box->SetOperandFlag(0, 0);
        }
        return Add(std::move(box));
    }
    static void Wire(CFBDBlock& from, CFBDBlock& to, int pin)
    {
        (pin == 0 ? to.m_pInput : to.m_pInput2) = &from;
        from.m_outputs.push_back(&to);
    }

    std::vector<std::unique_ptr<CFBDBlock>> m_blocks;
    CFBDBlock* m_start = nullptr;
};

void Report(benchmark::State& state, const GeneratedNetwork& network, std::size_t lines)
{
    state.counters["blocks"] = static_cast<double>(network.Size());
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["budget_ms"] = kBudgetMs;
}

void BM_FbdChainCheckAndCompile(benchmark::State& state)
{
    const GeneratedNetwork network;
    std::size_t lines = 0;
    for (auto _ : state) {
        if (!network.Check()) {
            state.SkipWithError("the generated network does not pass its check");
            return;
        }
        const IlLines compiled = network.Compile();
        lines = compiled.size();
        benchmark::DoNotOptimize(compiled.data());
    }
    Report(state, network, lines);
}
BENCHMARK(BM_FbdChainCheckAndCompile)->Unit(benchmark::kMillisecond);

// The floor: the compiled lines written again from their texts.
void BM_FbdChainCheckAndCompileFloor(benchmark::State& state)
{
    const GeneratedNetwork network;
    const IlLines compiled = network.Compile();
    for (auto _ : state) {
        IlLines lines;
        lines.reserve(compiled.size());
        for (const IlLine& line : compiled) {
            lines.push_back(line.kind == kIlInstruction ? StatementLine(line.text) : line);
        }
        benchmark::DoNotOptimize(lines.data());
    }
    Report(state, network, compiled.size());
}
BENCHMARK(BM_FbdChainCheckAndCompileFloor)->Unit(benchmark::kMillisecond);

} // namespace
