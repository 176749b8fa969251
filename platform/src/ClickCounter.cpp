/*
 * Each press is judged against the one before it, and its button, point and time then become the
 * new previous press.
 */
#include "ClickCounter.h"

#include <cmath>

namespace platform {

int ClickCounter::press(MouseButton button, CGPoint point, double time) {
    // lastClicks_ starts at 0, so the first press always counts 1.
    const bool repeat =
        lastClicks_ > 0 && button == lastButton_ && time - lastTime_ <= kMultiClickSeconds &&
        std::hypot(point.x - lastPoint_.x, point.y - lastPoint_.y) <= kMultiClickDistance;
    lastClicks_ = repeat ? lastClicks_ + 1 : 1;
    lastButton_ = button;
    lastPoint_ = point;
    lastTime_ = time;
    return lastClicks_;
}

} // namespace platform
