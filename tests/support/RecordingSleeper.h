#pragma once
// A sleeper that records each pause instead of waiting, and can run a hook
// in each (to let another thread act while the code under test "waits").

#include "platform/Sleeper.h"

#include <functional>
#include <mutex>
#include <vector>

class RecordingSleeper final : public platform::Sleeper {
public:
    void SleepMilliseconds(int32_t ms) override {
        std::function<void()> hook;
        {
            std::lock_guard lock(m_mutex);
            m_pauses.push_back(ms);
            hook = m_hook;
        }
        if (hook) {
            hook();
        }
    }
    std::vector<int32_t> Pauses() const {
        std::lock_guard lock(m_mutex);
        return m_pauses;
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_pauses.clear();
    }
    void SetHook(std::function<void()> hook) {
        std::lock_guard lock(m_mutex);
        m_hook = std::move(hook);
    }

private:
    mutable std::mutex m_mutex;
    std::vector<int32_t> m_pauses;
    std::function<void()> m_hook;
};

// Makes a recording sleeper the process sleeper while it lives.
class ScopedRecordingSleeper {
public:
    ScopedRecordingSleeper() { platform::SetProcessSleeper(&m_sleeper); }
    ~ScopedRecordingSleeper() { platform::SetProcessSleeper(nullptr); }
    ScopedRecordingSleeper(const ScopedRecordingSleeper&) = delete;
    ScopedRecordingSleeper& operator=(const ScopedRecordingSleeper&) = delete;
    RecordingSleeper& Sleeper() { return m_sleeper; }

private:
    RecordingSleeper m_sleeper;
};
