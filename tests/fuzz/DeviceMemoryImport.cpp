// A device-memory text file of any bytes, read twice as the import does:
// a block never holds more entries than its kind has, and always as many
// as its range.

#include "document/DeviceMemory.h"
#include "document/DeviceMemoryFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const bool jqx : {false, true}) {
        std::istringstream first(text);
        const DeviceMemoryLayout layout = ReadDeviceMemoryLayout(first);
        std::istringstream second(text);
        const DeviceMemoryImport imported = ReadDeviceMemoryText(second, layout, jqx);
        FUZZ_CHECK(imported.block.has_value() || imported.nBadLine > 0);
        if (imported.block) {
            const DeviceMemoryBlock& block = *imported.block;
            FUZZ_CHECK(block.values.size() <= static_cast<size_t>(kMaxDeviceElements));
            FUZZ_CHECK(int64_t{block.nLast} - block.nFirst + 1 == static_cast<int64_t>(block.values.size()));
            FUZZ_CHECK(IsDeviceRangeAllowed(block.nKind, block.nFirst, block.nLast, jqx));
        }
    }
    return 0;
}
