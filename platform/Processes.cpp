#include "platform/Processes.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace platform {

int64_t CurrentProcessId() { return static_cast<int64_t>(::getpid()); }

bool IsProcessRunning(int64_t pid)
{
    if (pid <= 0 || pid != static_cast<int64_t>(static_cast<pid_t>(pid))) {
        return false;
    }
    // Signal 0 only checks: EPERM means it exists under another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace platform
