/*
 * Builds the port list by reading folders and links only; no device is opened. The by-id links
 * come first, and the kernel names they lead to are remembered so that the later walk over
 * sys/class/tty skips the same ports. A folder that cannot be read adds no entries and raises no
 * error.
 */
#include "platform/SerialPorts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> SortedEntries(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    // The error_code forms keep a missing folder or a failed step from throwing; the loop then
    // ends and the entries gathered so far are kept.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        entries.push_back(it->path());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A legacy ttyS port without a UART reads type 0.
bool HasUart(const fs::path& ttyFolder) {
    std::ifstream type(ttyFolder / "type");
    int value = 0;
    // A type file that is missing or holds no number counts as no UART.
    return static_cast<bool>(type >> value) && value != 0;
}

} // namespace

std::vector<SerialPortEntry> ListSerialPorts(const std::string& root) {
    const fs::path base(root.empty() ? "/" : root);
    std::vector<SerialPortEntry> ports;
    std::set<std::string> listed;  // kernel names (ttyUSB0) already shown
    for (const fs::path& link : SortedEntries(base / "dev/serial/by-id")) {
        std::error_code error;
        // Only the link's own text is read, so ../../ttyUSB0 gives ttyUSB0 even when that device
        // is gone.
        const fs::path target = fs::read_symlink(link, error);
        const std::string kernelName = error ? std::string() : target.filename().string();
        if (!kernelName.empty()) {
            listed.insert(kernelName);
        }
        ports.push_back({link.string(), kernelName.empty() ? link.filename().string()
                                                           : kernelName + " (" + link.filename().string() + ")"});
    }
    for (const fs::path& tty : SortedEntries(base / "sys/class/tty")) {
        const std::string name = tty.filename().string();
        std::error_code error;
        if (listed.count(name) != 0 || !fs::exists(tty / "device", error)) {
            continue;
        }
        if (name.rfind("ttyS", 0) == 0 && !HasUart(tty)) {
            continue;
        }
        ports.push_back({(base / "dev" / name).string(), name});
    }
    return ports;
}

} // namespace platform
