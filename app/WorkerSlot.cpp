/*
 * Runs one pass at a time on a jthread, with m_bRunning telling a run still going on from one that
 * has ended and only waits to be joined.
 */
#include "app/WorkerSlot.h"

#include <system_error>
#include <utility>

bool CWorkerSlot::Start(WorkerPass pass)
{
    if (!pass || !ReleaseEnded()) {
        return false;
    }
    // Set before the thread exists: set afterwards, it could overwrite the false of a pass already
    // over and leave the slot busy.
    m_bRunning.store(true, std::memory_order_release);
    try {
        m_thread = std::jthread([this, pass = std::move(pass)](std::stop_token token) {
            pass(token);
            m_bRunning.store(false, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the caller decides what that ends.
        m_bRunning.store(false, std::memory_order_release);
        return false;
    }
    return true;
}

bool CWorkerSlot::ReleaseEnded()
{
    if (IsRunning()) {
        return false;
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
    return true;
}

void CWorkerSlot::Stop()
{
    if (!m_thread.joinable()) {
        return;
    }
    m_thread.request_stop();
    m_thread.join();
    m_bRunning.store(false, std::memory_order_release);
}
