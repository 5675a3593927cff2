#pragma once
// The running processes, as far as Vantor asks about them.

#include <cstdint>

namespace platform {

// The id of this process.
int64_t CurrentProcessId();

// True while a process of that id exists (also one of another user).
bool IsProcessRunning(int64_t pid);

} // namespace platform
