/*
 * Calls a tick once per period on its own thread until stopped. The stop flag is set and tested
 * under one mutex, so a stop cannot slip in between the test and the sleep. Stop joins the thread,
 * so no tick runs after it returns, and the tick itself must not call it.
 */
#include "simulator/SimulatorClock.h"

#include <system_error>

bool CSimulatorClock::Start(std::function<void()> tick)
{
    if (m_thread.joinable()) {
        return false;
    }
    {
        std::lock_guard lock(m_mutex);
        m_bStop = false;
    }
    try {
        m_thread = std::thread([this, tick = std::move(tick)]() mutable { Run(std::move(tick)); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CSimulatorClock::Stop()
{
    if (!m_thread.joinable()) {
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_bStop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void CSimulatorClock::Run(std::function<void()> tick)
{
    auto next = std::chrono::steady_clock::now() + kPeriod;
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_until(lock, next, [this] { return m_bStop; })) {
        // Unlocked during the tick, so that Stop can set its flag meanwhile.
        lock.unlock();
        tick();
        lock.lock();
        // Counted from the last deadline, not from now, so the time a tick takes does not add up
        // to drift.
        next += kPeriod;
        // After a stall (a suspended machine) go on from now rather than catch up.
        const auto now = std::chrono::steady_clock::now();
        // A lag of up to ten periods past the next deadline is made up by ticks without a wait.
        if (next + 10 * kPeriod < now) {
            next = now + kPeriod;
        }
    }
}
