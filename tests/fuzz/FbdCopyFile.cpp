// The FBD editor's copy buffer of any bytes. A buffer that reads writes
// back to the same bytes; one that does not leaves no network behind.

#include "fbd/FbdCopyBuffer.h"
#include "fbd/blocks/FBDBlock.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

std::vector<FbdNetworkSelection> PartsOf(const std::vector<CFBDNetwork>& networks)
{
    std::vector<FbdNetworkSelection> parts(networks.size());
    for (std::size_t i = 0; i < networks.size(); ++i) {
        parts[i].comments = networks[i].m_comments;
        for (const auto& block : networks[i].m_blocks)
            parts[i].blocks.push_back(block.get());
        parts[i].wires = networks[i].m_wires;
    }
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<CFBDNetwork> networks;
    if (!ReadFbdCopyBytes(fuzz::Bytes(data, size), networks)) {
        FUZZ_CHECK(networks.empty());
        return 0;
    }
    const std::vector<uint8_t> written = WriteFbdCopyBytes(PartsOf(networks));
    std::vector<CFBDNetwork> again;
    FUZZ_CHECK(ReadFbdCopyBytes(written, again));
    FUZZ_CHECK(WriteFbdCopyBytes(PartsOf(again)) == written);
    return 0;
}
