/*
 * Turns a packed key back into its name, reading bytes from the top until a zero byte or all
 * eight.
 */
#include "program/PackedNames.h"

namespace {

constexpr std::size_t kPackedBytes = sizeof(uint64_t);

}  // namespace

std::string UnpackedName(uint64_t key)
{
    char bytes[kPackedBytes];
    std::size_t length = 0;
    for (; length < kPackedBytes; ++length) {
        bytes[length] = static_cast<char>(key >> (8 * (kPackedBytes - 1 - length)));
        if (bytes[length] == 0)
            break;
    }
    return std::string(bytes, length);
}
