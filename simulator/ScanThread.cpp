/*
 * Runs a scan on a thread that lowers the running flag itself once the scan returns.
 */
#include "simulator/ScanThread.h"

#include <system_error>

bool CScanThread::Start(std::function<void()> scan)
{
    if (IsRunning() || !scan) {
        return false;
    }
    // An ended scan leaves its thread joinable, and assigning over a joinable std::thread would
    // terminate the program.
    Join();
    // Raised before the thread exists, so that a very short scan cannot lower it first.
    m_bRunning.store(true, std::memory_order_release);
    try {
        m_thread = std::thread([this, scan = std::move(scan)] {
            scan();
            m_bRunning.store(false, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        m_bRunning.store(false, std::memory_order_release);
        return false;
    }
    return true;
}

void CScanThread::Join()
{
    if (m_thread.joinable()) {
        m_thread.join();
    }
}
