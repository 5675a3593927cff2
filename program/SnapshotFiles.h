#pragma once
// The editors' undo steps as files of the per-user "temp" folder. A file's
// name begins with the editor's stem and the id of the process that wrote
// it, so a later run removes what a run that ended without cleaning up
// left behind.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class OutputFile;
}

// Writes a new step file through `write`, which closes it; the path, or
// nothing (and no file) when it could not be written whole.
std::optional<std::string> WriteSnapshotFile(std::string_view stem,
                                             const std::function<bool(platform::OutputFile&)>& write);
void DeleteSnapshotFile(const std::string& path);
// A step holding the bytes as they stand, and the bytes of such a step;
// nothing for a file that is gone or cannot be read.
std::optional<std::string> WriteSnapshotBytes(std::string_view stem, std::span<const uint8_t> bytes);
std::optional<std::vector<uint8_t>> ReadSnapshotBytes(const std::string& path);
// Removes the steps of the stem whose process no longer runs.
void RemoveOrphanSnapshots(std::string_view stem);

// The steps an editor keeps in each of its undo and redo lists.
inline constexpr std::size_t kMaxSnapshotSteps = 17;

// Puts a step just written at the end of a list, the oldest step and its
// file going when the list is full. Without a step (it could not be
// written) the edit goes on: `tell` says so once, until a step is kept
// again (`failureShown` remembers). False without a step.
bool KeepSnapshot(std::vector<std::string>& files, const std::optional<std::string>& path, bool& failureShown,
                  const std::function<void()>& tell);
// Empties a list, deleting its files.
void DiscardSnapshotFiles(std::vector<std::string>& files);
