// The printed ladder of the largest program: cutting a 16000-step unit of
// 15- to 25-cell rungs and counting its pages; and a replace through a
// project of 16000 ladder and 16000 instruction-list steps. Each must stay
// within 1 s.

#include "LadderBenchProject.h"
#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderPrint.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderViewCore.h"
#include "platform/SharedLibrary.h"
#include "program/BooleanProgram.h"
#include "program/ResourceTexts.h"
#include "tests/support/RecordingFrame.h"
#include "tests/support/RecordingViews.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

IlLine Line(const std::string& text, int32_t steps)
{
    IlLine line;
    line.text = text;
    line.kind = GetLadderLineKind(text);
    line.steps = line.kind == kIlInstruction ? steps : kIlCommentSteps;
    return line;
}

// Rungs of 13 to 23 contacts in series and a coil: 15 to 25 cells.
IlLines WideRungs()
{
    IlLines lines;
    int steps = 0;
    for (int n = 0; steps < 16000; ++n) {
        if (n % 10 == 0) {
            lines.push_back(Line("*Group " + std::to_string(n / 10), 0));
        }
        const int contacts = 13 + n % 11;
        lines.push_back(Line("LD X" + std::to_string(n % 8), 1));
        for (int k = 1; k < contacts; ++k) {
            lines.push_back(Line("AND M" + std::to_string((n + k) % 1000), 1));
        }
        lines.push_back(Line("OUT M" + std::to_string(1000 + n % 1000), 1));
        lines.push_back(Line("MOV D1 D" + std::to_string(10 + n % 100), 5));
        steps += contacts + 6;
    }
    lines.push_back(Line("END", 1));
    return lines;
}

class LadderPrintBench : public benchmark::Fixture {
public:
    void SetUp(benchmark::State&) override
    {
        if (m_unit != nullptr) {
            return;
        }
        m_lines = WideRungs();
        m_unit = MakeLadderBenchProject(m_frame, m_lingvar, m_lines);
        m_frame.m_pDoc->InsertProgramAt(1, "list", kProgramIl);
        auto& list = static_cast<CBooleanProgram&>(*m_frame.m_pDoc->m_programs.back().pUnit);
        list.m_lines = m_lines;
        m_view = std::make_unique<RecordingLadderView>(m_frame);
    }

    platform::SharedLibrary m_lingvar;
    RecordingFrameCore m_frame;
    CLadderProgram* m_unit = nullptr;
    IlLines m_lines;
    std::unique_ptr<CLadderViewCore> m_view;
};

BENCHMARK_DEFINE_F(LadderPrintBench, CutAndCountPages)(benchmark::State& state)
{
    int32_t pages = 0;
    int32_t rows = 0;
    for (auto _ : state) {
        CLadderPrintRows print;
        print.Build(*m_unit, true, true);
        print.SplitWideRungs();
        pages = CountLadderPages(print.Unit(), 0, print.RowCount() - 1, LadderPageMetrics{11, false});
        rows = print.RowCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["rungs"] = m_unit->RungCount();
    state.counters["printed rows"] = rows;
    state.counters["pages"] = pages;
}

BENCHMARK_DEFINE_F(LadderPrintBench, ReplaceInTheProject)(benchmark::State& state)
{
    // D1 to D2 and back: every round replaces the same operands.
    bool forth = true;
    for (auto _ : state) {
        m_view->OnReplaceRequest(ReplaceRequest{1, forth ? "D1" : "D2", forth ? "D2" : "D1"}, kReplaceInProject);
        forth = !forth;
    }
    state.counters["steps"] = 32000;
}

BENCHMARK_REGISTER_F(LadderPrintBench, CutAndCountPages)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(LadderPrintBench, ReplaceInTheProject)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
