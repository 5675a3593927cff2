// Every statement the encoder takes reads back, through the decoder, as a
// text that encodes to the same words: a program read from a PLC can be
// written to it again unchanged.

#include "codec/Korrib.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace {

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string statement = fuzz::Text(data, size, 200);
    char words[200] = {};
    const int count = ParseBooleanStatement(statement.c_str(), words);
    if (count <= 0)
        return 0;
    std::vector<unsigned char> record;
    for (int i = 0; i < count * 4; ++i) {
        const char c = words[i];
        record.push_back(static_cast<unsigned char>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10));
    }
    char decoded[100] = {};
    FUZZ_CHECK(CodeToBoolean(record.data(), count, decoded) == 0);
    std::string again(decoded);
    // The decoder separates with blanks, the encoder takes commas; ASC keeps
    // its text between blanks.
    if (again.rfind("ASC ", 0) != 0)
        std::replace(again.begin(), again.end(), ' ', ',');
    char reencoded[200] = {};
    const int second = ParseBooleanStatement(again.c_str(), reencoded);
    if (second != count || Upper(reencoded) != Upper(std::string(words, static_cast<size_t>(count) * 4))) {
        std::fprintf(stderr, "%s -> %s -> \"%s\" -> %d %s\n", statement.c_str(), words, decoded, second, reencoded);
        FUZZ_CHECK(false);
    }
    return 0;
}
