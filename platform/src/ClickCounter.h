// Click counts for input sources that report presses without one (a browser's mouse events):
// a press of the same button soon after and near the previous press counts one more click.
#pragma once

#include "MouseGestures.h"

#include "platform/CGGeometry.h"

#include <limits>

namespace platform {

class ClickCounter {
  public:
    // The usual desktop double-click limits.
    static constexpr double kMultiClickSeconds = 0.5;
    static constexpr float kMultiClickDistance = 4; // window pixels

    // The press's click count: 1, or one more than the previous press's when this one is a
    // repeat of it. Time in seconds, the point in window pixels.
    int press(MouseButton button, CGPoint point, double time);

  private:
    MouseButton lastButton_ = MouseButton::Left;
    CGPoint lastPoint_;
    double lastTime_ = -std::numeric_limits<double>::infinity();
    int lastClicks_ = 0;
};

} // namespace platform
