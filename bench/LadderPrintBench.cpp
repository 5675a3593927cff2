// The printed ladder of the largest program: cutting a 16000-step unit of
// 15- to 25-cell rungs and counting its pages, which must stay within 1 s.

#include "LadderBenchProject.h"
#include "app/MainFrameCore.h"
#include "ladder/LadderPrint.h"
#include "ladder/LadderProgram.h"
#include "platform/SharedLibrary.h"
#include "tests/support/RecordingFrame.h"
#include "tests/support/WideRungs.h"

#include <benchmark/benchmark.h>

namespace {

// Builds one project of wide rungs, then times the whole path to a page count: collect the printed
// rows, split the rungs that are too wide, count pages over the result. The project is kept
// between runs and serves as input to each round, while the row set is made anew, so every round
// splits unsplit rungs.
class LadderPrintBench : public benchmark::Fixture {
public:
    void SetUp(benchmark::State&) override
    {
        if (m_unit != nullptr) {
            return;
        }
        m_lines = WideRungs();
        m_unit = MakeLadderBenchProject(m_frame, m_lingvar, m_lines);
    }

    platform::SharedLibrary m_lingvar;
    RecordingFrameCore m_frame;
    CLadderProgram* m_unit = nullptr;
    IlLines m_lines;
};

BENCHMARK_DEFINE_F(LadderPrintBench, CutAndCountPages)(benchmark::State& state)
{
    // Declared outside the loop so that the last round's results are still there for the counters.
    int32_t pages = 0;
    int32_t rows = 0;
    for (auto _ : state) {
        CLadderPrintRows print;
        print.Build(*m_unit, true, true);
        print.SplitWideRungs();
        // Counted only after the split, since the range ends at the last row, RowCount() - 1, and
        // splitting can change that number.
        pages = CountLadderPages(print.Unit(), 0, print.RowCount() - 1, LadderPageMetrics{11, false});
        rows = print.RowCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["rungs"] = m_unit->RungCount();
    state.counters["printed rows"] = rows;
    state.counters["pages"] = pages;
}

BENCHMARK_REGISTER_F(LadderPrintBench, CutAndCountPages)->Unit(benchmark::kMillisecond);

} // namespace
