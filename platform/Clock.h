#pragma once
// A 64-bit monotonic clock that code takes by reference, so tests can hand
// in a clock they set themselves. The process-wide clock is the steady
// clock unless a test replaces it.

#include <cstdint>

namespace platform {

class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    // Time since an arbitrary fixed start; never goes back.
    virtual std::uint64_t NowNanoseconds() const = 0;
    std::uint64_t NowMicroseconds() const { return NowNanoseconds() / 1000; }
    std::uint64_t NowMilliseconds() const { return NowNanoseconds() / 1000000; }
};

class SteadyClock final : public MonotonicClock {
public:
    std::uint64_t NowNanoseconds() const override;
};

// The clock of the process; any thread may read it.
MonotonicClock& ProcessClock();
// Replaces the process clock (null restores the steady clock). The clock
// must outlive its use; tests set it before the code they drive starts.
void SetProcessClock(MonotonicClock* clock);

} // namespace platform
