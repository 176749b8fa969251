// Timers that keep to their grid, the loop's pass (input, timers, display, the frame's pixels)
// and the desktop's loop around it, with an autorelease pool around each piece of work as the
// phone's run loop has.
#include "RunLoop.h"

#include "InputDelivery.h"
#include "MainRunLoopTimers.h"
#include "MonotonicClock.h"
#include "PoolScope.h"
#include "QuitSignal.h"
#include "ShownPixels.h"

#include "platform/NSTimer.h"
#include "platform/UIWindow.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

} // namespace

RunLoop& RunLoop::main() {
    static RunLoop loop;
    return loop;
}

double mainRunLoopNow() {
    return RunLoop::main().now();
}

void addToMainRunLoop(NSTimer* timer) {
    RunLoop::main().addTimer(timer);
}

double RunLoop::now() const {
    return backend_ != nullptr ? backend_->now() : monotonicNow();
}

void RunLoop::setBackend(Backend* backend) {
    backend_ = backend;
}

void RunLoop::addTimer(NSTimer* timer) {
    timers_.push_back(timer);
}

void RunLoop::fireDueTimers(double now) {
    std::vector<NSTimer*> due;
    for (NSTimer* timer : timers_)
        if (timer->isValid() && timer->fireDate() <= now) due.push_back(timer);
    std::stable_sort(due.begin(), due.end(), [](const NSTimer* a, const NSTimer* b) {
        return a->fireDate() < b->fireDate();
    });
    for (NSTimer* timer : due)
        // An earlier action may have invalidated this one.
        if (timer->isValid()) timer->fireAt(now);
    sweep();
}

double RunLoop::nextFireTime() const {
    double next = kNever;
    for (const NSTimer* timer : timers_)
        if (timer->isValid()) next = std::min(next, timer->fireDate());
    return next;
}

void RunLoop::removeAllTimers() {
    for (NSTimer* timer : timers_)
        timer->invalidate();
    sweep();
}

std::size_t RunLoop::timerCount() const {
    return timers_.size();
}

void RunLoop::sweep() {
    std::vector<NSTimer*> dead;
    auto live = std::stable_partition(timers_.begin(), timers_.end(),
                                      [](const NSTimer* t) { return t->isValid(); });
    dead.assign(live, timers_.end());
    timers_.erase(live, timers_.end());
    // Released after the list is consistent: a timer's destruction must not see itself in it.
    for (NSTimer* timer : dead)
        timer->release();
}

long RunLoop::run(Backend& backend, const UIApplicationRunOptions& options, int* quitSignal) {
    Backend* outer = backend_;
    backend_ = &backend;
    long frames = 0;
    // A signal that arrives while the last frame draws does not make a finished run unfinished.
    bool reachedItsEnd = false;
    std::vector<InputEvent> input; // the first pass has had no wait yet
    while (!quitSignalRaised()) {
        if (!pass(backend, options, input, frames)) {
            reachedItsEnd = true;
            break;
        }
        input.clear();
        if (!backend.wait(nextFireTime(), input)) break;
    }
    backend_ = outer;
    if (quitSignal != nullptr) *quitSignal = reachedItsEnd ? 0 : quitSignalNumber();
    return frames;
}

bool RunLoop::pass(Backend& backend, const UIApplicationRunOptions& options,
                   const std::vector<InputEvent>& input, long& frames) {
    deliverInput(input);
    fireDueTimers(backend.now());
    bool drew;
    {
        PoolScope pool;
        drew = displayKeyWindow();
    }
    if (!drew) return true;
    const CoreSurfaceBuffer* pixels = shownPixels(UIWindow::keyWindow());
    backend.present(pixels);
    if (options.onFrame && pixels != nullptr) options.onFrame(frames, *pixels);
    ++frames;
    const bool reachedItsEnd = (options.maxFrames > 0 && frames >= options.maxFrames) ||
                               (options.stopAfterFrame && options.stopAfterFrame());
    return !reachedItsEnd;
}

bool displayKeyWindow() {
    UIWindow* window = UIWindow::keyWindow();
    if (window == nullptr || !window->isVisible()) return false;
    UIView* view = window->contentView();
    if (view == nullptr || !view->needsDisplay()) return false;
    view->displayIfNeeded();
    return true;
}

} // namespace platform
