/*
 * Loads and stores the serial-line settings as a plain run of int32 values. Reading and writing
 * both walk the list from Fields(), so the two directions cannot disagree on the order.
 */
#include "app/LinkSettings.h"

#include "program/ByteStream.h"

#include <array>
#include <fstream>
#include <vector>

LinkSettings g_linkSettings;

namespace {

// This order is the file layout: moving an entry changes the meaning of files already written.
std::array<int32_t LinkSettings::*, 5> Fields() {
    return {&LinkSettings::nPort, &LinkSettings::nBaud, &LinkSettings::nDataBits, &LinkSettings::nParity,
            &LinkSettings::nStopBits};
}

} // namespace

LinkSettings ParseLinkSettings(std::span<const uint8_t> bytes) {
    LinkSettings settings;
    CByteReader in(bytes);
    for (int32_t LinkSettings::*field : Fields()) {
        if (!in.ReadInt32(settings.*field)) {
            break;
        }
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
    // Cut to the bytes really read, or the zero padding would replace defaults: a 10-byte file
    // fills two fields and leaves three.
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return ParseLinkSettings(bytes);
}

bool WriteLinkSettings(const std::string& path, const LinkSettings& settings) {
    CByteWriter out;
    for (int32_t LinkSettings::*field : Fields()) {
        out.WriteInt32(settings.*field);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.Bytes().data()), static_cast<std::streamsize>(out.Bytes().size()));
    // Closing flushes the buffer, so a late write error still shows in the result.
    file.close();
    return static_cast<bool>(file);
}
