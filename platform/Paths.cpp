/*
 * Finds the program's and the user's folders, and creates, replaces and reads files through POSIX
 * calls. MakeUniqueFile makes the new files for CreateUniqueFile, OutputFile and ReplacementFile.
 * A replacement is written to a hidden file beside its target, then synced and renamed over it by
 * Commit; a lock on that hidden file and its time of change tell RemoveLeftoverReplacements
 * whether a save may still be using it. The file classes own their descriptor, with -1 for none,
 * and the writing ones remember the first failure in m_ok. Folder functions report failure as an
 * empty string.
 */
#include "platform/Paths.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/Processes.h"

namespace platform {
namespace {

// An empty path becomes "/", so callers that must not end up in the root folder test for empty
// first.
std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path;
}

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates path and its missing parents with mode 0700.
bool MakeFolders(const std::string& path) {
    // The search starts at 1 to skip the root's own slash: "/a/b/c" makes "/a", then "/a/b", and
    // the line after the loop makes "/a/b/c".
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    // EEXIST is also what mkdir reports when a plain file has the name, so the end result is
    // checked.
    return IsDirectory(path);
}

// HOME counts when it is an absolute path; otherwise the user database is asked by real user id.
// Empty when neither gives a folder.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

// A relative XDG_DATA_HOME is invalid and ignored.
std::string DataHome() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') {
        return data;
    }
    const std::string home = HomeFolder();
    return home.empty() ? "" : WithSlash(home) + ".local/share";
}

// Keeps a name from leading out of its parent folder. A NUL byte is refused because c_str() would
// end the path there.
bool IsPlainFolderName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

} // namespace

std::string ProgramFolder() {
    std::vector<char> buffer(4096);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink cuts a long target without an error and adds no terminator, so a result that fills
    // the buffer counts as a failure.
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) {
        return "";
    }
    const std::string path(buffer.data(), static_cast<std::size_t>(length));
    // Keeps the slash: "/opt/x/prog" gives "/opt/x/".
    return path.substr(0, path.rfind('/') + 1);
}

std::string UserFolder() {
    const std::string dataHome = DataHome();
    if (dataHome.empty()) {
        return "";
    }
    const std::string folder = WithSlash(dataHome) + "vantor";
    return MakeFolders(folder) ? folder + '/' : "";
}

std::string UserSubfolder(std::string_view name) {
    // The per-user folder is made before the name is looked at, so it exists afterwards even when
    // the name is refused.
    const std::string user = UserFolder();
    if (user.empty() || !IsPlainFolderName(name)) {
        return "";
    }
    const std::string folder = user + std::string(name);
    return MakeFolders(folder) ? folder + '/' : "";
}

