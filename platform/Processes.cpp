/*
 * Answers questions about running processes from /proc and with signal 0. ExecutableNameOf reads
 * the name behind an exe link, both for this process and for each numeric entry that
 * FindProcessesByExecutable walks through. The answers are snapshots: a process may end or begin
 * right after it was looked at.
 */
#include "platform/Processes.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string_view>
#include <unistd.h>

namespace platform {

int64_t CurrentProcessId() { return static_cast<int64_t>(::getpid()); }

// Takes the process's age from the wall clock's present time. With 100 ticks a second, 250000
// ticks are 2500 s after boot; if the boot clock stands at 3000 s, the start was 500 s ago.
std::optional<std::chrono::system_clock::time_point> CurrentProcessStart()
{
    // Field 22 of the status line is the start in ticks after boot; the
    // name in field 2 may hold blanks and parentheses, so count from its end.
    std::ifstream file("/proc/self/stat");
    std::string line;
    std::getline(file, line);
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string field;
    // Reads past fields 3 to 21, so the next one taken is field 22.
    for (int n = 3; n < 22 && (fields >> field); ++n) {
    }
    unsigned long long ticks = 0;
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    // CLOCK_BOOTTIME also counts time spent suspended, as the kernel's start ticks do; a clock
    // without it would make the process look younger after a sleep.
    timespec boot{};
    if (!(fields >> ticks) || perSecond <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &boot) != 0) {
        return std::nullopt;
    }
    using namespace std::chrono;
    const auto sinceBoot = seconds(boot.tv_sec) + nanoseconds(boot.tv_nsec);
    const auto startAfterBoot = duration_cast<nanoseconds>(duration<double>(static_cast<double>(ticks) / perSecond));
    return time_point_cast<system_clock::duration>(system_clock::now() - (sinceBoot - startAfterBoot));
}

bool IsProcessRunning(int64_t pid)
{
    // kill takes 0 and negative ids as process groups, and an id too large for pid_t would be cut
    // to some other process's, so both are refused first.
    if (pid <= 0 || pid != static_cast<int64_t>(static_cast<pid_t>(pid))) {
        return false;
    }
    // Signal 0 only checks: EPERM means it exists under another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

namespace {

// The file name of the executable a /proc/<pid>/exe link names.
std::string ExecutableNameOf(const std::string& link)
{
    char target[PATH_MAX + 1];
    const ssize_t length = ::readlink(link.c_str(), target, PATH_MAX);
    if (length <= 0) {
        return {};
    }
    std::string_view path(target, static_cast<std::size_t>(length));
    constexpr std::string_view kDeleted = " (deleted)";
    // Linux adds this mark when the file was removed or replaced under the running program:
    // "/opt/x/tool (deleted)" gives "tool".
    if (path.size() > kDeleted.size() && path.substr(path.size() - kDeleted.size()) == kDeleted) {
        path.remove_suffix(kDeleted.size());
    }
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The pid a /proc entry's name gives, or 0 for another entry.
int64_t ProcessIdOf(const char* name)
{
    int64_t pid = 0;
    for (const char* c = name; *c != '\0'; ++c) {
        // The limit is 214748363, so the next step gives at most 2147483639 and stays within 32
        // bits. A name such as "self" stops at its first letter.
        if (*c < '0' || *c > '9' || pid > (INT32_MAX - 9) / 10) {
            return 0;
        }
        pid = pid * 10 + (*c - '0');
    }
    return pid;
}

} // namespace

std::string CurrentExecutableName() { return ExecutableNameOf("/proc/self/exe"); }

std::optional<std::vector<int64_t>> FindProcessesByExecutable(const std::string& name)
{
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) {
        return std::nullopt;
    }
    std::vector<int64_t> found;
    while (const dirent* entry = ::readdir(proc)) {
        const int64_t pid = ProcessIdOf(entry->d_name);
        // An unreadable link gives an empty name, which would match an empty request; hence the
        // test for one. This process is listed too when its name fits.
        if (pid > 0 && !name.empty() && ExecutableNameOf("/proc/" + std::string(entry->d_name) + "/exe") == name) {
            found.push_back(pid);
        }
    }
    ::closedir(proc);
    return found;
}

} // namespace platform
