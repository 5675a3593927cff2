// The autosave tick of a project whose ladder program has the largest
// capacity, 16000 steps: the pause the user feels every five minutes, the
// time on the window's thread, within a 16.7 ms frame; the copy's write on
// its own thread beside a save of the same project (its floor); and, in a
// process of its own, the memory the tick takes above the document at its
// peak (within 8 MB) and leaves behind (nothing). The copies go to a data
// folder of the benchmark's own.

#include "app/Autosave.h"
#include "app/MainFrameCore.h"
#include "bench/BenchHome.h"
#include "bench/LargeLadderProject.h"
#include "bench/MemoryFigures.h"
#include "document/ProjectFile.h"
#include "document/QY700Doc.h"
#include "platform/Paths.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

long FileSize(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

constexpr double kFrameMs = 16.7;

// The window's share: the tick alone, the last copy's write ended outside
// the timing.
void BM_AutosaveTickLadder16000(benchmark::State& state)
{
    BenchHome home;
    LargeLadderProject project;
    project.frame.OnRecoveryCheck();
    for (auto _ : state) {
        project.frame.RunAutosaveTick();
        state.PauseTiming();
        project.frame.WaitForAutosaveWrite();
        state.ResumeTiming();
    }
    project.frame.EndAutosave();
    state.counters["budget_ms"] = kFrameMs;
}
BENCHMARK(BM_AutosaveTickLadder16000)->Unit(benchmark::kMillisecond);

// The tick and its write to the end, against the save below.
void BM_AutosaveTickAndWriteLadder16000(benchmark::State& state)
{
    BenchHome home;
    LargeLadderProject project;
    project.frame.OnRecoveryCheck();
    for (auto _ : state) {
        project.frame.RunAutosaveTick();
        project.frame.WaitForAutosaveWrite();
    }
    state.counters["MB"] = static_cast<double>(FileSize(CAutosaveSession::ForThisProcess().CopyPath())) / 1e6;
    project.frame.EndAutosave();
}
BENCHMARK(BM_AutosaveTickAndWriteLadder16000)->Unit(benchmark::kMillisecond);

// The floor: the same project saved.
void BM_SaveLadder16000(benchmark::State& state)
{
    BenchHome home;
    LargeLadderProject project;
    const std::string path = platform::UserFolder() + "bench-save.rnx";
    for (auto _ : state)
        benchmark::DoNotOptimize(project.doc->SaveProject(path));
    state.counters["MB"] = static_cast<double>(FileSize(path)) / 1e6;
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveLadder16000)->Unit(benchmark::kMillisecond);

void BM_AutosaveTickPeak(benchmark::State& state)
{
    // The recovery check registers the copy; the session's ticks write it.
    struct Autosaving {
        Autosaving() { project.frame.OnRecoveryCheck(); }
        ~Autosaving() { project.frame.EndAutosave(); }
        BenchHome home;
        LargeLadderProject project;
    };
    MemoryFigures figures;
    for (auto _ : state) {
        figures = MeasureCall([] { return std::make_unique<Autosaving>(); },
                              [](Autosaving& autosaving) {
                                  autosaving.project.frame.RunAutosaveTick();
                                  autosaving.project.frame.WaitForAutosaveWrite();
                                  return FileSize(CAutosaveSession::ForThisProcess().CopyPath());
                              });
    }
    ReportMemory(state, figures);
}
BENCHMARK(BM_AutosaveTickPeak)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
