/*
 * Keeps the index of running instances on disk and finds the copy a dead one left. Check adds this
 * process to the index, compares the entries with the running processes and picks one dead entry,
 * whose copy KeepAside or TakeOver can then rename; Cleanup takes this process out again. The
 * index is opened here through CLockedIndex, which holds the lock for as long as the object lives.
 * Paths read from the index count only when IsCopyPath accepts them.
 */
#include "app/Autosave.h"

#include "platform/Paths.h"
#include "platform/Processes.h"
#include "program/ByteStream.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

// CopyPath builds names from these two and IsCopyPath tests against them; after a change, copies
// already on disk are no longer recognised.
constexpr std::string_view kCopyPrefix = "save";
constexpr std::string_view kCopySuffix = ".rnx";

// The index held open under an exclusive lock for one read-modify-write.
class CLockedIndex {
public:
    // Busy remains when the lock was still held elsewhere at the last try; a failed open ends the
    // tries at once.
    enum class Opened { Ok, Missing, Busy, Failed };

    // Waits only between tries: 10 tries with pauses of 100 ms give up after about 900 ms.
    CLockedIndex(const std::string& path, int tries, bool create)
    {
        for (int attempt = 0; attempt < tries; ++attempt) {
            if (attempt > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(CAutosaveSession::kLockPauseMs));
            }
            // O_EXCL refuses a file that another instance has created in the meantime, and
            // O_CLOEXEC keeps a started program from holding the lock on.
            m_fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT | O_EXCL : 0), 0600);
            if (m_fd < 0) {
                m_opened = errno == ENOENT ? Opened::Missing : Opened::Failed;
                return;
            }
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
                m_opened = Opened::Ok;
                return;
            }
            // Read before close, which may change errno.
            const bool busy = errno == EWOULDBLOCK;
            ::close(m_fd);
            m_fd = -1;
            m_opened = busy ? Opened::Busy : Opened::Failed;
            // A creation gets a single try, since O_EXCL would refuse the file it has just made.
            if (!busy || create) {
                return;
            }
        }
    }
    ~CLockedIndex()
    {
        // Closing the descriptor also releases the lock.
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    // A copy would close the same descriptor twice.
    CLockedIndex(const CLockedIndex&) = delete;
    CLockedIndex& operator=(const CLockedIndex&) = delete;

    Opened Result() const { return m_opened; }

    // The whole file, read no further than its size.
    std::vector<AutosaveEntry> Read() const
    {
        struct stat status {};
        // A file just created and not yet written has size 0 and reads as no entries.
        if (::fstat(m_fd, &status) != 0 || status.st_size <= 0) {
            return {};
        }
        std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::pread(m_fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            // An early end or an error keeps the bytes read so far; the parser takes only the
            // whole records among them.
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        bytes.resize(done);
        return ParseAutosaveIndex(bytes);
    }

    // From the start of the file, which is never shortened.
    bool Write(const std::vector<AutosaveEntry>& entries) const
    {
        const std::string bytes = FormatAutosaveIndex(entries);
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::pwrite(m_fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            if (n <= 0) {
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int m_fd = -1;
    Opened m_opened = Opened::Failed;
};

bool FileExists(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text is the name.
std::string FileNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

} // namespace

std::vector<AutosaveEntry> ParseAutosaveIndex(std::string_view bytes)
{
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    CByteReader in(data);
    int32_t count = 0;
    if (!in.ReadInt32(count) || count <= 0) {
        return {};
    }
    // A count beyond the file's bytes is bounded by them.
    const std::size_t held = std::min<std::size_t>(static_cast<std::size_t>(count), in.Remaining() / kAutosaveRecordSize);
    // A count of 5 with 2500 bytes after it gives 2500 / 1004 = 2 entries, so the reads below stay
    // within the data and their results need no test.
    std::vector<AutosaveEntry> entries(held);
    for (AutosaveEntry& entry : entries) {
        std::span<const uint8_t> path;
        in.ReadInt32(entry.nProcessId);
        in.ReadBytes(kAutosavePathField, path);
        const auto end = std::find(path.begin(), path.end(), uint8_t{0});
        // A path without its end is no path.
        if (end != path.end()) {
            entry.strPath.assign(path.begin(), end);
        }
    }
    return entries;
}

std::string FormatAutosaveIndex(const std::vector<AutosaveEntry>& entries)
{
    CByteWriter out;
    out.WriteInt32(static_cast<int32_t>(entries.size()));
    for (const AutosaveEntry& entry : entries) {
        out.WriteInt32(entry.nProcessId);
        // The ending zero needs a byte, so 999 bytes is the longest path stored; a longer one
        // becomes an empty text, not a cut path.
        out.WriteTextField(entry.strPath.size() < kAutosavePathField ? entry.strPath : std::string(),
                           kAutosavePathField);
    }
    const std::vector<uint8_t>& bytes = out.Bytes();
    return std::string(bytes.begin(), bytes.end());
}

CAutosaveSession::CAutosaveSession(std::string folder, int64_t processId, std::string executable)
    : m_strFolder(std::move(folder)), m_nProcessId(processId), m_strExecutable(std::move(executable))
{
}

CAutosaveSession CAutosaveSession::ForThisProcess()
{
    return CAutosaveSession(platform::UserSubfolder("save"), platform::CurrentProcessId(),
                            platform::CurrentExecutableName());
}

std::string CAutosaveSession::CopyPath() const
{
    return m_strFolder + std::string(kCopyPrefix) + std::to_string(m_nProcessId) + std::string(kCopySuffix);
}

bool CAutosaveSession::IsCopyPath(const std::string& path) const
{
    // With an empty folder the comparison would accept any path, so that case is refused first.
    if (m_strFolder.empty() || path.size() <= m_strFolder.size() || path.compare(0, m_strFolder.size(), m_strFolder) != 0) {
        return false;
    }
    const std::string_view name = std::string_view(path).substr(m_strFolder.size());
    // At least one character must stand between prefix and suffix: "save.rnx" has 8 and is
    // refused, "save7.rnx" has 9 and goes on to the digit test.
    if (name.size() <= kCopyPrefix.size() + kCopySuffix.size() || !name.starts_with(kCopyPrefix) ||
        !name.ends_with(kCopySuffix)) {
        return false;
    }
    const std::string_view digits = name.substr(kCopyPrefix.size(), name.size() - kCopyPrefix.size() - kCopySuffix.size());
    // Digits exclude a slash, so a path into a subfolder or through ".." is refused too.
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

RecoveryCheckResult CAutosaveSession::Check()
{
    RecoveryCheckResult result;
    const std::optional<std::vector<int64_t>> instances = platform::FindProcessesByExecutable(m_strExecutable);
    // Without the process list no entry can be called dead, so nothing is registered and the timer
    // stays off.
    if (!instances || m_strFolder.empty()) {
        return result;
    }
    // A path the index cannot hold whole gets no entry rather than a cut one.
    const std::string copy = CopyPath();
    std::vector<AutosaveEntry> own;
    if (copy.size() < kAutosavePathField) {
        own.push_back({static_cast<int32_t>(m_nProcessId), copy, true});
    }
    std::vector<AutosaveEntry> entries;
    {
        CLockedIndex index(IndexPath(), kLockTries, false);
        if (index.Result() == CLockedIndex::Opened::Missing) {
            // The first index holds this instance alone, so there is nothing to recover.
            CLockedIndex created(IndexPath(), 1, true);
            result.bStartTimer = created.Result() == CLockedIndex::Opened::Ok && created.Write(own);
            return result;
        }
        if (index.Result() == CLockedIndex::Opened::Ok) {
            entries = index.Read();
            entries.insert(entries.end(), own.begin(), own.end());
            index.Write(entries);
        }
    }
    for (AutosaveEntry& entry : entries) {
        // This process counts as alive even if the process list does not name it.
        entry.bAlive = entry.nProcessId == m_nProcessId ||
                       std::find(instances->begin(), instances->end(), entry.nProcessId) != instances->end();
    }
    // Reached also when the index stayed busy or did not open: entries is then empty, so no copy
    // is offered.
    result.bStartTimer = true;
    // One dead entry a start; the others wait for the next.
    const auto dead = std::find_if(entries.begin(), entries.end(), [](const AutosaveEntry& e) { return !e.bAlive; });
    if (dead == entries.end()) {
        return result;
    }
    // Copied before the erase, which invalidates the iterator.
    const std::string path = dead->strPath;
    entries.erase(dead);
    {
        CLockedIndex index(IndexPath(), 1, false);
        if (index.Result() == CLockedIndex::Opened::Ok) {
            index.Write(entries);
        }
    }
    if (IsCopyPath(path) && FileExists(path)) {
        result.deadCopy = path;
    }
    return result;
}

void CAutosaveSession::KeepAside(const std::string& copy) const
{
    if (IsCopyPath(copy)) {
        // "save42.rnx" becomes "~save42.rnx", a name IsCopyPath refuses, so later calls here leave
        // it alone.
        std::rename(copy.c_str(), (m_strFolder + "~" + FileNameOf(copy)).c_str());
    }
}

std::string CAutosaveSession::TakeOver(const std::string& copy) const
{
    const std::string own = CopyPath();
    // rename replaces an own copy that already exists; if it fails or the path is refused, the
    // caller gets its path back unchanged.
    if (IsCopyPath(copy) && std::rename(copy.c_str(), own.c_str()) == 0) {
        return own;
    }
    return copy;
}

void CAutosaveSession::Cleanup() const
{
    // The lock is held from the read to the write, so an entry added by another instance cannot
    // fall between them.
    CLockedIndex index(IndexPath(), kLockTries, false);
    if (index.Result() != CLockedIndex::Opened::Ok) {
        return;
    }
    std::vector<AutosaveEntry> kept;
    for (const AutosaveEntry& entry : index.Read()) {
        // Entries left by an earlier process with the same id match as well and go together with
        // the own one.
        if (entry.nProcessId != m_nProcessId) {
            kept.push_back(entry);
        } else if (IsCopyPath(entry.strPath)) {
            ::unlink(entry.strPath.c_str());
        }
    }
    index.Write(kept);
}

void RemoveLeftoverSaves(const std::vector<std::string>& projects, const CAutosaveSession& session)
{
    for (const std::string& project : projects)
        if (!project.empty())
            platform::RemoveLeftoverReplacements(project);
    platform::RemoveLeftoverReplacements(session.Folder(), [&session](std::string_view name) {
        // The name comes without its folder, while IsCopyPath tests whole paths, so the folder is
        // put back in front.
        return session.IsCopyPath(session.Folder() + std::string(name));
    });
}
