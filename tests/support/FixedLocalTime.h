#pragma once
// A local time that stands where the test puts it.

#include "platform/LocalTime.h"

#include <mutex>

class FixedLocalTime final : public platform::LocalTimeSource {
public:
    platform::LocalDateTime Now() const override
    {
        std::lock_guard lock(m_mutex);
        return m_now;
    }
    void Set(const platform::LocalDateTime& now)
    {
        std::lock_guard lock(m_mutex);
        m_now = now;
    }

private:
    mutable std::mutex m_mutex;
    platform::LocalDateTime m_now;
};
