#include "app/LinkSettings.h"

#include <array>
#include <fstream>
#include <iterator>
#include <vector>

LinkSettings g_linkSettings;

namespace {

std::array<int32_t LinkSettings::*, 5> Fields() {
    return {&LinkSettings::nPort, &LinkSettings::nBaud, &LinkSettings::nDataBits, &LinkSettings::nParity,
            &LinkSettings::nStopBits};
}

} // namespace

LinkSettings ParseLinkSettings(std::span<const uint8_t> bytes) {
    LinkSettings settings;
    std::size_t offset = 0;
    for (int32_t LinkSettings::*field : Fields()) {
        if (bytes.size() - offset < 4) {
            break;
        }
        const uint32_t value = uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 |
                               uint32_t{bytes[offset + 2]} << 16 | uint32_t{bytes[offset + 3]} << 24;
        settings.*field = static_cast<int32_t>(value);
        offset += 4;
    }
    return settings;
}

LinkSettings ReadLinkSettings(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {};
    }
    std::vector<uint8_t> bytes(LinkSettings::kFileSize);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return ParseLinkSettings(bytes);
}

bool WriteLinkSettings(const std::string& path, const LinkSettings& settings) {
    std::array<char, LinkSettings::kFileSize> bytes{};
    std::size_t offset = 0;
    for (int32_t LinkSettings::*field : Fields()) {
        const auto value = static_cast<uint32_t>(settings.*field);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes[offset++] = static_cast<char>((value >> shift) & 0xFF);
        }
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return static_cast<bool>(file);
}
