// Click counts made from presses alone, as a browser's mouse events give them.
#include "ClickCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::ClickCounter;
using platform::MouseButton;

// One press and the click count the counter must return for it. Times and distances are checked
// only through the sequences below.
struct Press {
    MouseButton button;
    CGPoint point;
    double time;
    int clicks; // expected
};

struct Sequence {
    const char* name;
    std::vector<Press> presses;
};

TEST(ClickCounter, RepeatsOfOnePressSoonAndNearCountUp) {
    const MouseButton L = MouseButton::Left;
    const MouseButton R = MouseButton::Right;
    // The cases bound a repeat. Within 0.5 in time and 3 points in x it counts on ("at the limits"
    // goes from 1.0 to 1.5 and from 10 to 13 and still gives 2). At 1.51 the count starts over at
    // 1, and 1.8 then gives 2, so time is measured from the previous press. Five points away, or a
    // different button, starts over. A first press at time 0 still counts 1.
    const Sequence sequences[] = {
        {"double and triple click",
         {{L, {10, 10}, 1.0, 1}, {L, {10, 10}, 1.3, 2}, {L, {11, 9}, 1.6, 3}}},
        {"at the limits", {{L, {10, 10}, 1.0, 1}, {L, {13, 10}, 1.5, 2}}},
        {"too late", {{L, {10, 10}, 1.0, 1}, {L, {10, 10}, 1.51, 1}, {L, {10, 10}, 1.8, 2}}},
        {"too far", {{L, {10, 10}, 1.0, 1}, {L, {10, 15}, 1.1, 1}}},
        {"another button", {{L, {10, 10}, 1.0, 1}, {R, {10, 10}, 1.1, 1}, {R, {10, 10}, 1.2, 2}}},
        {"first press at time 0", {{L, {0, 0}, 0.0, 1}, {L, {0, 0}, 0.2, 2}}},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.name);
        // A fresh counter for each sequence, so no count carries over from the previous one.
        ClickCounter counter;
        for (const Press& p : s.presses)
            EXPECT_EQ(counter.press(p.button, p.point, p.time), p.clicks) << "at " << p.time;
    }
}

} // namespace
