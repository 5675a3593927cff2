/*
 * Checks that steady clock readings do not decrease, and that a scoped fake can replace the
 * process-wide clock until its scope ends.
 */
#include "platform/Clock.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, SteadyClockNeverGoesBack) {
    platform::SteadyClock clock;
    std::uint64_t last = clock.NowNanoseconds();
    for (int i = 0; i < 1000; ++i) {
        const std::uint64_t now = clock.NowNanoseconds();
        ASSERT_GE(now, last);
        last = now;
    }
}

TEST(Clock, ProcessClockCanBeReplacedAndRestored) {
    const platform::MonotonicClock* real = &platform::ProcessClock();
    {
        ScopedFakeProcessClock fake;
        fake.Clock().SetMilliseconds(5000);
        EXPECT_EQ(platform::ProcessClock().NowMilliseconds(), 5000u);
        fake.Clock().AdvanceMilliseconds(5);
        EXPECT_EQ(platform::ProcessClock().NowMicroseconds(), 5005000u);
    }
    // Addresses are compared, so the very same clock object must be back.
    EXPECT_EQ(&platform::ProcessClock(), real);
}

} // namespace
