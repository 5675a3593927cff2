/*
 * Reads the local time through a replaceable source held in an atomic pointer, which starts at the
 * system's source and is swapped and read with release and acquire order.
 */
#include "platform/LocalTime.h"

#include <atomic>
#include <ctime>

namespace platform {
namespace {

SystemLocalTime g_systemLocalTime;
std::atomic<LocalTimeSource*> g_processLocalTime{&g_systemLocalTime};

} // namespace

LocalDateTime SystemLocalTime::Now() const
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    LocalDateTime result;
    // localtime_r fills the caller's own struct, so threads don't share a result. On failure the
    // defaults of LocalDateTime are returned.
    if (localtime_r(&now, &parts) == nullptr) {
        return result;
    }
    // tm counts years from 1900 and months from 0, so 125 and 0 become 2025 and 1.
    result.year = parts.tm_year + 1900;
    result.month = parts.tm_mon + 1;
    result.day = parts.tm_mday;
    result.hour = parts.tm_hour;
    result.minute = parts.tm_min;
    result.second = parts.tm_sec;
    result.weekday = parts.tm_wday;
    return result;
}

LocalTimeSource& ProcessLocalTime() { return *g_processLocalTime.load(std::memory_order_acquire); }

void SetProcessLocalTime(LocalTimeSource* source)
{
    g_processLocalTime.store(source != nullptr ? source : &g_systemLocalTime, std::memory_order_release);
}

} // namespace platform
