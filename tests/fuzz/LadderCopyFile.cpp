// The ladder editor's copy buffer of any bytes. A buffer that reads writes
// back to the same bytes; one that does not leaves no item behind.

#include "ladder/LadderCopyFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LadderCopyItems items;
    if (!ReadLadderCopyBytes(fuzz::Bytes(data, size), items)) {
        FUZZ_CHECK(items.empty());
        return 0;
    }
    const std::vector<uint8_t> written = WriteLadderCopyBytes(items);
    LadderCopyItems again;
    FUZZ_CHECK(ReadLadderCopyBytes(written, again));
    FUZZ_CHECK(WriteLadderCopyBytes(again) == written);
    return 0;
}
