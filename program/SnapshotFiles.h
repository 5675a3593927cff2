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
// Far past the body of any unit (the largest program's is a few
// megabytes): a step that unpacks to more is damaged.
inline constexpr std::size_t kLargestSnapshotBytes = std::size_t{256} << 20;

// A step holding the bytes compressed, the stream carrying a checksum of
// what it holds, and the bytes of such a step: nothing for a file that is
// gone, cut, changed or followed by more.
std::optional<std::string> WriteCheckedSnapshot(std::string_view stem, std::span<const uint8_t> bytes);
std::optional<std::vector<uint8_t>> ReadCheckedSnapshot(const std::string& path);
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
