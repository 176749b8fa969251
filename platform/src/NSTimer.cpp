// Timers hand themselves to the main run loop, which fires them.
#include "platform/NSTimer.h"

#include "RunLoop.h"

#include <cmath>

namespace {

// As the phone's Foundation does, a timer never runs faster than every 0.1 ms.
constexpr double kMinimumInterval = 0.0001;

} // namespace

NSTimer* NSTimer::schedule(double interval, std::function<void()> action, void* userInfo,
                           bool repeats) {
    auto* timer = new NSTimer;
    timer->interval_ = interval > kMinimumInterval ? interval : kMinimumInterval;
    timer->action_ = std::move(action);
    timer->userInfo_ = userInfo;
    timer->repeats_ = repeats;
    timer->start_ = platform::RunLoop::main().now();
    timer->tick_ = 1;
    timer->nextFire_ = timer->start_ + timer->interval_;
    platform::RunLoop::main().addTimer(timer);
    return timer;
}

void NSTimer::invalidate() {
    valid_ = false;
}

void NSTimer::fire() {
    if (!valid_) return;
    retain(); // the action may invalidate the timer, and the run loop may then let it go
    action_();
    if (!repeats_) invalidate();
    release();
}
