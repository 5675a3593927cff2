// Peak memory of saving and opening the largest ladder project, each in a
// process of its own: how far the resident set rises above what the
// document itself holds while the file is written or read.

#include "app/MainFrameState.h"
#include "bench/LargeLadder.h"
#include "document/QY700Doc.h"
#include "platform/Paths.h"
#include "tests/support/RecordingFrame.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// A field of /proc/self/status in kB.
long StatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return -1;
}

// Starts the peak of the resident set again at what is resident now.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct MemoryFigures {
    long documentKb = 0;  // what the loaded or built document holds
    long peakOverKb = 0;  // the peak above the document during the call
    long fileBytes = 0;
};

// Runs the measurement in a child process, so that nothing an earlier
// benchmark left in the heap counts.
template <typename Measure>
MemoryFigures InChild(Measure measure)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // What earlier benchmarks freed would otherwise take the new
        // allocations without the resident set growing.
        malloc_trim(0);
        const MemoryFigures figures = measure();
        [[maybe_unused]] const ssize_t n = write(channel[1], &figures, sizeof figures);
        _exit(0);
    }
    close(channel[1]);
    MemoryFigures figures;
    if (read(channel[0], &figures, sizeof figures) != sizeof figures)
        figures = {};
    close(channel[0]);
    waitpid(child, nullptr, 0);
    return figures;
}

struct LargeLadderProject {
    LargeLadderProject()
    {
        frame.m_nModelCode = 144;  // 16000 steps
        SetMainFrameState(&frame);
        doc = std::make_unique<CQY700Doc>();
        frame.m_pDoc = doc.get();
        doc->InsertProgramAt(0, "main", kProgramLadder);
        doc->m_programs[0].pUnit = LargeLadderUnit();
        doc->SelectProgram(0);
        // Compiled, as a program of that size is: its lines are saved too.
        doc->CompileCurrentProgram();
    }
    ~LargeLadderProject() { SetMainFrameState(nullptr); }

    RecordingFrameState frame;
    std::unique_ptr<CQY700Doc> doc;
};

std::string ProjectPath() { return platform::UserFolder() + "bench-ladder-project.rnx"; }

long FileSize(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

void Report(benchmark::State& state, const MemoryFigures& figures)
{
    state.counters["file_MB"] = static_cast<double>(figures.fileBytes) / 1e6;
    state.counters["document_MB"] = static_cast<double>(figures.documentKb) / 1024.0;
    state.counters["peak_over_document_MB"] = static_cast<double>(figures.peakOverKb) / 1024.0;
}

void BM_LargestLadderProjectSavePeak(benchmark::State& state)
{
    MemoryFigures figures;
    for (auto _ : state) {
        figures = InChild([] {
            const long before = StatusKb("VmRSS");
            LargeLadderProject project;
            MemoryFigures f;
            const long built = StatusKb("VmRSS");
            f.documentKb = built - before;
            ResetPeak();
            project.doc->SaveProject(ProjectPath());
            f.peakOverKb = StatusKb("VmHWM") - built;
            f.fileBytes = FileSize(ProjectPath());
            return f;
        });
    }
    Report(state, figures);
}
BENCHMARK(BM_LargestLadderProjectSavePeak)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LargestLadderProjectOpenPeak(benchmark::State& state)
{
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
            const long before = StatusKb("VmRSS");
            ResetPeak();
            doc->LoadProject(ProjectPath());
            const long loaded = StatusKb("VmRSS");
            f.documentKb = loaded - before;
            f.peakOverKb = StatusKb("VmHWM") - loaded;
            f.fileBytes = FileSize(ProjectPath());
            SetMainFrameState(nullptr);
            return f;
        });
    }
    Report(state, figures);
    std::remove(ProjectPath().c_str());
}
BENCHMARK(BM_LargestLadderProjectOpenPeak)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
