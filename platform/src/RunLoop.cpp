// Timers that keep to their grid, the display pass and touch delivery, with an autorelease
// pool around each piece of work as the phone's run loop has.
#include "RunLoop.h"

#include "MonotonicClock.h"
#include "QuitSignal.h"
#include "ShownPixels.h"

#include "platform/NSTimer.h"
#include "platform/UIWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

// Drains what the work autoreleased, as soon as that work is done.
class PoolScope {
  public:
    PoolScope() : pool_((new NSAutoreleasePool)->init()) {}
    ~PoolScope() { pool_->release(); }
    PoolScope(const PoolScope&) = delete;
    PoolScope& operator=(const PoolScope&) = delete;

  private:
    NSAutoreleasePool* pool_;
};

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

RunLoop& RunLoop::main() {
    static RunLoop loop;
    return loop;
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
        if (timer->valid_ && timer->nextFire_ <= now) due.push_back(timer);
    std::stable_sort(due.begin(), due.end(), [](const NSTimer* a, const NSTimer* b) {
        return a->nextFire_ < b->nextFire_;
    });
    for (NSTimer* timer : due) {
        // An earlier action may have invalidated this one.
        if (!timer->valid_) continue;
        // Keep the timer alive through its own action even if that action invalidates it.
        timer->retain();
        {
            PoolScope pool;
            timer->action_();
        }
        if (timer->valid_) {
            if (timer->repeats_) {
                timer->tick_ = nextTickAfter(timer->tick_, timer->start_, timer->interval_, now);
                timer->nextFire_ = timer->start_ + double(timer->tick_) * timer->interval_;
            } else {
                timer->invalidate();
            }
        }
        timer->release();
    }
    sweep();
}

double RunLoop::nextFireTime() const {
    double next = kNever;
    for (const NSTimer* timer : timers_)
        if (timer->valid_) next = std::min(next, timer->nextFire_);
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
                                      [](const NSTimer* t) { return t->valid_; });
    dead.assign(live, timers_.end());
    timers_.erase(live, timers_.end());
    // Released after the list is consistent: a timer's destruction must not see itself in it.
    for (NSTimer* timer : dead)
        timer->release();
}

long RunLoop::run(Backend& backend, const UIApplicationRunOptions& options) {
    Backend* outer = backend_;
    backend_ = &backend;
    long frames = 0;
    std::vector<TouchEvent> touches;
    while (!quitSignalRaised()) {
        fireDueTimers(backend.now());
        bool drew;
        {
            PoolScope pool;
            drew = displayKeyWindow();
        }
        if (drew) {
            const CoreSurfaceBuffer* pixels = shownPixels(UIWindow::keyWindow());
            backend.present(pixels);
            if (options.onFrame && pixels != nullptr) options.onFrame(frames, *pixels);
            ++frames;
            if (options.maxFrames > 0 && frames >= options.maxFrames) break;
        }
        touches.clear();
        if (!backend.wait(nextFireTime(), touches)) break;
        deliverTouches(touches);
    }
    backend_ = outer;
    return frames;
}

bool displayKeyWindow() {
    UIWindow* window = UIWindow::keyWindow();
    if (window == nullptr || !window->isVisible()) return false;
    UIView* view = window->contentView();
    if (view == nullptr || !view->needsDisplay()) return false;
    view->displayIfNeeded();
    return true;
}

void deliverTouches(const std::vector<TouchEvent>& touches) {
    for (const TouchEvent& touch : touches) {
        // Looked up per touch: a handler may change the window or its content view.
        UIWindow* window = UIWindow::keyWindow();
        if (window == nullptr || !window->isVisible()) return;
        UIView* view = window->contentView();
        if (view == nullptr) return;
        PoolScope pool;
        view->retain(); // a handler may replace the content view while it runs
        switch (touch.phase) {
        case TouchEvent::Phase::Down:
            view->mouseDown(&touch.event);
            break;
        case TouchEvent::Phase::Dragged:
            view->mouseDragged(&touch.event);
            break;
        case TouchEvent::Phase::Up:
            view->mouseUp(&touch.event);
            break;
        }
        view->release();
    }
}

} // namespace platform
