// One undo in the FBD window on the largest unit, the 16000-step ladder
// unit's list converted to FBD: the step read back, the replaced state
// written as the redo step, the unit laid out again with the window's own
// text measuring. It must fit a 16.7 ms frame; beside it, the unit's body
// written once.

#include "bench/BenchGui.h"
#include "bench/LargeFbd.h"
#include "fbd/FbdProgram.h"
#include "fbd/ui/FbdView.h"
#include "program/ByteStream.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr double kFrameMs = 16.7;

class FbdUndo : public benchmark::Fixture {
public:
    void SetUp(benchmark::State&) override
    {
        if (m_document != nullptr)
            return;
        EnsureGuiApplication();
        m_document = std::make_unique<LargeFbdDocument>();
        m_unit = m_document->Unit();
        if (m_unit == nullptr) {
            m_failure = LargeFbdDocument::kFailure;
            return;
        }
        m_unit->SetShowComments(1);
        m_view = std::make_unique<CFBDView>(m_document->Frame());
        m_view->resize(1200, 800);
        m_view->AttachProgram();
    }

    // The first block of the middle network deleted, as the Delete key does.
    bool DeleteABlock()
    {
        const auto network = static_cast<int32_t>(m_unit->m_networks.size() / 2);
        m_view->SelectBlockAt(network, 0);
        m_view->OnEditDelete();
        return !m_view->UndoFiles().empty();
    }

    std::unique_ptr<LargeFbdDocument> m_document;
    CFBDProgram* m_unit = nullptr;
    std::unique_ptr<CFBDView> m_view;
    std::string m_failure;
};

BENCHMARK_DEFINE_F(FbdUndo, LargestUnit)(benchmark::State& state)
{
    if (!m_failure.empty()) {
        state.SkipWithError(m_failure.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!DeleteABlock()) {
            state.SkipWithError("the delete took no undo step");
            return;
        }
        state.ResumeTiming();
        m_view->OnEditUndo();
        state.PauseTiming();
        if (m_view->RedoFiles().empty()) {
            state.SkipWithError("the undo was not done");
            return;
        }
        m_view->DiscardSnapshots();
        state.ResumeTiming();
    }
    state.counters["networks"] = static_cast<double>(m_unit->m_networks.size());
    state.counters["budget_ms"] = kFrameMs;
}

// The floor: the unit's body written once.
BENCHMARK_DEFINE_F(FbdUndo, Floor)(benchmark::State& state)
{
    if (!m_failure.empty()) {
        state.SkipWithError(m_failure.c_str());
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        CByteWriter out;
        m_unit->Save(out);
        bytes = out.TakeBytes().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK_REGISTER_F(FbdUndo, Floor)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(FbdUndo, LargestUnit)->Unit(benchmark::kMillisecond);

} // namespace
