// A device-memory block of any kind, range, width, format and values the
// program could hold, made from the input, exported to a text file and
// imported again: the import reads every line of the file and gives the
// block back, its kind, range, width, format and values (a relay block's
// own width, which the file does not hold, comes back as 16 bits).

#include "document/DeviceMemory.h"
#include "document/DeviceMemoryFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <fstream>

namespace {

// The block the input makes: one the new-block dialog, the block window or
// the PLC read can give.
DeviceMemoryBlock BlockOf(fuzz::Input& input, bool jqx)
{
    DeviceMemoryBlock block;
    block.szName = "fuzz";
    block.nKind = static_cast<int32_t>(input.Take(6));
    const DeviceKindInfo& kind = *FindDeviceKind(block.nKind);
    const auto& runs = jqx ? kind.jqxRuns : kind.otherRuns;
    const std::size_t run = runs[3] >= runs[2] && input.Take(2) == 1 ? 2 : 0;
    const auto span = static_cast<uint32_t>(runs[run + 1] - runs[run] + 1);
    block.nFirst = runs[run] + static_cast<int32_t>(input.Take(span));
    block.nLast = block.nFirst + static_cast<int32_t>(input.Take(static_cast<uint32_t>(runs[run + 1] - block.nFirst + 1)));
    const bool relays = block.nKind == kDeviceRelay || block.nKind == kDeviceStep;
    if (relays)
        block.nWidth = input.Take(2) == 1 ? kDeviceBits : kDevice16;
    else
        block.nWidth = block.nKind == kDeviceCounter32 || input.Take(2) == 1 ? kDevice32 : kDevice16;
    block.nFormat = static_cast<int32_t>(input.Take(relays || block.nWidth != kDevice32 ? 2 : 3));
    for (int32_t n = block.nFirst; n <= block.nLast; ++n) {
        const uint32_t value = relays ? input.Take(2)
                               : block.nKind == kDeviceCounter32
                                   ? (input.Take(65536) << 16) | input.Take(65536)
                                   : input.Take(65536);
        block.values.push_back(static_cast<int32_t>(value));
    }
    return block;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input input(data, size);
    const bool jqx = input.Take(2) == 1;
    const DeviceMemoryBlock block = BlockOf(input, jqx);
    const std::string path = fuzz::PrivateUserFolder() + "/block.txt";
    FUZZ_CHECK(ExportDeviceMemory(block, path));

    std::ifstream first(path, std::ios::binary);
    const DeviceMemoryLayout layout = ReadDeviceMemoryLayout(first);
    std::ifstream second(path, std::ios::binary);
    const DeviceMemoryImport imported = ReadDeviceMemoryText(second, layout, jqx);
    FUZZ_CHECK(imported.nBadLine == 0 && imported.block.has_value());
    DeviceMemoryBlock expected = block;
    expected.szName.clear();
    if (expected.nWidth == kDeviceBits)
        expected.nWidth = kDevice16;
    FUZZ_CHECK(*imported.block == expected);
    return 0;
}
