/*
 * Stores an element key in the fixed name field of a value entry and reads it back, both bounded
 * by the size of that field.
 */
#include "ladder/LadderValueSource.h"

#include <algorithm>
#include <cstring>

MonitorValueEntry MakeMonitorValue(const std::string& key, int32_t value)
{
    MonitorValueEntry entry;
    // At most 11 bytes are copied, so the zeroed field keeps its terminator.
    const std::size_t length = std::min(key.size(), sizeof(entry.szName) - 1);
    std::memcpy(entry.szName, key.data(), length);
    entry.nValue = value;
    return entry;
}

std::string MonitorValueName(const MonitorValueEntry& entry)
{
    const void* end = std::memchr(entry.szName, '\0', sizeof(entry.szName));
    const std::size_t length =
        end == nullptr ? sizeof(entry.szName) : static_cast<std::size_t>(static_cast<const char*>(end) - entry.szName);
    return std::string(entry.szName, length);
}
