// Timers hand themselves to the main run loop, which asks each due one to fire.
#include "platform/NSTimer.h"

#include "MainRunLoopTimers.h"
#include "PoolScope.h"

#include <algorithm>
#include <cmath>

namespace {

// As the phone's Foundation does, a timer never runs faster than every 0.1 ms.
constexpr double kMinimumInterval = 0.0001;

// The first tick of the grid start + n × interval that lies after `now`; at least the tick
// after `tick`.
uint64_t nextTickAfter(uint64_t tick, double start, double interval, double now) {
    uint64_t next = tick + 1;
    if (start + double(next) * interval > now) return next;
    // Late: jump over the missed ticks at once. The division only estimates; the loops
    // settle its rounding so that the result is exactly the first tick after now.
    const double behind = std::floor((now - start) / interval);
    if (behind < 9.0e15) next = std::max(next, uint64_t(behind));
    while (start + double(next) * interval <= now)
        ++next;
    while (next > tick + 1 && start + double(next - 1) * interval > now)
        --next;
    return next;
}

} // namespace

NSTimer* NSTimer::schedule(double interval, std::function<void()> action, void* userInfo,
                           bool repeats) {
    auto* timer = new NSTimer;
    timer->interval_ = interval > kMinimumInterval ? interval : kMinimumInterval;
    timer->action_ = std::move(action);
    timer->userInfo_ = userInfo;
    timer->repeats_ = repeats;
    timer->start_ = platform::mainRunLoopNow();
    timer->tick_ = 1;
    timer->nextFire_ = timer->start_ + timer->interval_;
    platform::addToMainRunLoop(timer);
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

void NSTimer::fireAt(double now) {
    if (!valid_) return;
    retain(); // the action may invalidate the timer, and the run loop may then let it go
    {
        platform::PoolScope pool;
        action_();
    }
    if (valid_) {
        if (repeats_) {
            tick_ = nextTickAfter(tick_, start_, interval_, now);
            nextFire_ = start_ + double(tick_) * interval_;
        } else {
            invalidate();
        }
    }
    release();
}
