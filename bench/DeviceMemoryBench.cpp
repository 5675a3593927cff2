// The block window's model on the largest block, D0 to D7999, and the
// import of a file of as many lines.

#include "document/DeviceMemoryFile.h"
#include "document/DeviceMemoryWindow.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

DeviceMemoryBlock LargestBlock() {
    DeviceMemoryBlock block;
    block.szName = "All";
    block.nFirst = 0;
    block.nLast = kMaxDeviceElements - 1;
    for (int32_t n = 0; n < kMaxDeviceElements; ++n) {
        block.values.push_back(n * 7 % 65536);
    }
    return block;
}

// Opens the window, shows 32-bit, FLOAT, HEX and 16-bit values, then OK.
void BM_DeviceMemoryWindowSwitches(benchmark::State& state) {
    DeviceMemoryBlock block = LargestBlock();
    for (auto _ : state) {
        CDeviceMemoryDlgModel window(false);
        window.OnInitDialog(block);
        window.OnWidth32();
        window.OnFormatFloat();
        window.OnFormatHex();
        window.OnWidth16();
        window.OnOK(block);
        benchmark::DoNotOptimize(block.values.data());
    }
}
BENCHMARK(BM_DeviceMemoryWindowSwitches)->Unit(benchmark::kMillisecond);

void BM_DeviceMemoryImport(benchmark::State& state) {
    const std::string text = DeviceMemoryText(LargestBlock());
    for (auto _ : state) {
        std::istringstream first(text);
        const DeviceMemoryLayout layout = ReadDeviceMemoryLayout(first);
        std::istringstream second(text);
        DeviceMemoryImport imported = ReadDeviceMemoryText(second, layout, false);
        benchmark::DoNotOptimize(imported.block);
    }
}
BENCHMARK(BM_DeviceMemoryImport)->Unit(benchmark::kMillisecond);

} // namespace
