// A window's mouse and fingers as touches on the screen whose picture the window letterboxes.
#include "PointerInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using platform::InputEvent;
using platform::MouseButton;
using platform::PointerInput;
using platform::TouchEvent;

// "D2f1t@x,y": phase, fingers, taps and screen location of each touch.
std::string describe(const std::vector<InputEvent>& input) {
    // Each touch becomes text such as "D2f1t@x,y " with a trailing space, so an empty string means
    // no touch at all. Any event that is not a touch shows as "key ".
    std::string s;
    for (const InputEvent& event : input) {
        const auto* t = std::get_if<TouchEvent>(&event);
        if (t == nullptr) {
            s += "key ";
            continue;
        }
        // Any phase other than Down or Dragged prints as U.
        const char phase = t->phase == TouchEvent::Phase::Down      ? 'D'
                           : t->phase == TouchEvent::Phase::Dragged ? 'M'
                                                                    : 'U';
        // int cuts coordinates to whole screen points, so a midpoint of 2.5 prints as 2.
        s += phase + std::to_string(int(t->event.fingerCount)) + "f" +
             std::to_string(int(t->event.tapCount)) + "t@" +
             std::to_string(int(t->event.location.x)) + "," +
             std::to_string(int(t->event.location.y)) + " ";
    }
    return s;
}

