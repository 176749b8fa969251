// The rain's generator: a seed fixes the sequence, and drops cover randomWave's ranges exactly.
#include "recording/RainDrops.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Seed 42 must repeat exactly. Seed 43 must differ in more than 90 of 100 drops, so a generator
// that ignores its seed, or differs only now and then, fails.
TEST(RainDrops, ASeedFixesTheSequenceAndAnotherSeedChangesIt) {
    recording::RainDrops a(42), b(42), c(43);
    int differing = 0;
    for (int i = 0; i < 100; ++i) {
        const recording::RainDrop x = a.next(), y = b.next(), z = c.next();
        EXPECT_EQ(x.row, y.row);
        EXPECT_EQ(x.column, y.column);
        EXPECT_EQ(x.depth, y.depth);
        differing += x.row != z.row || x.column != z.column || x.depth != z.depth;
    }
    EXPECT_GT(differing, 90);
}

// After 20000 drops from seed 1, each set's size, smallest and largest value together prove that
// every row and column 1 to 50 and every depth 0 to 127 occurred, and nothing outside those ranges
// did.
TEST(RainDrops, DropsFillRandomWavesRangesAndNoMore) {
    recording::RainDrops rain(1);
    std::set<int> rows, columns, depths;
    for (int i = 0; i < 20000; ++i) {
        const recording::RainDrop d = rain.next();
        rows.insert(d.row);
        columns.insert(d.column);
        depths.insert(d.depth);
    }
    EXPECT_EQ(rows.size(), 50u);
    EXPECT_EQ(*rows.begin(), 1);
    EXPECT_EQ(*rows.rbegin(), 50);
    EXPECT_EQ(columns.size(), 50u);
    EXPECT_EQ(*columns.begin(), 1);
    EXPECT_EQ(*columns.rbegin(), 50);
    EXPECT_EQ(depths.size(), 128u);
    EXPECT_EQ(*depths.begin(), 0);
    EXPECT_EQ(*depths.rbegin(), 127);
}

} // namespace
