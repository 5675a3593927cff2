// Replace through a project of a ladder and an instruction-list program of
// the same wide rungs (WideRungs.h), 16000 steps each and twice that: D1
// by D2 and back, in every move of both. Its floor is a copy of the texts
// the replace reads and one undo step of the ladder, the one unit the
// editor can undo; the replace must stay within 20 times that, and grow
// with the program as its floor does.

#include "LadderBenchProject.h"
#include "bench/BenchHome.h"
#include "bench/ProjectTexts.h"
#include "app/MainFrameCore.h"
#include "document/FindRequests.h"
#include "document/QY700Doc.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderSnapshot.h"
#include "ladder/LadderViewCore.h"
#include "platform/SharedLibrary.h"
#include "program/BooleanProgram.h"
#include "program/ResourceTexts.h"
#include "tests/support/RecordingFrame.h"
#include "tests/support/RecordingViews.h"
#include "tests/support/WideRungs.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

namespace {

class ReplaceProject {
public:
    explicit ReplaceProject(int steps)
    {
        m_lines = WideRungs(steps);
        m_unit = MakeLadderBenchProject(m_frame, m_lingvar, m_lines);
        m_frame.m_pDoc->InsertProgramAt(1, "list", kProgramIl);
        static_cast<CBooleanProgram&>(*m_frame.m_pDoc->m_programs.back().pUnit).m_lines = m_lines;
        m_view = std::make_unique<RecordingLadderView>(m_frame);
    }
    ~ReplaceProject()
    {
        m_view.reset();
        SetResourceModule(nullptr);
    }

    const CQY700Doc& Doc() const { return *m_frame.m_pDoc; }
    const CLadderProgram& Unit() const { return *m_unit; }
    CLadderViewCore& View() { return *m_view; }

private:
    BenchHome m_home;
    platform::SharedLibrary m_lingvar;
    RecordingFrameCore m_frame;
    IlLines m_lines;
    CLadderProgram* m_unit = nullptr;
    std::unique_ptr<CLadderViewCore> m_view;
};

void BM_ReplaceInTheProject(benchmark::State& state)
{
    ReplaceProject project(static_cast<int>(state.range(0)));
    // D1 to D2 and back: every round replaces the same operands.
    bool forth = true;
    for (auto _ : state) {
        project.View().OnReplaceRequest(ReplaceRequest{1, forth ? "D1" : "D2", forth ? "D2" : "D1"}, kReplaceInProject);
        forth = !forth;
    }
    state.counters["steps"] = 2.0 * static_cast<double>(state.range(0));
}
BENCHMARK(BM_ReplaceInTheProject)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond);

// The floor, with the undo step (second argument 1) or without: a copy of
// the texts alone, within 50 times of which the replace must also stay.
void BM_ReplaceInTheProjectFloor(benchmark::State& state)
{
    ReplaceProject project(static_cast<int>(state.range(0)));
    const bool withStep = state.range(1) != 0;
    for (auto _ : state) {
        std::vector<std::string> texts = CopyProjectTexts(project.Doc());
        benchmark::DoNotOptimize(texts.data());
        if (!withStep)
            continue;
        const std::optional<std::string> step = CLadderViewCore::WriteSnapshotFile(project.Unit());
        if (step)
            CLadderViewCore::DeleteSnapshotFile(*step);
    }
    state.counters["packed_MB"] = static_cast<double>(PackLadderBody(project.Unit()).size()) / 1e6;
}
BENCHMARK(BM_ReplaceInTheProjectFloor)
    ->ArgsProduct({{16000, 32000}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

} // namespace
