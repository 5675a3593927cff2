// The largest ladder project (bench/LargeLadderProject.h, about 79 MB)
// opened from its file, within twice its floor: the file's bytes read in
// pieces of a megabyte, as the load reads them.

#include "bench/BenchHome.h"
#include "bench/LargeLadderProject.h"
#include "document/QY700Doc.h"
#include "platform/Paths.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kFloorRatio = 2;

// The project saved in the benchmark's own folder.
std::string SavedProject()
{
    LargeLadderProject project;
    const std::string saved = platform::UserFolder() + "bench-ladder-project.rnx";
    project.doc->SaveProject(saved);
    return saved;
}

void BM_LadderProjectLoad(benchmark::State& state)
{
    BenchHome home;
    const std::string path = SavedProject();
    RecordingFrameCore frame;
    SetMainFrameState(&frame);
    for (auto _ : state) {
        auto doc = std::make_unique<CQY700Doc>(&frame);
        if (doc->LoadProject(path) != 1) {
            state.SkipWithError("the project does not load");
            break;
        }
        // Closing the project is no part of opening it.
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    SetMainFrameState(nullptr);
    state.counters["floor_ratio_budget"] = kFloorRatio;
}
BENCHMARK(BM_LadderProjectLoad)->Unit(benchmark::kMillisecond);

void BM_LadderProjectLoadFloor(benchmark::State& state)
{
    BenchHome home;
    const std::string path = SavedProject();
    // On a cache line, as the load reads: the system copies into such
    // memory about twice as fast.
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    std::vector<char> room(kPiece + 64);
    char* piece = room.data() + (64 - reinterpret_cast<std::uintptr_t>(room.data()) % 64) % 64;
    std::size_t total = 0;
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        total = 0;
        for (ssize_t n = 0; (n = ::read(fd, piece, kPiece)) > 0;)
            total += static_cast<std::size_t>(n);
        ::close(fd);
        benchmark::DoNotOptimize(piece);
    }
    state.counters["MB"] = static_cast<double>(total) / 1e6;
}
BENCHMARK(BM_LadderProjectLoadFloor)->Unit(benchmark::kMillisecond);

} // namespace
