#pragma once
// The five serial-line settings the connection dialog starts from, kept
// between runs in "PZ.DAT": five little-endian int32 in field order, no
// header. The values are indexes the link code interprets.

#include <cstdint>
#include <span>
#include <string>

struct LinkSettings {
    static constexpr std::size_t kFileSize = 20;

    int32_t nPort = 0;      // 0 to 31: COM1 to COM32
    int32_t nBaud = 1;      // 0 9600, 2 38400, 3 57600, other 19200
    int32_t nDataBits = 1;  // 0 seven, 1 eight
    int32_t nParity = 2;    // 0 even, 1 odd, 2 none
    int32_t nStopBits = 1;  // 0 one, 1 two

    bool operator==(const LinkSettings&) const = default;
};

// The process-wide settings: read at start-up, changed by the connection
// dialog, written when the main frame goes.
extern LinkSettings g_linkSettings;

inline constexpr const char* kLinkSettingsFileName = "PZ.DAT";

// The settings stored in bytes; every field whose four bytes are not all
// there keeps its default.
LinkSettings ParseLinkSettings(std::span<const uint8_t> bytes);
// The settings of the file; the defaults where it is missing or short.
LinkSettings ReadLinkSettings(const std::string& path);
// Writes all five fields; false when the file cannot be written.
bool WriteLinkSettings(const std::string& path, const LinkSettings& settings);
