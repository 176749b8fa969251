// Window points to screen points, then to touches.
#include "PointerInput.h"

#include "WindowGeometry.h"

#include <algorithm>

namespace platform {

// Sizes are kept as floats because every mapping works in float points; picture_ stays empty until
// fitWindow is called.
PointerInput::PointerInput(int screenWidth, int screenHeight)
    : screenWidth_(float(screenWidth)), screenHeight_(float(screenHeight)) {}

void PointerInput::fitWindow(float windowWidth, float windowHeight, bool cover) {
    // The qualifier is needed because the parameter named cover hides the function of that name.
    picture_ = cover ? platform::cover(windowWidth, windowHeight, screenWidth_, screenHeight_)
                     : letterbox(windowWidth, windowHeight, screenWidth_, screenHeight_);
}

// picture_ is not recomputed here, so until fitWindow runs again points map through the old
// picture.
void PointerInput::resizeScreen(int screenWidth, int screenHeight) {
    screenWidth_ = float(screenWidth);
    screenHeight_ = float(screenHeight);
}

CGPoint PointerInput::toScreen(CGPoint windowPoint) const {
    return windowToScreen(windowPoint, picture_, screenWidth_, screenHeight_);
}

// Used for moves and releases, so a touch in progress follows the pointer only as far as the
// picture's edge.
CGPoint PointerInput::toScreenClamped(CGPoint windowPoint) const {
    return clampToScreen(toScreen(windowPoint), screenWidth_, screenHeight_);
}

// made_ is emptied each time, so it holds nothing between calls.
void PointerInput::hand(std::vector<InputEvent>& out) {
    for (const TouchEvent& touch : made_)
        out.emplace_back(touch);
    made_.clear();
}

void PointerInput::mousePress(MouseButton button, MouseModifiers modifiers, CGPoint windowPoint,
                              double time, int clicks, std::vector<InputEvent>& out) {
    const CGPoint point = toScreen(windowPoint);
    // A press on the border around the picture touches no screen.
    if (!screenContains(point, screenWidth_, screenHeight_)) return;
    // The border check comes first, so presses outside the picture never count towards a double
    // click; clicks are counted at window points.
    if (clicks <= 0) clicks = clicks_.press(button, windowPoint, time);
    mouse_.press(button, modifiers, clicks, point, made_);
    hand(out);
}

void PointerInput::mouseRelease(MouseButton button, CGPoint windowPoint,
                                std::vector<InputEvent>& out) {
    mouse_.release(button, toScreenClamped(windowPoint), made_);
    hand(out);
}

void PointerInput::mouseMove(CGPoint windowPoint, std::vector<InputEvent>& out) {
    mouse_.move(toScreenClamped(windowPoint), made_);
    hand(out);
}

void PointerInput::mouseLost(std::vector<InputEvent>& out) {
    mouse_.cancel(made_);
    hand(out);
}

void PointerInput::wheel(float amount, std::vector<InputEvent>& out) {
    // Nothing while the mouse or any finger already touches, and nothing for a zero turn.
    if (mouse_.touching() || fingers_.fingers() > 0 || !(amount != 0)) return;
    const float reach = screenHeight_ / 2;
    // With a 320 × 480 screen, reach is 240: an amount of 300 becomes 240, dragging from (160,
    // 240) up to (160, 0).
    const float travel = std::clamp(amount, -reach, reach);
    const CGPoint from{screenWidth_ / 2, screenHeight_ / 2};
    const CGPoint to{from.x, from.y - travel};
    // The right button is two fingers (MouseGestures.h).
    mouse_.press(MouseButton::Right, {}, /*clicks=*/1, from, made_);
    mouse_.move(to, made_);
    mouse_.release(MouseButton::Right, to, made_);
    hand(out);
}

void PointerInput::fingerDown(int64_t device, int64_t finger, CGPoint windowPoint, double time,
                              std::vector<InputEvent>& out) {
    fingers_.down(device, finger, toScreenClamped(windowPoint), time, made_);
    hand(out);
}

void PointerInput::fingerMove(int64_t device, int64_t finger, CGPoint windowPoint,
                              std::vector<InputEvent>& out) {
    fingers_.motion(device, finger, toScreenClamped(windowPoint), made_);
    hand(out);
}

void PointerInput::fingerUp(int64_t device, int64_t finger, std::vector<InputEvent>& out) {
    fingers_.up(device, finger, made_);
    hand(out);
}

} // namespace platform
