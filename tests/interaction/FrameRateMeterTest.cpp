// The frame rate shown in the title: once a second, over the second that passed.
#include "FrameRateMeter.h"

#include <gtest/gtest.h>

namespace {

struct Sample {
    double now;
    long frames;
    bool reports;
    double rate;
};

TEST(FrameRateMeter, ReportsOnceASecondTheFramesOverTheTimeSinceTheLastReport) {
    const Sample samples[] = {
        {100.0, 0, false, 0},   // the first reading only starts the count
        {100.5, 15, false, 0},  // half a second
        {101.0, 30, true, 30},  // 30 frames in 1 s
        {101.9, 55, false, 0},  //
        {102.25, 70, true, 32}, // 40 frames in 1.25 s
        {102.0, 71, false, 0},  // the clock went back: start again
        {103.0, 81, true, 10},
    };
    FrameRateMeter meter;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.now);
        double rate = -1;
        EXPECT_EQ(meter.sample(s.now, s.frames, rate), s.reports);
        if (s.reports) {
            EXPECT_DOUBLE_EQ(rate, s.rate);
        }
    }
}

} // namespace
