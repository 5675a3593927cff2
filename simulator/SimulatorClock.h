#pragma once
// The simulator's 5 ms clock: a thread that calls a tick at a steady
// period until it is stopped. Stopping wakes it at once and joins it.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class CSimulatorClock {
public:
    static constexpr std::chrono::milliseconds kPeriod{5};

    CSimulatorClock() = default;
    ~CSimulatorClock() { Stop(); }
    CSimulatorClock(const CSimulatorClock&) = delete;
    CSimulatorClock& operator=(const CSimulatorClock&) = delete;

    // Calls tick every period from a thread of its own; false when the
    // thread cannot be started (or one runs already).
    bool Start(std::function<void()> tick);
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }

private:
    void Run(std::function<void()> tick);

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_bStop = false;  // guarded by m_mutex
};
