// "PZ.DAT": the link settings of any bytes.

#include "app/LinkSettings.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const LinkSettings settings = ParseLinkSettings(fuzz::Bytes(data, size));
    if (size == 0)
        FUZZ_CHECK(settings == LinkSettings{});
    return 0;
}
