#pragma once
// The editors' undo steps as files of the per-user "temp" folder. A file's
// name begins with the editor's stem and the id of the process that wrote
// it, so a later run removes what a run that ended without cleaning up
// left behind.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class OutputFile;
}

// Writes a new step file through `write`, which closes it; the path, or
// nothing (and no file) when it could not be written whole.
std::optional<std::string> WriteSnapshotFile(std::string_view stem,
                                             const std::function<bool(platform::OutputFile&)>& write);
void DeleteSnapshotFile(const std::string& path);
// Removes the steps of the stem whose process no longer runs.
void RemoveOrphanSnapshots(std::string_view stem);
