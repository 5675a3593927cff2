/*
 * Keeps undo steps as files in the per-user temp folder, with the writing process's id in each
 * name. WriteSnapshotFile creates a file and lets a callback fill it; the checked variants put
 * compressed bytes through that path and read them back. KeepSnapshot takes the resulting path
 * into a bounded list that then answers for deleting the file, and RemoveOrphanSnapshots parses
 * the ids back out of the names.
 */
#include "program/SnapshotFiles.h"

#include "platform/Paths.h"
#include "platform/Processes.h"
#include "program/CompressedBytes.h"

#include <filesystem>

namespace {

// Stem "lad" and process 4120 give "lad4120-". RemoveOrphanSnapshots relies on this form, so the
// two must change together.
std::string SnapshotPrefix(std::string_view stem)
{
    return std::string(stem) + std::to_string(platform::CurrentProcessId()) + "-";
}

} // namespace

std::optional<std::string> WriteSnapshotFile(std::string_view stem,
                                             const std::function<bool(platform::OutputFile&)>& write)
{
    const std::string folder = platform::UserSubfolder("temp");
    if (folder.empty())
        return std::nullopt;
    platform::OutputFile file(folder, SnapshotPrefix(stem), "");
    if (file.Path().empty())
        return std::nullopt;
    if (!write(file)) {
        // Closed before deletion, since some systems refuse to remove an open file.
        file.Close();
        DeleteSnapshotFile(file.Path());
        return std::nullopt;
    }
    return file.Path();
}

std::optional<std::string> WriteCheckedSnapshot(std::string_view stem, std::span<const uint8_t> bytes)
{
    return WriteSnapshotFile(stem, [bytes](platform::OutputFile& file) { return WriteCompressedFile(file, bytes); });
}

std::optional<std::vector<uint8_t>> ReadCheckedSnapshot(const std::string& path)
{
    return ReadCompressedFile(path, kLargestSnapshotBytes);
}

void DeleteSnapshotFile(const std::string& path)
{
    // The error_code overload reports failure without throwing, and a file already gone is no
    // error.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

void RemoveOrphanSnapshots(std::string_view stem)
{
    const std::string folder = platform::UserSubfolder("temp");
    if (folder.empty())
        return;
    std::error_code error;
    // A folder that cannot be opened gives an end iterator, so the loop does not run.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(stem, 0) != 0)
            continue;
        // The process that wrote it: its snapshots stay while it runs.
        const std::size_t dash = name.find('-', stem.size());
        int64_t pid = 0;
        try {
            // For "lad4120-x" with stem "lad" the dash is at 7, so four characters from 3 give
            // 4120. Text that is no number, as when a longer stem begins with this one, throws and
            // the file is left alone.
            pid = std::stoll(name.substr(stem.size(), dash - stem.size()));
        } catch (...) {
            continue;
        }
        if (!platform::IsProcessRunning(pid))
            std::filesystem::remove(entry.path(), error);
    }
}

bool KeepSnapshot(std::vector<std::string>& files, const std::optional<std::string>& path, bool& failureShown,
                  const std::function<void()>& tell)
{
    if (!path) {
        if (!failureShown) {
            failureShown = true;
            tell();
        }
        return false;
    }
    failureShown = false;
    // Making room before the append keeps the list at 17 steps or fewer; the front is the oldest.
    if (files.size() >= kMaxSnapshotSteps) {
        DeleteSnapshotFile(files.front());
        files.erase(files.begin());
    }
    files.push_back(*path);
    return true;
}

void DiscardSnapshotFiles(std::vector<std::string>& files)
{
    for (const std::string& path : files)
        DeleteSnapshotFile(path);
    files.clear();
}
