// The printed FBD of the largest program: the page grid of the 16000-step
// unit on A4 at 600 dpi (the page geometry, every block measured, the
// pages counted), which must stay within 1 s. The floor is a walk over the
// four corners of every block in the same run.

#include "bench/FbdBenchUnit.h"
#include "fbd/FbdPrint.h"
#include "tests/support/RecordingDrawContext.h"

namespace {

class FbdPrint : public FbdBenchFixture {
public:
    void SetUp(benchmark::State& state) override
    {
        FbdBenchFixture::SetUp(state);
        if (m_pages == nullptr)
            m_pages = std::make_unique<CFBDPrintPages>(*m_view);
    }

protected:
    std::unique_ptr<CFBDPrintPages> m_pages;
};

BENCHMARK_F(FbdPrint, Floor)(benchmark::State& state)
{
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
    CRecordingDrawContext dc(CRecordingDrawContext::PrinterDevice(600));
    CPrintInfo info;
    for (auto _ : state) {
        m_pages->BeginPrinting(dc, info);
        benchmark::DoNotOptimize(info.nMaxPage);
    }
    state.counters["networks"] = kFbdBenchNetworks;
    state.counters["pages"] = info.nMaxPage;
    state.counters["rows"] = m_pages->Grid().nRows;
}

} // namespace
