/*
 * Checks who holds a lock with timed waits after a timeout, a release and heavy contention, both
 * directly and through its guard. Threads are joined before the final checks, so their results are
 * settled by then.
 */
#include "platform/TimedLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(TimedLock, AWaiterThatTimesOutHoldsNothing) {
    platform::TimedLock lock;
    lock.Lock();
    // Starts as true, so a false can only come from the timed-out attempt.
    std::atomic<bool> got{true};
    std::thread other([&] { got = lock.TryLockFor(20ms); });
    other.join();
    EXPECT_FALSE(got);
    EXPECT_TRUE(lock.IsHeld());
    lock.Unlock();
    EXPECT_FALSE(lock.IsHeld());
}

TEST(TimedLock, AWaiterGetsTheLockOnceReleased) {
    platform::TimedLock lock;
    lock.Lock();
    std::atomic<bool> got{false};
    std::thread other([&] {
        got = lock.TryLockFor(20s);
        if (got) {
            lock.Unlock();
        }
    });
    // Gives the other thread time to begin waiting. The outcome does not hang on it, as the 20 s
    // limit far outlasts this pause.
    std::this_thread::sleep_for(10ms);
    lock.Unlock();
    other.join();
    EXPECT_TRUE(got);
    EXPECT_FALSE(lock.IsHeld());
}

TEST(TimedLock, AGuardThatTimedOutReleasesNothing) {
    platform::TimedLock lock;
    lock.Lock();
    std::thread other([&] {
        platform::TimedLockGuard guard(lock, 5ms);
        EXPECT_FALSE(guard.OwnsLock());
    });
    other.join();
    EXPECT_TRUE(lock.IsHeld());  // the timed-out guard left the holder's lock alone
    lock.Unlock();
    lock.Unlock();  // a second release does nothing
    platform::TimedLockGuard guard(lock, 5ms);
    EXPECT_TRUE(guard.OwnsLock());
}

TEST(TimedLock, ManyThreadsTakeTurns) {
    platform::TimedLock lock;
    int counter = 0;  // guarded by the lock only
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) {
                // A lost increment would leave the sum below 4 * 1000.
                platform::TimedLockGuard guard(lock);
                ++counter;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(counter, 4000);
}

} // namespace
