// Mouse buttons and touch-screen fingers as the touches the views expect.
#include "MouseGestures.h"
#include "TouchGestures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::MouseButton;
using platform::MouseGestures;
using platform::MouseModifiers;
using platform::TouchEvent;
using platform::TouchGestures;

// "D2f1t@x,y": phase, fingers, taps and location, to compare whole sequences at once.
std::string describe(const std::vector<TouchEvent>& touches) {
    // Counts and coordinates are cut to int, so fractional locations compare by their whole part,
    // and any phase other than Down or Dragged prints as U.
    std::string s;
    for (const TouchEvent& t : touches) {
        const char phase = t.phase == TouchEvent::Phase::Down      ? 'D'
                           : t.phase == TouchEvent::Phase::Dragged ? 'M'
                                                                   : 'U';
        s += phase + std::to_string(int(t.event.fingerCount)) + "f" +
             std::to_string(int(t.event.tapCount)) + "t@" +
             std::to_string(int(t.event.location.x)) + "," +
             std::to_string(int(t.event.location.y)) + " ";
    }
    return s;
}

// Right gives two fingers and Middle three. With the left button, the first modifier flag gives
// two and the second or third gives three, and the higher count wins when two flags are set.
TEST(MouseGestures, ButtonsAndModifiersStandForOneTwoOrThreeFingers) {
    const struct {
        MouseButton button;
        MouseModifiers modifiers;
        int fingers;
    } cases[] = {
        {MouseButton::Left, {}, 1},
        {MouseButton::Right, {}, 2},
        {MouseButton::Middle, {}, 3},
        {MouseButton::Left, {true, false, false}, 2},
        {MouseButton::Left, {false, true, false}, 3},
        {MouseButton::Left, {false, false, true}, 3},
        {MouseButton::Left, {true, true, false}, 3},
        {MouseButton::Right, {false, true, false}, 2}, // modifiers change only the left button
    };
    for (const auto& c : cases) {
        MouseGestures mouse;
        std::vector<TouchEvent> out;
        // Only the press is made; its tap count of 1 and its position play no part in the finger
        // count.
        mouse.press(c.button, c.modifiers, 1, CGPoint{10, 20}, out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].phase, TouchEvent::Phase::Down);
        EXPECT_EQ(out[0].event.fingerCount, c.fingers);
    }
}

TEST(MouseGestures, PressDragReleaseAndButtonChangesDuringADrag) {
    const struct {
        const char* what;
        std::function<void(MouseGestures&, std::vector<TouchEvent>&)> act;
        const char* expected;
    } cases[] = {
        {"click and drag",
         [](MouseGestures& m, std::vector<TouchEvent>& o) {
             // The release reports zero fingers at its own point and keeps tap count 1.
             m.press(MouseButton::Left, {}, 1, {1, 2}, o);
             m.move({5, 6}, o);
             m.release(MouseButton::Left, {7, 8}, o);
         },
         "D1f1t@1,2 M1f1t@5,6 U0f1t@7,8 "},
        {"double click carries its tap count on the press only",
         [](MouseGestures& m, std::vector<TouchEvent>& o) {
             // The tap count of 2 appears on the Down only; the later Dragged and Up report 1.
             m.press(MouseButton::Left, {}, 2, {1, 2}, o);
             m.move({3, 3}, o);
             m.release(MouseButton::Left, {3, 3}, o);
         },
         "D1f2t@1,2 M1f1t@3,3 U0f1t@3,3 "},
        {"a second button during a drag changes the finger count, not the touch",
         [](MouseGestures& m, std::vector<TouchEvent>& o) {
             m.press(MouseButton::Left, {}, 1, {1, 1}, o);
             // A second button while the left is held gives a Dragged with two fingers at the new
             // point, not a second Down. Releasing it drops back to one finger as another Dragged,
             // and only the last release gives Up.
             m.press(MouseButton::Right, {}, 2, {2, 2}, o);
             m.move({3, 3}, o);
             m.release(MouseButton::Right, {4, 4}, o);
             m.release(MouseButton::Left, {5, 5}, o);
         },
         "D1f1t@1,1 M2f1t@2,2 M2f1t@3,3 M1f1t@4,4 U0f1t@5,5 "},
        {"motion without a button and stray releases are not touches",
         [](MouseGestures& m, std::vector<TouchEvent>& o) {
             // With no button held, motion and releases produce nothing.
             m.move({3, 3}, o);
             m.release(MouseButton::Middle, {3, 3}, o);
         },
         ""},
        {"losing the mouse ends the touch once",
         [](MouseGestures& m, std::vector<TouchEvent>& o) {
             m.press(MouseButton::Middle, {}, 1, {1, 1}, o);
             // The first cancel emits Up at the last known point (1,1). The second cancel and the
             // later release find no touch and add nothing.
             m.cancel(o);
             m.cancel(o);
             m.release(MouseButton::Middle, {2, 2}, o);
         },
         "D3f1t@1,1 U0f1t@1,1 "},
    };
    for (const auto& c : cases) {
        MouseGestures mouse;
        std::vector<TouchEvent> out;
        c.act(mouse, out);
        EXPECT_EQ(describe(out), c.expected) << c.what;
        // Every sequence ends with no touch active, however it ended.
        EXPECT_FALSE(mouse.touching()) << c.what;
    }
}

