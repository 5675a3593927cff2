/*
 * Publishes the current clock through one atomic pointer that starts at a built-in steady clock,
 * so readers need no set-up; the release store pairs with the acquire load, so a thread that sees
 * a replacement sees it fully built.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>

namespace platform {
namespace {

SteadyClock g_steadyClock;
std::atomic<MonotonicClock*> g_processClock{&g_steadyClock};

} // namespace

std::uint64_t SteadyClock::NowNanoseconds() const {
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceStart).count());
}

MonotonicClock& ProcessClock() { return *g_processClock.load(std::memory_order_acquire); }

void SetProcessClock(MonotonicClock* clock) {
    g_processClock.store(clock != nullptr ? clock : &g_steadyClock, std::memory_order_release);
}

} // namespace platform
