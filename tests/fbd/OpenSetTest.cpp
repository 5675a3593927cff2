// The open set the compile walks keep their blocks in, against the
// standard set: keys that crowd one place, erased in every order, keep
// every other key findable.

#include "fbd/blocks/OpenSet.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <set>

namespace {

// Every key of a hundred lands on one of four homes, so runs of probes
// wrap past the table's end and erasing must move keys back.
struct CrowdingHash {
    std::size_t operator()(std::size_t key) const { return key % 4; }
};

TEST(OpenSetTest, KeepsWhatTheStandardSetKeepsThroughInsertsAndErases)
{
    for (const unsigned seed : {1u, 2u, 3u}) {
        COpenSet<std::size_t, CrowdingHash> open;
        std::set<std::size_t> reference;
        std::mt19937 random(seed);
        for (int step = 0; step < 4000; ++step) {
            const std::size_t key = 1 + random() % 100;
            if (random() % 3 == 0) {
                open.Erase(key);
                reference.erase(key);
            } else {
                EXPECT_EQ(open.Insert(key), reference.insert(key).second) << key;
            }
            if (step % 97 == 0) {
                for (std::size_t probe = 1; probe <= 100; ++probe)
                    ASSERT_EQ(open.Contains(probe), reference.count(probe) == 1) << seed << " " << step;
            }
        }
        open.Clear();
        for (std::size_t probe = 1; probe <= 100; ++probe)
            EXPECT_FALSE(open.Contains(probe));
    }
}

} // namespace
