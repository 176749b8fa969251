// Fingers on a touch screen become one touch: its location is the fingers' centre, its
// finger count the number touching, and a touch that begins soon after and near the start
// of the previous one counts one more tap.
//
// The fingers are tracked from the events themselves, not from the device's current state:
// events are handled after they were queued, and by then a quick tap has already ended.
#pragma once

#include "TouchEvent.h"

#include <cstdint>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace platform {

class TouchGestures {
  public:
    static constexpr double kMultiTapSeconds = 0.5;
    static constexpr float kMultiTapDistance = 40; // screen points

    // `device` and `finger` identify a finger; points are screen points, time in seconds.
    void down(int64_t device, int64_t finger, CGPoint point, double time,
              std::vector<TouchEvent>& out);
    void motion(int64_t device, int64_t finger, CGPoint point, std::vector<TouchEvent>& out);
    void up(int64_t device, int64_t finger, std::vector<TouchEvent>& out);

    int fingers() const { return int(fingers_.size()); }

  private:
    // Emits the touch phase the fingers now make; `time` counts only when a touch begins.
    void report(double time, std::vector<TouchEvent>& out);

    std::map<std::pair<int64_t, int64_t>, CGPoint> fingers_;
    int reported_ = 0; // finger count of the last touch event
    CGPoint last_;
    double lastStart_ = -std::numeric_limits<double>::infinity();
    CGPoint lastStartPoint_;
    int lastTaps_ = 0;
};

} // namespace platform
