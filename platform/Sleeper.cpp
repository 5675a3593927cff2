/*
 * Sends pauses to a replaceable process-wide sleeper and falls back to a real thread sleep while
 * none is set.
 */
#include "platform/Sleeper.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {

ThreadSleeper g_threadSleeper;
// Atomic, because one thread may replace the pointer while another reads it; not owned.
std::atomic<Sleeper*> g_sleeper{nullptr};

} // namespace

void ThreadSleeper::SleepMilliseconds(int32_t ms) {
    if (ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

Sleeper& ProcessSleeper() {
    Sleeper* sleeper = g_sleeper.load();
    return sleeper != nullptr ? *sleeper : g_threadSleeper;
}

void SetProcessSleeper(Sleeper* sleeper) { g_sleeper.store(sleeper); }

} // namespace platform
