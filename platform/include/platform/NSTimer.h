// Repeating and one-shot timers on the main run loop.
#pragma once

#include "platform/NSObject.h"

#include <functional>

class NSTimer : public NSObject {
public:
    // Sends selector to target every interval seconds (once when repeats is false).
    // The run loop keeps the timer; the returned pointer is not an owned reference.
    template <class Target>
    static NSTimer* scheduledTimerWithTimeInterval(double interval, Target* target,
                                                   void (Target::*selector)(), void* userInfo,
                                                   bool repeats) {
        return schedule(interval, [target, selector] { (target->*selector)(); }, userInfo,
                        repeats);
    }

    double timeInterval() const { return interval_; }
    void* userInfo() const { return userInfo_; }
    bool repeats() const { return repeats_; }
    void invalidate();
    bool isValid() const { return valid_; }
    void fire() { action_(); }

private:
    friend class NSRunLoop;
    static NSTimer* schedule(double interval, std::function<void()> action, void* userInfo,
                             bool repeats);
    double interval_ = 0;
    std::function<void()> action_;
    void* userInfo_ = nullptr;
    bool repeats_ = false;
    bool valid_ = true;
    double nextFire_ = 0; // seconds on the run loop's monotonic clock
};