namespace {

// The new file open for writing, and its path; -1 when none could be made.
int MakeUniqueFile(const std::string& folder, std::string_view prefix, std::string_view suffix, std::string& path) {
    if (folder.empty()) {
        return -1;
    }
    // On return path holds the real name, because mkostemps writes over the six X's in place. They
    // must stand directly before the suffix, whose length tells it where they are. The caller owns
    // the descriptor.
    path = WithSlash(folder);
    path += prefix;
    path += "XXXXXX";
    path += suffix;
    // mkostemps opens with O_CREAT | O_EXCL and mode 0600, retrying on a taken name.
    return mkostemps(path.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
}

} // namespace

std::optional<std::string> CreateUniqueFile(const std::string& folder, std::string_view prefix,
                                            std::string_view suffix) {
    std::string path;
    const int fd = MakeUniqueFile(folder, prefix, suffix, path);
    if (fd < 0) {
        return std::nullopt;
    }
    // The empty file stays on the disk and keeps the name taken; removing it is up to the caller.
    close(fd);
    return path;
}

namespace {

// The mode of a newly created file: 0666 less the process's umask.
mode_t NewFileMode() {
    // umask gives the old mask only while setting a new one, hence the second call to put it back.
    // With a mask of 022 the result is 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// All the bytes at the file's position; false when any write failed.
bool WriteAll(int fd, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        // write may take fewer bytes than offered, so the loop goes on from where it stopped; an
        // interrupted call is simply repeated.
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

namespace {

// A replacement's new file beside NAME: "." NAME "." six letters or digits ".tmp".
constexpr std::string_view kReplacementPrefix = ".";
constexpr std::string_view kReplacementSuffix = ".tmp";
// The number of X's in MakeUniqueFile's template; the two must change together, or leftovers are
// no longer recognised.
constexpr std::size_t kUniquePartSize = 6;

// The folder (ending with '/') and the name of a path.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        // A bare name lies in the current folder; "./" gives the functions that need a folder one
        // to open. "/a/b.txt" gives "/a/" and "b.txt".
        return {"./", path};
    }
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The NAME of a replacement's new file, or nothing for any other name.
std::optional<std::string_view> ReplacedName(std::string_view entry) {
    // The fixed parts take 1 + 1 + 6 + 4 = 12 bytes, so a match has at least 13 and NAME is never
    // empty. ".a.Ab12Cd.tmp" loses its ends to become "a.Ab12Cd", then the unique part to become
    // "a.", and gives "a".
    const std::size_t fixed = kReplacementPrefix.size() + 1 + kUniquePartSize + kReplacementSuffix.size();
    if (entry.size() <= fixed || !entry.starts_with(kReplacementPrefix) || !entry.ends_with(kReplacementSuffix)) {
        return std::nullopt;
    }
    entry.remove_prefix(kReplacementPrefix.size());
    entry.remove_suffix(kReplacementSuffix.size());
    const std::string_view unique = entry.substr(entry.size() - kUniquePartSize);
    entry.remove_suffix(kUniquePartSize);
    const auto isUnique = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    };
    if (entry.back() != '.' || !std::all_of(unique.begin(), unique.end(), isUnique)) {
        return std::nullopt;
    }
    entry.remove_suffix(1);
    // The result is a view into the caller's text; for a directory entry it must not be used after
    // the next readdir.
    return entry;
}

// Device and inode together identify a file whatever its name.
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether the entry of the folder is a leftover to remove: a plain file of
// this user, last changed before `started`, that no save holds open.
// `held` keeps it locked until it is gone.
bool IsLeftover(int folder, const char* name, std::chrono::system_clock::time_point started, int& held) {
    struct stat info {};
    // Without following links, a symbolic link shows as itself and fails the plain file test.
    if (fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
        return false;
    }
    const auto changed = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
    // A file changed at or after the start may belong to a save of this very run, so it is left
    // alone.
    if (changed >= started) {
        return false;
    }
    // What is opened is the file looked at, not what has taken its name since.
    held = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat opened {};
    if (held < 0 || fstat(held, &opened) != 0 || !SameFile(info, opened)) {
        return false;
    }
    // Another instance's save that is still writing holds its lock.
    return flock(held, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

} // namespace

void RemoveLeftoverReplacements(const std::string& folder, const std::function<bool(std::string_view)>& isTarget) {
    // Without a start time no file's age can be judged, so nothing is removed.
    const std::optional<std::chrono::system_clock::time_point> started = CurrentProcessStart();
    DIR* listing = started && !folder.empty() ? opendir(folder.c_str()) : nullptr;
    if (listing == nullptr) {
        return;
    }
    // This descriptor belongs to the listing and is closed by closedir. Names are looked up
    // through it, so they stay in the same folder even if its path is renamed meanwhile.
    const int at = dirfd(listing);
    while (const dirent* entry = readdir(listing)) {
        const std::optional<std::string_view> name = ReplacedName(entry->d_name);
        if (!name || !isTarget(*name)) {
            continue;
        }
        int held = -1;
        struct stat named {};
        struct stat opened {};
        // The name is looked up once more now that the lock is held: a save may have renamed its
        // file between the open and the lock, and another file may have taken the name.
        if (IsLeftover(at, entry->d_name, *started, held) && fstat(held, &opened) == 0 &&
            fstatat(at, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(named, opened)) {
            unlinkat(at, entry->d_name, 0);
        }
        // IsLeftover may have opened the file even when it says no, so the descriptor is closed on
        // either answer; that also releases the lock.
        if (held >= 0) {
            close(held);
        }
    }
    closedir(listing);
}

void RemoveLeftoverReplacements(const std::string& path) {
    const auto [folder, name] = SplitPath(path);
    RemoveLeftoverReplacements(folder, [&target = name](std::string_view replaced) { return replaced == target; });
}

bool ReplaceFile(const std::string& path, std::string_view bytes) {
    // When Write or Commit fails, the destructor removes the new file and the old one stays.
    ReplacementFile file(path);
    return file.Write(bytes) && file.Commit();
}

ReplacementFile::ReplacementFile(const std::string& path) : m_path(path) {
    const auto [folder, name] = SplitPath(path);
    // Goes before the new file is made, so the clean-up has only earlier ones to look at.
    RemoveLeftoverReplacements(path);
    std::string temporary;
    m_fd = MakeUniqueFile(folder, std::string(kReplacementPrefix) + name + ".", kReplacementSuffix, temporary);
    if (m_fd >= 0) {
        m_temporary = std::move(temporary);
        // Held while the file is open, so that another instance's clean-up
        // leaves it alone while it is written.
        flock(m_fd, LOCK_EX | LOCK_NB);
    }
    m_ok = m_fd >= 0;
}

// m_temporary is still set unless Commit succeeded, so an abandoned or failed replacement leaves
// no new file behind.
ReplacementFile::~ReplacementFile() {
    if (m_fd >= 0) {
        close(m_fd);
    }
    if (m_temporary) {
        unlink(m_temporary->c_str());
    }
}

bool ReplacementFile::Write(std::string_view bytes) {
    m_ok = m_ok && WriteAll(m_fd, bytes);
    return m_ok;
}

// Ends the writing whether it succeeds or not once it gets past the first test: the descriptor is
// closed and m_fd is -1.
bool ReplacementFile::Commit() {
    if (!m_ok) {
        return false;
    }
    // A replaced file keeps its mode; a new one gets that of any new file.
    struct stat old {};
    // The mode is set before the rename, so the file appears under its final name with the right
    // permissions; mkostemps made it 0600.
    fchmod(m_fd, stat(m_path.c_str(), &old) == 0 ? old.st_mode & 07777 : NewFileMode());
    // The data must reach the disk before the rename; otherwise a system crash could leave the
    // final name on a file without its contents.
    m_ok = fsync(m_fd) == 0;
    // close comes first in the expression so that it runs even after a failed fsync.
    m_ok = close(m_fd) == 0 && m_ok;
    m_fd = -1;
    m_ok = m_ok && rename(m_temporary->c_str(), m_path.c_str()) == 0;
    if (m_ok) {
        // The temporary name no longer exists, so the destructor must not unlink it.
        m_temporary.reset();
    }
    return m_ok;
}

OutputFile::OutputFile(const std::string& folder, std::string_view prefix, std::string_view suffix) {
    m_fd = MakeUniqueFile(folder, prefix, suffix, m_path);
    m_ok = m_fd >= 0;
    if (!m_ok) {
        // MakeUniqueFile may leave its unfilled template in the path; clearing it keeps Path()
        // empty on failure.
        m_path.clear();
    }
}

// Closes the file but leaves it on the disk.
OutputFile::~OutputFile() { Close(); }

bool OutputFile::Write(std::string_view bytes) {
    m_ok = m_ok && WriteAll(m_fd, bytes);
    return m_ok;
}

bool OutputFile::Close() {
    if (m_fd >= 0) {
        // A late write error may show first at close, so its result counts too. A second Close
        // finds m_fd at -1 and returns the same answer again.
        m_ok = close(m_fd) == 0 && m_ok;
        m_fd = -1;
    }
    return m_ok;
}

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
    m_fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // open also succeeds on a folder or a device; these are closed again and the object counts as
    // not open.
    if (m_fd >= 0 && (fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        close(m_fd);
        m_fd = -1;
    }
    m_size = m_fd >= 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (m_fd >= 0) {
        close(m_fd);
    }
}

std::size_t ReadOnlyFile::ReadAt(std::size_t offset, void* into, std::size_t count) const {
    std::size_t done = 0;
    while (m_fd >= 0 && done < count) {
        // pread takes its own offset and leaves the descriptor's position alone, so calls do not
        // disturb one another. The loop joins short reads until count is reached, the file ends or
        // an error comes.
        const ssize_t n = pread(m_fd, static_cast<char*>(into) + done, count - done,
                                static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

} // namespace platform
