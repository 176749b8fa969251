// No window: frames are drawn and handed to the run options, and time is either the real
// clock or a virtual one that jumps to each due time.
//
// Implements: both clocks; a wait that sleeps until the due time (real) or jumps there
// (virtual), and ends a virtual run that has no timer left; quit signals.
// Lacks: input of any kind (no mouse, fingers or keys); showing frames (present does nothing:
// the run options' onFrame sees them); full screen and titles (the defaults: nothing happens).
#include "Backend.h"

#include "MonotonicClock.h"
#include "QuitSignal.h"

#include <cerrno>
#include <cmath>
#include <ctime>

namespace platform {

namespace {

// Sleeps until `deadline` on the monotonic clock, or until a quit signal arrives.
void sleepUntil(double deadline) {
    // Short slices keep a signal that lands just before a sleep from being missed for long.
    constexpr double kSlice = 0.1;
    while (!quitSignalRaised()) {
        const double now = monotonicNow();
        if (now >= deadline) return;
        const double until = std::fmin(deadline, now + kSlice);
        timespec ts{};
        ts.tv_sec = time_t(std::floor(until));
        ts.tv_nsec = long((until - std::floor(until)) * 1e9);
        if (ts.tv_nsec >= 1000000000L) ts.tv_nsec = 999999999L;
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
    }
}

class RealTimeHeadless final : public Backend {
  public:
    double now() override { return monotonicNow(); }
    bool wait(double deadline, std::vector<InputEvent>& /*input*/) override {
        // With no timer nothing will ever happen but a signal.
        sleepUntil(deadline);
        return !quitSignalRaised();
    }
    void present(const CoreSurfaceBuffer* /*pixels*/) override {}
};

class VirtualTimeHeadless final : public Backend {
  public:
    double now() override { return clock_; }
    bool wait(double deadline, std::vector<InputEvent>& /*input*/) override {
        // No timer: nothing can ever become due, so the run is over.
        if (std::isinf(deadline)) return false;
        if (deadline > clock_) clock_ = deadline;
        return !quitSignalRaised();
    }
    void present(const CoreSurfaceBuffer* /*pixels*/) override {}

  private:
    double clock_ = 0;
};

} // namespace

std::unique_ptr<Backend> makeHeadlessBackend(bool realTime) {
    if (realTime) return std::make_unique<RealTimeHeadless>();
    return std::make_unique<VirtualTimeHeadless>();
}

} // namespace platform
