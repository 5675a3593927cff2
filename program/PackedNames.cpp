#include "program/PackedNames.h"

namespace {

constexpr std::size_t kPackedBytes = sizeof(uint64_t);

}  // namespace

uint64_t PackedName(std::string_view name)
{
    if (name.empty() || name.size() > kPackedBytes)
        return 0;
    uint64_t key = 0;
    for (std::size_t i = 0; i < kPackedBytes; ++i) {
        const unsigned char byte = i < name.size() ? static_cast<unsigned char>(name[i]) : 0;
        if (i < name.size() && byte == 0)
            return 0;
        key = key << 8 | byte;
    }
    return key;
}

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
