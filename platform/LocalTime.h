#pragma once
// The computer's local date and time, through a source that tests can
// replace with a fixed one. The process-wide source reads the system clock
// unless a test replaces it.

#include <cstdint>

namespace platform {

struct LocalDateTime {
    int32_t year = 2000;   // four digits
    int32_t month = 1;     // 1 to 12
    int32_t day = 1;       // 1 to 31
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t weekday = 6;   // 0 Sunday to 6 Saturday
};

class LocalTimeSource {
public:
    virtual ~LocalTimeSource() = default;
    virtual LocalDateTime Now() const = 0;
};

class SystemLocalTime final : public LocalTimeSource {
public:
    LocalDateTime Now() const override;
};

// The source of the process; any thread may read it.
LocalTimeSource& ProcessLocalTime();
// Replaces it (null restores the system's); the source must outlive its use.
void SetProcessLocalTime(LocalTimeSource* source);

} // namespace platform
