// The benchmarks run with the program's heap settings, so their times are
// the ones a user meets.

#include "platform/Heap.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    platform::SetHeapGiveBack();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
