#pragma once
// A monotonic clock that stands still until the test moves it.

#include "platform/Clock.h"

#include <atomic>
#include <cstdint>

class FakeClock final : public platform::MonotonicClock {
public:
    std::uint64_t NowNanoseconds() const override { return m_now.load(); }
    void SetMilliseconds(std::uint64_t ms) { m_now.store(ms * 1000000); }
    void AdvanceMilliseconds(std::uint64_t ms) { m_now.fetch_add(ms * 1000000); }
    void AdvanceNanoseconds(std::uint64_t ns) { m_now.fetch_add(ns); }

private:
    std::atomic<std::uint64_t> m_now{0};
};

// Makes a fake clock the process clock while it lives.
class ScopedFakeProcessClock {
public:
    ScopedFakeProcessClock() { platform::SetProcessClock(&m_clock); }
    ~ScopedFakeProcessClock() { platform::SetProcessClock(nullptr); }
    ScopedFakeProcessClock(const ScopedFakeProcessClock&) = delete;
    ScopedFakeProcessClock& operator=(const ScopedFakeProcessClock&) = delete;
    FakeClock& Clock() { return m_clock; }

private:
    FakeClock m_clock;
};
