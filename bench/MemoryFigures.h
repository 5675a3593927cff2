#pragma once
// Peak memory of one call, measured in a process of its own: how far the
// resident set rises above what was resident before the call.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

// A field of /proc/self/status in kB.
inline long StatusKb(const char* field)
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
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct MemoryFigures {
    long documentKb = 0;  // what the loaded or built document holds
    long peakOverKb = 0;  // the peak above the document during the call
    long afterKb = 0;     // what the call left resident above the document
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

// In a process of its own: what `make` builds (held by the pointer it
// returns) above what was resident, the peak of `call` on it above that,
// and what the call leaves resident, memory it freed given back first.
// The call returns the size of the file it wrote, or 0.
template <typename Make, typename Call>
MemoryFigures MeasureCall(Make make, Call call)
{
    return InChild([&] {
        MemoryFigures figures;
        const long before = StatusKb("VmRSS");
        const auto made = make();
        const long built = StatusKb("VmRSS");
        figures.documentKb = built - before;
        ResetPeak();
        figures.fileBytes = call(*made);
        figures.peakOverKb = StatusKb("VmHWM") - built;
        malloc_trim(0);
        figures.afterKb = StatusKb("VmRSS") - built;
        return figures;
    });
}

inline void ReportMemory(benchmark::State& state, const MemoryFigures& figures)
{
    state.counters["file_MB"] = static_cast<double>(figures.fileBytes) / 1e6;
    state.counters["document_MB"] = static_cast<double>(figures.documentKb) / 1024.0;
    state.counters["peak_over_document_MB"] = static_cast<double>(figures.peakOverKb) / 1024.0;
    state.counters["after_over_document_MB"] = static_cast<double>(figures.afterKb) / 1024.0;
}
