#include "platform/Paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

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
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    return IsDirectory(path);
}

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

bool IsPlainFolderName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

} // namespace

std::string ProgramFolder() {
    std::vector<char> buffer(4096);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) {
        return "";
    }
    const std::string path(buffer.data(), static_cast<std::size_t>(length));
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
    close(fd);
    return path;
}

namespace {

// The mode of a newly created file: 0666 less the process's umask.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// All the bytes at the file's position; false when any write failed.
bool WriteAll(int fd, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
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

bool ReplaceFile(const std::string& path, std::string_view bytes) {
    ReplacementFile file(path);
    return file.Write(bytes) && file.Commit();
}

ReplacementFile::ReplacementFile(const std::string& path) : m_path(path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    m_temporary = CreateUniqueFile(folder, "." + name + ".", ".tmp");
    if (m_temporary) {
        m_fd = open(m_temporary->c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    }
    m_ok = m_fd >= 0;
}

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

bool ReplacementFile::Commit() {
    if (!m_ok) {
        return false;
    }
    // A replaced file keeps its mode; a new one gets that of any new file.
    struct stat old {};
    fchmod(m_fd, stat(m_path.c_str(), &old) == 0 ? old.st_mode & 07777 : NewFileMode());
    m_ok = fsync(m_fd) == 0;
    m_ok = close(m_fd) == 0 && m_ok;
    m_fd = -1;
    m_ok = m_ok && rename(m_temporary->c_str(), m_path.c_str()) == 0;
    if (m_ok) {
        m_temporary.reset();
    }
    return m_ok;
}

OutputFile::OutputFile(const std::string& folder, std::string_view prefix, std::string_view suffix) {
    m_fd = MakeUniqueFile(folder, prefix, suffix, m_path);
    m_ok = m_fd >= 0;
    if (!m_ok) {
        m_path.clear();
    }
}

OutputFile::~OutputFile() { Close(); }

bool OutputFile::Write(std::string_view bytes) {
    m_ok = m_ok && WriteAll(m_fd, bytes);
    return m_ok;
}

bool OutputFile::Close() {
    if (m_fd >= 0) {
        m_ok = close(m_fd) == 0 && m_ok;
        m_fd = -1;
    }
    return m_ok;
}

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
    m_fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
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
