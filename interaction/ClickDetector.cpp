/*
 * Tracks one touch from press to release. release() gives the press point only when no drag broke
 * the click.
 */
#include "ClickDetector.h"

#include <cmath>

void ClickDetector::press(GSEventRef event) {
    clicking_ = GSEventGetDeltaY(event) == 1 && GSEventGetDeltaX(event) == 1;
    pressedAt_ = GSEventGetLocationInWindow(event).origin;
}

void ClickDetector::drag(GSEventRef event) {
    const CGPoint at = GSEventGetLocationInWindow(event).origin;
    const float dx = at.x - pressedAt_.x;
    const float dy = at.y - pressedAt_.y;
    // Written as a negated <= so that a NaN distance also ends the click.
    if (GSEventGetDeltaY(event) != 1 || !(dx * dx + dy * dy <= kSlop * kSlop)) clicking_ = false;
}

// Returns the press point, not the release point. It resets, so a second release gives nothing.
std::optional<CGPoint> ClickDetector::release() {
    const bool clicked = clicking_;
    clicking_ = false;
    if (!clicked) return std::nullopt;
    return pressedAt_;
}
