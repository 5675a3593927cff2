#pragma once
// The running processes, as far as Vantor asks about them.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The id of this process.
int64_t CurrentProcessId();

// When this process started, on the wall clock, to the kernel's tick (a
// hundredth of a second or so); nothing when /proc does not tell.
std::optional<std::chrono::system_clock::time_point> CurrentProcessStart();

// True while a process of that id exists (also one of another user).
bool IsProcessRunning(int64_t pid);

// The file name of this process's executable, without its folder; empty
// when it cannot be read.
std::string CurrentExecutableName();

// The ids of the running processes whose executable has this file name (a
// replaced executable's " (deleted)" mark ignored), read from /proc; nothing
// when the process list cannot be read. Processes of other users whose
// executable cannot be read are not counted.
std::optional<std::vector<int64_t>> FindProcessesByExecutable(const std::string& name);

} // namespace platform
