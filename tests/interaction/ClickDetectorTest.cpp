// Clicks told from drags: which touch sequences drop a ripple.
#include "ClickDetector.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// One touch event; taps and fingers default to a single tap with one finger, and some releases
// below pass 0 fingers.
struct Touch {
    char phase; // 'D'own, 'M'oved, 'U'p
    float x, y;
    float taps = 1;
    float fingers = 1;
};

struct ClickCase {
    const char* what;
    std::vector<Touch> touches;
    bool clicks;
};

TEST(ClickDetector, OnlyAStillOneFingerPressAndReleaseIsAClick) {
    const ClickCase cases[] = {
        {"press and release", {{'D', 50, 60}, {'U', 50, 60}}, true},
        {"a wobble of two points", {{'D', 50, 60}, {'M', 52, 61}, {'U', 52, 61}}, true},
        {"a drag that comes back",
         {{'D', 50, 60}, {'M', 58, 60}, {'M', 50, 60}, {'U', 50, 60}},
         false},
        {"a drag of four points", {{'D', 50, 60}, {'M', 50, 64}, {'U', 50, 64}}, false},
        {"two fingers (zoom)", {{'D', 50, 60, 1, 2}, {'U', 50, 60, 1, 0}}, false},
        {"a second finger joins", {{'D', 50, 60}, {'M', 50, 60, 1, 2}, {'U', 50, 60, 1, 0}}, false},
        {"the second press of a double click", {{'D', 50, 60, 2, 1}, {'U', 50, 60, 1, 0}}, false},
    };
    // Each case gets a fresh detector; clicked keeps only the result of the last release, so the
    // final release decides the case.
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        ClickDetector detector;
        std::optional<CGPoint> clicked;
        for (const Touch& t : c.touches) {
            // Press and drag receive the event's address; release takes no event.
            const GSEvent event{CGPoint{t.x, t.y}, t.taps, t.fingers};
            if (t.phase == 'D') detector.press(&event);
            if (t.phase == 'M') detector.drag(&event);
            if (t.phase == 'U') clicked = detector.release();
        }
        ASSERT_EQ(clicked.has_value(), c.clicks);
        // The wobble case releases at 52, 61 but still clicks at 50, 60.
        if (c.clicks) {
            EXPECT_EQ(clicked->x, 50); // where it was pressed
            EXPECT_EQ(clicked->y, 60);
        }
    }
}

// One press allows one click: the first release reports it, and a second release with no new press
// reports nothing.
TEST(ClickDetector, AReleaseWithoutAPressIsNoClick) {
    ClickDetector detector;
    const GSEvent event{CGPoint{5, 5}, 1, 1};
    detector.press(&event);
    EXPECT_TRUE(detector.release().has_value());
    EXPECT_FALSE(detector.release().has_value()) << "one click, not two";
}

} // namespace
