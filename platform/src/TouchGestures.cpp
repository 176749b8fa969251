// Finger events as the phases of one touch.
#include "TouchGestures.h"

#include <cmath>

namespace platform {

void TouchGestures::down(int64_t device, int64_t finger, CGPoint point, double time,
                         std::vector<TouchEvent>& out) {
    // A second down for the same device and finger only moves that finger's point.
    fingers_[{device, finger}] = point;
    report(time, out);
}

void TouchGestures::motion(int64_t device, int64_t finger, CGPoint point,
                           std::vector<TouchEvent>& out) {
    auto it = fingers_.find({device, finger});
    if (it == fingers_.end()) return; // went down before we were watching
    it->second = point;
    // lastStart_ is passed because time only matters when a touch begins.
    report(lastStart_, out);
}

void TouchGestures::up(int64_t device, int64_t finger, std::vector<TouchEvent>& out) {
    if (fingers_.erase({device, finger}) == 0) return;
    report(lastStart_, out);
}

void TouchGestures::report(double time, std::vector<TouchEvent>& out) {
    const int count = fingers();
    // With no fingers left, the Up keeps the last centre, so the touch ends where it was last
    // reported.
    CGPoint centre = last_;
    if (count > 0) {
        float x = 0, y = 0;
        for (const auto& [id, p] : fingers_) {
            x += p.x;
            y += p.y;
        }
        centre = CGPoint{x / float(count), y / float(count)};
    }
    TouchEvent touch;
    // No touch in progress, so this begins one. A start at 1.3 s, 30 points from one at 1.0 s, is
    // within 0.5 s and 40 points: lastTaps_ + 1.
    if (reported_ == 0) {
        const bool near = std::hypot(centre.x - lastStartPoint_.x, centre.y - lastStartPoint_.y) <=
                          kMultiTapDistance;
        // lastStart_ starts at minus infinity, so the first touch always counts one tap.
        const int taps = (time - lastStart_ <= kMultiTapSeconds && near) ? lastTaps_ + 1 : 1;
        lastStart_ = time;
        lastStartPoint_ = centre;
        lastTaps_ = taps;
        touch.phase = TouchEvent::Phase::Down;
        touch.event.tapCount = float(taps);
    } else if (count == 0) {
        touch.phase = TouchEvent::Phase::Up;
    } else {
        // Nothing is emitted when neither the finger count nor the centre changed.
        if (count == reported_ && centre.x == last_.x && centre.y == last_.y) return;
        touch.phase = TouchEvent::Phase::Dragged;
    }
    touch.event.location = centre;
    touch.event.fingerCount = float(count);
    reported_ = count;
    last_ = centre;
    out.push_back(touch);
}

} // namespace platform
