#pragma once
// Where Vantor's files lie: the program's folder holds what ships read-only;
// the per-user folder holds what Vantor writes for itself. Folder paths end
// with '/'.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The folder of the running executable; empty when it cannot be found.
std::string ProgramFolder();

// $XDG_DATA_HOME/vantor/, else ~/.local/share/vantor/, created with mode 0700
// when missing; empty when it cannot be made.
std::string UserFolder();

// A folder of one name (such as "temp") inside the per-user folder, created
// with mode 0700 when missing; empty when it cannot be made or the name is
// not a single plain folder name.
std::string UserSubfolder(std::string_view name);

// Creates a new empty file folder + prefix + (unique part) + suffix, mode
// 0600, with O_EXCL, so no other file is ever taken over; its path, or
// nothing when no file could be made.
std::optional<std::string> CreateUniqueFile(const std::string& folder, std::string_view prefix,
                                            std::string_view suffix);

// Writes bytes to a new file beside path and renames it over the old one,
// which stays whole when anything fails; a replaced file keeps its
// permissions, a new one gets those of any new file (0666 less the umask).
// False when the file was not written.
bool ReplaceFile(const std::string& path, std::string_view bytes);

// The same replacement, written piece by piece, so a large file never has
// to be held in memory whole: Write appends to the new file, Commit renames
// it over the old one. Without a successful Commit the new file is removed
// and the old one stays as it was. What earlier replacements of the same
// file left when they were cut off goes first.
class ReplacementFile {
public:
    explicit ReplacementFile(const std::string& path);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // False once any write failed; later writes are ignored.
    bool Write(std::string_view bytes);
    bool Commit();

private:
    std::string m_path;
    std::optional<std::string> m_temporary;
    int m_fd = -1;
    bool m_ok = false;
};

// A new file made as CreateUniqueFile makes it and kept open, written
// piece by piece. Nothing is synced to the disk: for files the program
// keeps only while it runs. (A file emptied and written again would have
// its blocks placed on the disk at its close, which makes deleting it slow.)
class OutputFile {
public:
    OutputFile(const std::string& folder, std::string_view prefix, std::string_view suffix);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Empty when no file could be made.
    const std::string& Path() const { return m_path; }
    // False once no file could be made or any write failed; later writes
    // are ignored.
    bool Write(std::string_view bytes);
    // Closes the file; false when anything failed.
    bool Close();

private:
    std::string m_path;
    int m_fd = -1;
    bool m_ok = false;
};

// What replacements cut off before their rename (a killed or crashed
// program) left in `folder`: the hidden new files ".NAME.XXXXXX.tmp" of
// the names `isTarget` takes, that are plain files of this user last
// changed before this program started; they are removed, nothing else is
// touched (an empty folder names none). A new file of a replacement still
// being written is newer.
void RemoveLeftoverReplacements(const std::string& folder, const std::function<bool(std::string_view)>& isTarget);
// The same beside one file, for its own replacements only.
void RemoveLeftoverReplacements(const std::string& path);

// A plain file opened for reading at any offset.
class ReadOnlyFile {
public:
    // Not open when the path names no readable plain file.
    explicit ReadOnlyFile(const std::string& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // The size when opened.
    std::size_t Size() const { return m_size; }
    // Reads up to count bytes at offset; fewer at the end of the file or
    // on a read error.
    std::size_t ReadAt(std::size_t offset, void* into, std::size_t count) const;

private:
    int m_fd = -1;
    std::size_t m_size = 0;
};

} // namespace platform
