// Korrib's encoder on any statement text, and the step count beside it.

#include "codec/Korrib.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string statement = fuzz::Text(data, size, 512);
    char words[200];
    std::memset(words, 'x', sizeof words);
    const int result = ParseBooleanStatement(statement.c_str(), words);
    FUZZ_CHECK(result >= -2 && result <= 64);
    if (result > 0)
        FUZZ_CHECK(std::strlen(words) == static_cast<size_t>(result) * 4);
    FUZZ_CHECK(GetInstSetNum(statement.c_str()) == result);
    return 0;
}
