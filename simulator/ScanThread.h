#pragma once
// The simulator's scans, one at a time, each on a short-lived thread of its
// own. A new scan starts only after the last one has ended; the thread of
// an ended scan is joined by the next start or by Join.

#include <atomic>
#include <functional>
#include <thread>

class CScanThread {
public:
    CScanThread() = default;
    ~CScanThread() { Join(); }
    CScanThread(const CScanThread&) = delete;
    CScanThread& operator=(const CScanThread&) = delete;

    // Runs scan on a new thread; false, starting nothing, while the last
    // scan still runs or when no thread can be started.
    bool Start(std::function<void()> scan);
    // True from a start until its scan has ended.
    bool IsRunning() const { return m_bRunning.load(std::memory_order_acquire); }
    // True while a thread exists, running or ended and not yet joined.
    bool HasThread() const { return m_thread.joinable(); }
    // Waits for the scan in progress, if any, and joins its thread.
    void Join();

private:
    std::thread m_thread;
    std::atomic<bool> m_bRunning{false};
};
