// Repeating and one-shot timers on the main run loop.
#pragma once

#include "platform/NSObject.h"

#include <cstdint>
#include <functional>

class NSTimer : public NSObject {
  public:
    // Sends selector to target every interval seconds (once when repeats is false). An
    // interval that is not positive is taken as 0.1 ms. The run loop keeps the timer; the
    // returned pointer is not an owned reference. The target is not retained: it must outlive
    // the timer, or invalidate it first (the runner invalidates every timer when it ends).
    template <class Target>
    static NSTimer* scheduledTimerWithTimeInterval(double interval, Target* target,
                                                   void (Target::*selector)(), void* userInfo,
                                                   bool repeats) {
        return schedule(
            interval, [target, selector] { (target->*selector)(); }, userInfo, repeats);
    }

    double timeInterval() const { return interval_; }
    void* userInfo() const { return userInfo_; }
    bool repeats() const { return repeats_; }
    // When the timer is due next, in seconds on the run loop's clock. Inside the timer's own
    // action: when the tick being delivered was due.
    double fireDate() const { return nextFire_; }
    void invalidate();
    bool isValid() const { return valid_; }
    // Sends the action now, without moving the schedule; a one-shot timer is then invalidated.
    void fire();
    // The run loop's tick at `now`: sends the action inside its own autorelease pool, then
    // moves a repeating timer to the first tick of its grid that lies after `now` (ticks
    // missed while the loop was busy are skipped, not delivered in a burst); a one-shot timer
    // is invalidated. Does nothing once the timer is invalid.
    void fireAt(double now);

  protected:
    ~NSTimer() override = default;

  private:
    NSTimer() = default;
    static NSTimer* schedule(double interval, std::function<void()> action, void* userInfo,
                             bool repeats);

    double interval_ = 0;
    std::function<void()> action_;
    void* userInfo_ = nullptr;
    bool repeats_ = false;
    bool valid_ = true;
    // Ticks lie on a grid anchored where the timer was scheduled: tick n is due at
    // start_ + n × interval_, so lateness never accumulates.
    double start_ = 0;
    uint64_t tick_ = 1;
    double nextFire_ = 0;
};