TEST(TouchGestures, FingersMakeOneTouchAtTheirCentre) {
    TouchGestures t;
    std::vector<TouchEvent> out;
    // The location is the mean of the fingers' points. After the second finger it is (100+200)/2,
    // (100+300)/2 = 150,200, and it becomes 150,205 when finger 11 moves to y 310.
    t.down(1, 10, {100, 100}, 0.0, out);
    t.down(1, 11, {200, 300}, 0.1, out); // second finger: count changes, centre moves
    t.motion(1, 11, {200, 310}, out);
    t.motion(1, 11, {200, 310}, out); // no change, no event
    // Lifting finger 10 leaves only finger 11, so the touch moves to (200,310) with one finger.
    // The Up after the last finger keeps that point with zero fingers.
    t.up(1, 10, out);
    t.up(1, 11, out);
    // A repeated up, and motion from an unknown finger, emit nothing, so exactly five events are
    // expected.
    t.up(1, 11, out);             // already up
    t.motion(1, 12, {5, 5}, out); // a finger we never saw go down
    EXPECT_EQ(describe(out), "D1f1t@100,100 M2f1t@150,200 M2f1t@150,205 M1f1t@200,310 "
                             "U0f1t@200,310 ");
}

TEST(TouchGestures, QuickSecondTouchNearTheFirstCountsAnotherTap) {
    const struct {
        const char* what;
        double secondAt;
        CGPoint secondPoint;
        int taps;
    } cases[] = {
        {"soon and near", 0.3, {110, 100}, 2},
        {"too late", 0.6, {100, 100}, 1},
        {"too far", 0.2, {160, 100}, 1},
    };
    // From the cases, a second touch 0.3 later and 10 points away counts a second tap, while one
    // 0.6 later or 60 points away starts over at 1.
    for (const auto& c : cases) {
        TouchGestures t;
        std::vector<TouchEvent> out;
        // Down and up handled together, as a quick tap arrives from the event queue.
        t.down(1, 1, {100, 100}, 0.0, out);
        t.up(1, 1, out);
        t.down(1, 2, c.secondPoint, c.secondAt, out);
        // The three events are the first Down, its Up and the second Down; only the second Down's
        // tap count is checked.
        ASSERT_EQ(out.size(), 3u) << c.what;
        EXPECT_EQ(out[2].phase, TouchEvent::Phase::Down);
        EXPECT_EQ(out[2].event.tapCount, c.taps) << c.what;
    }
}

} // namespace
