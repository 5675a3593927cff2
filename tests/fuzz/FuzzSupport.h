#pragma once
// What the fuzz targets share: the input as text, and a check that ends
// the run on a broken property, under libFuzzer and the replay driver alike.

#include "program/ByteStream.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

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

// Takes numbers off the front of the input; zero once it is used up.
class Input {
public:
    Input(const uint8_t* data, size_t size) : m_bytes(data, size) {}

    // A number from 0 up to (not including) limit, from the next bytes.
    uint32_t Take(uint32_t limit)
    {
        uint32_t value = 0;
        for (uint32_t room = limit; room > 1 && !m_bytes.empty(); room >>= 8) {
            value = (value << 8) | m_bytes.front();
            m_bytes = m_bytes.subspan(1);
        }
        return limit == 0 ? 0 : value % limit;
    }
    std::span<const uint8_t> Rest() const { return m_bytes; }

private:
    std::span<const uint8_t> m_bytes;
};

// A unit's body as the project file holds it.
template <class Unit>
std::vector<uint8_t> BodyOf(const Unit& unit)
{
    CByteWriter out;
    unit.Save(out);
    return out.TakeBytes();
}

// A per-user folder of this run's own, so that no target ever reads or
// writes where the user's Vantor keeps its files: made (and XDG_DATA_HOME
// pointed at it) on the first call, removed when the run ends.
inline const std::string& PrivateUserFolder()
{
    static std::string folder;
    if (!folder.empty())
        return folder;
    std::string pattern = (std::filesystem::temp_directory_path() / "vantor-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    folder = pattern;
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    return folder;
}

// The lines of instruction-list text (ended by CR, LF or both) that hold
// something besides white space (blanks, tabs, vertical tabs and form
// feeds) before their first zero byte.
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
        } else if (!ended && c != ' ' && c != '\t' && c != '\v' && c != '\f') {
            holding = true;
        }
    }
    return lines;
}

} // namespace fuzz
