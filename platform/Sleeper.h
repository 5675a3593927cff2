#pragma once
// Pauses that code takes by reference, so tests can count them instead of
// waiting. The process-wide sleeper sleeps the calling thread unless a test
// replaces it.

#include <cstdint>

namespace platform {

class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void SleepMilliseconds(int32_t ms) = 0;
};

class ThreadSleeper final : public Sleeper {
public:
    void SleepMilliseconds(int32_t ms) override;
};

Sleeper& ProcessSleeper();
// Replaces the process sleeper (null restores the thread sleeper); it must
// outlive its use.
void SetProcessSleeper(Sleeper* sleeper);

} // namespace platform
