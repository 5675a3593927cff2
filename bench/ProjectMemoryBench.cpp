// Peak memory of saving and opening the largest ladder project, each in a
// process of its own: how far the resident set rises above what the
// document itself holds while the file is written or read.

#include "app/MainFrameState.h"
#include "bench/LargeLadderProject.h"
#include "bench/MemoryFigures.h"
#include "document/QY700Doc.h"
#include "platform/Paths.h"
#include "tests/support/RecordingFrame.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

std::string ProjectPath() { return platform::UserFolder() + "bench-ladder-project.rnx"; }

// The size in bytes, or -1 when the file cannot be examined, so a save that wrote nothing shows up
// in the figures.
long FileSize(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

void BM_LargestLadderProjectSavePeak(benchmark::State& state)
{
    MemoryFigures figures;
    for (auto _ : state) {
        figures = MeasureCall([] { return std::make_unique<LargeLadderProject>(); },
                              [](LargeLadderProject& project) {
                                  project.doc->SaveProject(ProjectPath());
                                  return FileSize(ProjectPath());
                              });
    }
    ReportMemory(state, figures);
}
BENCHMARK(BM_LargestLadderProjectSavePeak)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LargestLadderProjectOpenPeak(benchmark::State& state)
{
    // The file is written in a child process, so the memory spent on building the project ends
    // with that child and only the file remains for the opening.
    InChild([] {
        LargeLadderProject project;
        project.doc->SaveProject(ProjectPath());
        return MemoryFigures{};
    });
    MemoryFigures figures;
    for (auto _ : state) {
        figures = InChild([] {
            RecordingFrameState frame;
            SetMainFrameState(&frame);
            MemoryFigures f;
            auto doc = std::make_unique<CQY700Doc>();
            // Taken with the empty document already made, so the difference counts only what
            // loading adds.
            const long before = StatusKb("VmRSS");
            // VmHWM is the highest resident set so far; without a reset right before the load it
            // could report an earlier peak.
            ResetPeak();
            doc->LoadProject(ProjectPath());
            const long loaded = StatusKb("VmRSS");
            f.documentKb = loaded - before;
            // With 40000 before, 90000 loaded and a peak of 120000, the document holds 50000 kB
            // and the load needed 30000 more for a while.
            f.peakOverKb = StatusKb("VmHWM") - loaded;
            f.fileBytes = FileSize(ProjectPath());
            // frame is local to this call, so the global pointer to it is cleared before it goes.
            SetMainFrameState(nullptr);
            return f;
        });
    }
    ReportMemory(state, figures);
    std::remove(ProjectPath().c_str());
}
BENCHMARK(BM_LargestLadderProjectOpenPeak)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
