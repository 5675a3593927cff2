// The printed FBD of the largest program: the page grid of the 16000-step
// ladder unit's list converted to FBD on A4 at 600 dpi (the page geometry, every block measured, the
// pages counted), which must stay within 1 s. The floor is a walk over the
// four corners of every block in the same run.

#include "bench/LargeFbd.h"
#include "fbd/FbdPrint.h"
#include "fbd/blocks/FBDBlock.h"
#include "tests/support/RecordingDrawContext.h"
#include "tests/support/RecordingFbdView.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class FbdPrint : public benchmark::Fixture {
public:
    void SetUp(benchmark::State&) override
    {
        if (m_document != nullptr)
            return;
        m_document = std::make_unique<LargeFbdDocument>();
        m_unit = m_document->Unit();
        if (m_unit == nullptr) {
            m_failure = LargeFbdDocument::kFailure;
            return;
        }
        m_steps = kLargeLadderSteps;
        m_view = std::make_unique<RecordingFbdView>(m_document->Frame());
        m_view->AttachProgram();
        m_pages = std::make_unique<CFBDPrintPages>(*m_view);
    }

    std::unique_ptr<LargeFbdDocument> m_document;
    CFBDProgram* m_unit = nullptr;
    std::unique_ptr<RecordingFbdView> m_view;
    std::unique_ptr<CFBDPrintPages> m_pages;
    int m_steps = 0;
    std::string m_failure;
};

BENCHMARK_F(FbdPrint, Floor)(benchmark::State& state)
{
    if (!m_failure.empty()) {
        state.SkipWithError(m_failure.c_str());
        return;
    }
    for (auto _ : state) {
        int64_t sum = 0;
        for (const CFBDNetwork& network : m_unit->m_networks)
            for (const auto& block : network.m_blocks)
                sum += 4 * (block->m_nX + block->m_nY) + 2 * (block->m_nWidth + block->m_nHeight);
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK_F(FbdPrint, PageGrid)(benchmark::State& state)
{
    if (!m_failure.empty()) {
        state.SkipWithError(m_failure.c_str());
        return;
    }
    CRecordingDrawContext dc(CRecordingDrawContext::PrinterDevice(600));
    CPrintInfo info;
    for (auto _ : state) {
        m_pages->BeginPrinting(dc, info);
        benchmark::DoNotOptimize(info.nMaxPage);
    }
    state.counters["steps"] = m_steps;
    state.counters["networks"] = static_cast<double>(m_unit->m_networks.size());
    state.counters["pages"] = info.nMaxPage;
}

} // namespace
