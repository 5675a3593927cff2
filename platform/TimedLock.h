#pragma once
// The memory hold: one process-wide lock, taken by every thread that touches
// the PLC memory image or the monitor's request lists (the simulator's scan,
// the poll pass, the rule timers, the element set dialog). Waits may be
// bounded; a writer whose wait timed out must not write, and must not
// release a hold it never got.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

class TimedLock {
public:
    TimedLock() = default;
    TimedLock(const TimedLock&) = delete;
    TimedLock& operator=(const TimedLock&) = delete;

    // Waits as long as it takes.
    void Lock();
    // Waits at most `timeout`; false, holding nothing, when it ran out.
    bool TryLockFor(std::chrono::milliseconds timeout);
    // Releases a hold this caller took; a release without a hold does nothing.
    void Unlock();
    bool IsHeld() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_bHeld = false;
};

// The process's memory hold.
TimedLock& MemoryHold();

// How long the rule timers and the dialogs that write elements wait for the
// memory hold before they give up.
inline constexpr std::chrono::milliseconds kMemoryHoldTimeout{10000};

// Takes a lock for its lifetime: without a limit, or for at most a timeout.
class TimedLockGuard {
public:
    explicit TimedLockGuard(TimedLock& lock) : m_lock(lock), m_bOwns(true) { m_lock.Lock(); }
    TimedLockGuard(TimedLock& lock, std::chrono::milliseconds timeout)
        : m_lock(lock), m_bOwns(lock.TryLockFor(timeout)) {}
    ~TimedLockGuard()
    {
        if (m_bOwns) {
            m_lock.Unlock();
        }
    }
    TimedLockGuard(const TimedLockGuard&) = delete;
    TimedLockGuard& operator=(const TimedLockGuard&) = delete;

    bool OwnsLock() const { return m_bOwns; }

private:
    TimedLock& m_lock;
    bool m_bOwns;
};

} // namespace platform
