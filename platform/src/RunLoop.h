// The main thread's run loop: timers, input, and the display pass of the key window.
#pragma once

#include "Backend.h"

#include "platform/UIApplication.h"

#include <cstddef>
#include <vector>

class NSTimer;

namespace platform {

class RunLoop {
  public:
    static RunLoop& main();

    // The backend whose clock timers run on; null: the monotonic clock.
    void setBackend(Backend* backend);
    // The backend the loop runs on (or was given); null outside a run.
    Backend* backend() const { return backend_; }
    // Seconds on the clock of the backend that runs the loop (a monotonic clock otherwise).
    double now() const;

    // Takes over the caller's reference to the timer.
    void addTimer(NSTimer* timer);
    // Fires every valid timer that is due at `now`, earliest first, each at most once: a
    // repeating timer then moves to the first tick of its grid that lies after `now`, so
    // ticks missed while the loop was busy are skipped rather than delivered in a burst.
    void fireDueTimers(double now);
    // When the earliest valid timer is due; infinity when there is none.
    double nextFireTime() const;
    // Invalidates and releases every timer.
    void removeAllTimers();
    std::size_t timerCount() const;

    // Runs on `backend` (its clock included) until the backend reports the end, a quit signal
    // arrives, options.maxFrames display passes have drawn or options.stopAfterFrame says so:
    // a pass, then the backend's wait for the next due time or input, and again. Returns the
    // number of display passes that drew; `quitSignal`, when given, receives the signal that
    // ended the run before its own end, or 0.
    long run(Backend& backend, const UIApplicationRunOptions& options, int* quitSignal = nullptr);

    // One pass of the loop, for run() after each wait and for hosts that call the loop once
    // per frame of their own (a browser) after collecting the input: delivers `input`
    // (InputDelivery.h), fires the timers due on backend's clock, runs the display pass and,
    // when it drew, presents the frame, hands it to options.onFrame and counts it in `frames`.
    // False once options.maxFrames display passes have drawn or options.stopAfterFrame says so.
    bool pass(Backend& backend, const UIApplicationRunOptions& options,
              const std::vector<InputEvent>& input, long& frames);

  private:
    // Releases the timers that were invalidated since the last sweep.
    void sweep();

    std::vector<NSTimer*> timers_;
    Backend* backend_ = nullptr;
};

// The display pass: draws the key window's content view if it was marked as needing display
// and the window is visible. True when it drew.
bool displayKeyWindow();

} // namespace platform
