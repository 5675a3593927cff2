#pragma once
// The main frame's one background worker: a poll pass of the monitor or a
// scan of the simulator, each a short run on its own thread. A new run
// starts only after the last one has ended, so at most one runs at a time;
// a run is stopped by asking it to stop and joining it, never by polling.

#include <atomic>
#include <functional>
#include <stop_token>
#include <thread>

// One run of a worker. The token asks it to end early; a short pass may
// ignore it.
using WorkerPass = std::function<void(std::stop_token)>;

class CWorkerSlot {
public:
    CWorkerSlot() = default;
    ~CWorkerSlot() { Stop(); }
    CWorkerSlot(const CWorkerSlot&) = delete;
    CWorkerSlot& operator=(const CWorkerSlot&) = delete;

    // Starts `pass` on a new thread, after joining a run that has ended;
    // false, starting nothing, while the last run still goes on or with no
    // pass.
    bool Start(WorkerPass pass);
    // True from a start until its run has ended.
    bool IsRunning() const { return m_bRunning.load(std::memory_order_acquire); }
    // True while a thread object exists, running or ended and not yet joined.
    bool HasThread() const { return m_thread.joinable(); }
    // Joins a run that has ended; false while one still goes on.
    bool ReleaseEnded();
    // Asks the run to end and waits for it; nothing without one.
    void Stop();

private:
    std::jthread m_thread;
    std::atomic<bool> m_bRunning{false};
};
