#include <benchmark/benchmark.h>

#include <chrono>

// Placeholder until the codec benchmarks land: the cost of reading the clock
// that timers and the simulator rely on.
static void BM_SteadyClockNow(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::chrono::steady_clock::now());
    }
}
BENCHMARK(BM_SteadyClockNow);
