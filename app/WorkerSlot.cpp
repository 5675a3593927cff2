#include "app/WorkerSlot.h"

#include <utility>

bool CWorkerSlot::Start(WorkerPass pass)
{
    if (!pass || !ReleaseEnded()) {
        return false;
    }
    m_bRunning.store(true, std::memory_order_release);
    m_thread = std::jthread([this, pass = std::move(pass)](std::stop_token token) {
        pass(token);
        m_bRunning.store(false, std::memory_order_release);
    });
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