// Scale is the smaller of 400/100 and 400/200, which is 2, so window (150,100) maps to
// ((150-100)/2, 100/2) = (25,50). Ups report zero fingers and one tap. A wheel turn starts two
// fingers at the screen's centre (50,100). A turn of 30 moves them up 30 points, and -500 is
// capped at 100, half the 200-point height.
TEST(PointerInput, WindowPointsBecomeTouchesOnTheLetterboxedScreen) {
    // A 100 x 200 screen in a 400 x 400 window: the picture is 200 x 400 at x = 100, two
    // window points to a screen point.
    using Act = std::function<void(PointerInput&, std::vector<InputEvent>&)>;
    const struct {
        const char* what;
        Act act;
        const char* expected;
    } cases[] = {
        {"a click in the picture",
         [](PointerInput& p, std::vector<InputEvent>& o) {
             p.mousePress(MouseButton::Left, {}, {150, 100}, 1.0, 1, o);
             p.mouseRelease(MouseButton::Left, {152, 104}, o);
         },
         "D1f1t@25,50 U0f1t@26,52 "},
        {"a press on the border beside the picture touches nothing, nor does its drag",
         [](PointerInput& p, std::vector<InputEvent>& o) {
             // x 50 lies left of the picture's origin at 100. Since no touch started here, the
             // move and release inside the picture produce nothing either.
             p.mousePress(MouseButton::Right, {}, {50, 100}, 1.0, 1, o);
             p.mouseMove({150, 100}, o);
             p.mouseRelease(MouseButton::Right, {150, 100}, o);
         },
         ""},
        {"a drag past the picture's edges stays on the screen's edges",
         [](PointerInput& p, std::vector<InputEvent>& o) {
             p.mousePress(MouseButton::Left, {}, {150, 100}, 1.0, 1, o);
             // (390,-20) gives (145,-10), clamped to (100,0). The release at (0,500) gives
             // (-50,250), clamped to (0,200).
             p.mouseMove({390, -20}, o);
             p.mouseRelease(MouseButton::Left, {0, 500}, o);
         },
         "D1f1t@25,50 M1f1t@100,0 U0f1t@0,200 "},
        {"a click count the platform gives is kept",
         [](PointerInput& p, std::vector<InputEvent>& o) {
             p.mousePress(MouseButton::Left, {}, {150, 100}, 1.0, 3, o);
         },
         "D1f3t@25,50 "},
        {"presses the platform does not count are counted here, in window points",
         [](PointerInput& p, std::vector<InputEvent>& o) {
             // A count of 0 makes the input count presses itself. The second press, 0.2 later and
             // 2 window points away, becomes a double tap. The third, 18 points away, starts again
             // at one. Every Up still reports one tap.
             p.mousePress(MouseButton::Left, {}, {150, 100}, 1.0, 0, o);
             p.mouseRelease(MouseButton::Left, {150, 100}, o);
             p.mousePress(MouseButton::Left, {}, {152, 100}, 1.2, 0, o);
             p.mouseRelease(MouseButton::Left, {152, 100}, o);
             p.mousePress(MouseButton::Left, {}, {170, 100}, 1.3, 0, o); // too far
         },
         "D1f1t@25,50 U0f1t@25,50 D1f2t@26,50 U0f1t@26,50 D1f1t@35,50 "},
        {"losing the mouse ends the touch",
         [](PointerInput& p, std::vector<InputEvent>& o) {
             p.mousePress(MouseButton::Middle, {}, {150, 100}, 1.0, 1, o);
             p.mouseLost(o);
         },
         "D3f1t@25,50 U0f1t@25,50 "},
        {"fingers are placed like the mouse, held to the screen, and made one touch",
         [](PointerInput& p, std::vector<InputEvent>& o) {
             // Touch 7 with fingers 1 and 2. The second finger's window x 0 is held to screen x 0,
             // and the touch sits at the fingers' midpoint, (5+0)/2 = 2.5, printed as 2. Moving
             // finger 1 to (15,40) puts the midpoint at (7.5,30).
             p.fingerDown(7, 1, {110, 40}, 1.0, o);
             p.fingerDown(7, 2, {0, 40}, 1.0, o);
             p.fingerMove(7, 1, {130, 80}, o);
             // Lifting one of two fingers drags the touch to the finger that is left; only the
             // last lift gives an Up.
             p.fingerUp(7, 1, o);
             p.fingerUp(7, 2, o);
         },
         "D1f1t@5,20 M2f1t@2,20 M2f1t@7,30 M1f1t@0,20 U0f1t@0,20 "},
        {"a wheel turn towards the user drags two fingers up from the middle: zoom out",
         [](PointerInput& p, std::vector<InputEvent>& o) { p.wheel(30, o); },
         "D2f1t@50,100 M2f1t@50,70 U0f1t@50,70 "},
        {"away from the user, down; never further than half the screen",
         [](PointerInput& p, std::vector<InputEvent>& o) { p.wheel(-500, o); },
         "D2f1t@50,100 M2f1t@50,200 U0f1t@50,200 "},
        {"a wheel turn during a drag, or one of no amount, does nothing",
         [](PointerInput& p, std::vector<InputEvent>& o) {
             p.mousePress(MouseButton::Left, {}, {150, 100}, 1.0, 1, o);
             // Wheel turns are dropped while a mouse button or a finger holds a touch.
             p.wheel(30, o);
             p.mouseRelease(MouseButton::Left, {150, 100}, o);
             p.fingerDown(7, 1, {110, 40}, 2.0, o);
             p.wheel(30, o);
             p.fingerUp(7, 1, o);
             p.wheel(0, o);
         },
         "D1f1t@25,50 U0f1t@25,50 D1f1t@5,20 U0f1t@5,20 "},
    };
    // A new PointerInput for each case keeps held touches and press counting from reaching the
    // next case. fitWindow sets the letterbox before any input is mapped.
    for (const auto& c : cases) {
        PointerInput pointer(100, 200);
        pointer.fitWindow(400, 400);
        std::vector<InputEvent> out;
        c.act(pointer, out);
        EXPECT_EQ(describe(out), c.expected) << c.what;
    }
}

TEST(PointerInput, FollowsTheWindowsSizeAndAppendsAfterInputAlreadyCollected) {
    PointerInput pointer(100, 200);
    pointer.fitWindow(400, 400);
    // The KeyEvent already in out shows that touches are appended after it rather than replacing
    // it.
    std::vector<InputEvent> out{platform::KeyEvent{}};
    pointer.mousePress(MouseButton::Left, {}, {150, 100}, 1.0, 1, out);
    pointer.mouseRelease(MouseButton::Left, {150, 100}, out);
    // The window grows to 800 x 400: the picture is now 200 x 400 at x = 300.
    pointer.fitWindow(800, 400);
    // Scale stays min(800/100, 400/200) = 2, and the origin is (800-200)/2 = 300. So window
    // (350,100) again maps to (25,50).
    EXPECT_EQ(pointer.picture().origin.x, 300);
    pointer.mousePress(MouseButton::Left, {}, {350, 100}, 5.0, 1, out);
    EXPECT_EQ(describe(out), "key D1f1t@25,50 U0f1t@25,50 D1f1t@25,50 ");
}

} // namespace
