#pragma once
// The editors' copy buffers: one file of a given name in the per-user
// folder, which every window of every running Vantor of the user reads back
// on paste. A new file is written whole under a private name, then renamed
// over the old one.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The file in the per-user folder; empty when there is no such folder.
std::string CopyBufferPath(std::string_view name);
bool CopyBufferExists(std::string_view name);
// False when it could not be written; the old file is gone then, so
// nothing stale is pasted.
bool WriteCopyBufferFile(std::string_view name, std::span<const uint8_t> bytes);
// The file's bytes; false when there is no file.
bool ReadCopyBufferFile(std::string_view name, std::vector<uint8_t>& bytes);
