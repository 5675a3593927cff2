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

// The lines of instruction-list text (ended by CR, LF or both) that hold
// something besides blanks and tabs before their first zero byte.
inline size_t LinesHoldingText(const std::string& text)
{
    size_t lines = 0;
    bool holding = false;
    bool ended = false;
    for (size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : '\n';
        if (c == '\r' || c == '\n') {
            lines += holding ? 1 : 0;
            holding = ended = false;
        } else if (c == '\0') {
            ended = true;
        } else if (!ended && c != ' ' && c != '\t') {
            holding = true;
        }
    }
    return lines;
}

} // namespace fuzz
