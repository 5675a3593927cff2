/*
 * A held flag under a briefly locked mutex, with a condition variable for the waiters. The hold is
 * not recursive: a thread that locks again waits for itself.
 */
#include "platform/TimedLock.h"

namespace platform {

void TimedLock::Lock()
{
    std::unique_lock lock(m_mutex);
    m_released.wait(lock, [this] { return !m_bHeld; });
    m_bHeld = true;
}

bool TimedLock::TryLockFor(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    // The flag is tested before waiting, so a zero timeout still takes a free lock.
    if (!m_released.wait_for(lock, timeout, [this] { return !m_bHeld; })) {
        return false;
    }
    m_bHeld = true;
    return true;
}

void TimedLock::Unlock()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_bHeld) {
            return;
        }
        m_bHeld = false;
    }
    m_released.notify_one();
}

bool TimedLock::IsHeld() const
{
    std::lock_guard lock(m_mutex);
    return m_bHeld;
}

TimedLock& MemoryHold()
{
    static TimedLock hold;
    return hold;
}

} // namespace platform
