#pragma once
// What the fuzz targets share: the input as text, and a check that ends
// the run on a broken property, under libFuzzer and the replay driver alike.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#define FUZZ_CHECK(condition)                                                                   \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)

namespace fuzz {

inline std::span<const uint8_t> Bytes(const uint8_t* data, size_t size) { return {data, size}; }

// The input up to its first zero byte, at most `limit` bytes.
inline std::string Text(const uint8_t* data, size_t size, size_t limit = 4096)
{
    std::string text;
    for (size_t i = 0; i < size && i < limit && data[i] != 0; ++i)
        text.push_back(static_cast<char>(data[i]));
    return text;
}

} // namespace fuzz
