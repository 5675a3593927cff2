// Korrib's decoder on any code words: each input byte gives one nibble of
// the record, four a word.

#include "codec/Korrib.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    ChangeJQXFlag(data[0] & 1);
    std::vector<unsigned char> record;
    for (size_t i = 1; i < size && record.size() < 256; ++i)
        record.push_back(data[i] & 0x0F);
    const int words = static_cast<int>(record.size() / 4);
    record.resize(static_cast<size_t>(words) * 4);  // the record ends where its words do
    char statement[100];
    std::memset(statement, 'x', sizeof statement);
    const int result = CodeToBoolean(record.data(), words, statement);
    FUZZ_CHECK(result == 0 || result == -1 || result == -2);
    if (result == 0 && words > 0)
        FUZZ_CHECK(std::memchr(statement, 0, sizeof statement) != nullptr);
    ChangeJQXFlag(0);
    return 0;
}
