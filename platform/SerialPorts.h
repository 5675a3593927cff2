#pragma once
// The serial ports of the machine, as the connection dialog lists them.

#include <string>
#include <vector>

namespace platform {

struct SerialPortEntry {
    std::string strDevice;  // the path to open
    std::string strLabel;   // what the list shows
};

// The ports under root ("/" on the machine; tests give a folder of their
// own): first the stable names of /dev/serial/by-id, then every
// /sys/class/tty entry with a device link whose port is not already listed;
// a ttyS port only when its type is not 0 (a UART is present). In name
// order within each group.
std::vector<SerialPortEntry> ListSerialPorts(const std::string& root = "/");

} // namespace platform
