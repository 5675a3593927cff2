// Replace and list find through a project of three 16000-step programs: an
// FBD unit of networks of a move from D1 and an add (FbdBenchUnit.h), and
// a ladder and an instruction list of the same wide rungs (WideRungs.h). The project replace runs from the FBD
// editor, D1 by D2 and back; the list find lists every use of D1. Each
// must stay within 1 s. Their floor is a copy of the texts they read.

#include "bench/BenchHome.h"
#include "tests/support/FbdBenchUnit.h"
#include "bench/LadderBenchProject.h"
#include "bench/ProjectTexts.h"
#include "document/FindRequests.h"
#include "document/ListFind.h"
#include "document/QY700Doc.h"
#include "fbd/FbdProgram.h"
#include "platform/SharedLibrary.h"
#include "program/BooleanProgram.h"
#include "program/ResourceTexts.h"
#include "tests/support/RecordingFbdView.h"
#include "tests/support/RecordingFrame.h"
#include "tests/support/WideRungs.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kSteps = 16000;

// Program 0 the ladder, 1 the list, 2 the FBD unit (current).
class SearchProject {
public:
    SearchProject()
    {
        m_lines = WideRungs(kSteps);
        MakeLadderBenchProject(m_frame, m_lingvar, m_lines);
        m_frame.m_pDoc->InsertProgramAt(1, "list", kProgramIl);
        static_cast<CBooleanProgram&>(*m_frame.m_pDoc->m_programs.back().pUnit).m_lines = m_lines;
        m_frame.m_pDoc->InsertProgramAt(2, "fbd", kProgramFbd);
        m_frame.SelectProgram(2);
        m_view = std::make_unique<RecordingFbdView>(m_frame);
        CFbdBlockContextScope scope(*m_view);
        m_fbdSteps = FillFbdBenchUnit(*m_frame.m_pDoc->GetCurrentFbdProgram(), kSteps);
        SetMainFrameState(&m_frame);
    }
    ~SearchProject()
    {
        SetMainFrameState(nullptr);
        m_view.reset();
        SetResourceModule(nullptr);
    }

    const CQY700Doc& Doc() const { return *m_frame.m_pDoc; }
    const CMainFrameCore& Frame() const { return m_frame; }
    CFBDViewCore& View() { return *m_view; }
    int FbdSteps() const { return m_fbdSteps; }
    std::size_t Networks() const { return m_frame.m_pDoc->GetCurrentFbdProgram()->m_networks.size(); }

private:
    BenchHome m_home;
    platform::SharedLibrary m_lingvar;
    RecordingFrameCore m_frame;
    IlLines m_lines;
    std::unique_ptr<RecordingFbdView> m_view;
    int m_fbdSteps = 0;
};

// The replace works on a project of its own: the others find D1 always.
SearchProject& Project(bool replaced = false)
{
    static SearchProject project;
    static SearchProject replacedProject;
    return replaced ? replacedProject : project;
}

void BM_FbdProjectReplace(benchmark::State& state)
{
    SearchProject& project = Project(true);
    bool forth = true;
    for (auto _ : state) {
        project.View().OnReplace(ReplaceRequest{1, forth ? "D1" : "D2", forth ? "D2" : "D1"}, kReplaceInProject);
        forth = !forth;
    }
    state.counters["fbd_steps"] = project.FbdSteps();
    state.counters["fbd_networks"] = static_cast<double>(project.Networks());
}
BENCHMARK(BM_FbdProjectReplace)->Unit(benchmark::kMillisecond);

void BM_FbdListFind(benchmark::State& state)
{
    SearchProject& project = Project();
    std::size_t hits = 0;
    for (auto _ : state) {
        hits = FindElementUses(project.Frame(), "D1").size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["uses"] = static_cast<double>(hits);
}
BENCHMARK(BM_FbdListFind)->Unit(benchmark::kMillisecond);

// The floor of both: a copy of every text they read.
void BM_FbdSearchFloor(benchmark::State& state)
{
    SearchProject& project = Project();
    for (auto _ : state) {
        std::vector<std::string> texts = CopyProjectTexts(project.Doc());
        benchmark::DoNotOptimize(texts.data());
    }
}
BENCHMARK(BM_FbdSearchFloor)->Unit(benchmark::kMillisecond);

} // namespace
