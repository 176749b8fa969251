// Doubles for the runner's tests: a small application and view shaped like the demo's, and a
// backend with a clock the test moves.
#pragma once

#include "Backend.h"

#include "platform/CoreSurface.h"
#include "platform/LKLayer.h"
#include "platform/NSTimer.h"
#include "platform/UIApplication.h"
#include "platform/UIHardware.h"
#include "platform/UIView.h"
#include "platform/UIWindow.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace runner_doubles {

// What happened, in order, across the application, its view and its timer.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> entries;
    return entries;
}

// A view that shows its own 5-6-5 buffer through a sublayer, as the drawing view does, and
// paints every pixel with the number of the frame it draws.
class PaintingView : public UIView {
  public:
    UIView* initWithFrame(CGRect frame) override {
        if (UIView::initWithFrame(frame) == nullptr) return nullptr;
        CoreSurfaceBufferDescription d;
        d.width = int32_t(frame.size.width);
        d.height = int32_t(frame.size.height);
        d.pitch = d.width * 2;
        d.pixelFormat = kCoreSurfacePixelFormat565L;
        d.allocSize = d.pitch * d.height;
        buffer = CoreSurfaceBufferCreate(d);
        LKLayer* shown = LKLayer::layer(); // autoreleased: the view's layer keeps it
        shown->setContents(buffer);
        layer()->addSublayer(shown);
        return this;
    }
    void drawRect(CGRect) override {
        ++draws;
        journal().push_back("draw");
        const uint16_t value = uint16_t(draws);
        uint8_t* p = buffer->baseAddress();
        for (int32_t i = 0; i < buffer->width() * buffer->height(); ++i) {
            p[2 * i] = uint8_t(value & 0xFF);
            p[2 * i + 1] = uint8_t(value >> 8);
        }
    }
    void mouseDown(GSEventRef e) override { touches.push_back({'D', *e}); }
    void mouseDragged(GSEventRef e) override { touches.push_back({'M', *e}); }
    void mouseUp(GSEventRef e) override { touches.push_back({'U', *e}); }

    struct Touch {
        char phase;
        GSEvent event;
    };
    int draws = 0;
    std::vector<Touch> touches;
    CoreSurfaceBufferRef buffer = nullptr;
    static inline int destroyed = 0;

  protected:
    ~PaintingView() override {
        ++destroyed;
        journal().push_back("view destroyed");
        // The sublayer still points at the buffer; it goes away with the view's layer, and
        // nothing draws or shows it after this.
        CoreSurfaceBufferRelease(buffer);
    }
};

// The demo's application shape: window, one view, a repeating timer whose tick only marks
// the view. Unlike the demo it releases its window at termination, so that leak checks see
// every object go.
class TickingApp : public UIApplication {
  public:
    static inline double interval = 0.033;
    static inline std::function<void(TickingApp&)> onTick; // runs after the tick's own work
    static inline int destroyed = 0;

    void applicationDidFinishLaunching(NSObject*) override {
        journal().push_back("launch");
        UIHardware::_setStatusBarHeight(0);
        setStatusBarMode(0, 0, 0, 0);
        const CGRect rect = UIHardware::fullScreenApplicationContentRect();
        window = (new UIWindow)->initWithContentRect(rect);
        window->orderFront(this);
        window->makeKey(this);
        window->_setHidden(false);
        view = static_cast<PaintingView*>((new PaintingView)->initWithFrame(rect));
        window->setContentView(view);
        timer = NSTimer::scheduledTimerWithTimeInterval(interval, this, &TickingApp::update,
                                                        nullptr, true);
    }
    void update() {
        const int drawsBefore = view->draws;
        view->setNeedsDisplay();
        tickDates.push_back(timer->fireDate());
        drewDuringTick = drewDuringTick || view->draws != drawsBefore;
        journal().push_back("tick");
        if (onTick) onTick(*this);
    }
    void applicationWillTerminate() override {
        journal().push_back("terminate");
        view->release();
        window->release();
    }

    UIWindow* window = nullptr;
    PaintingView* view = nullptr;
    NSTimer* timer = nullptr;
    std::vector<double> tickDates;
    bool drewDuringTick = false;

  protected:
    ~TickingApp() override {
        ++destroyed;
        journal().push_back("app destroyed");
    }
};

// Resets the doubles' shared state before a run.
inline void resetDoubles() {
    journal().clear();
    PaintingView::destroyed = 0;
    TickingApp::destroyed = 0;
    TickingApp::interval = 0.033;
    TickingApp::onTick = nullptr;
}

// A backend whose clock moves only when the run loop waits: by default straight to the
// deadline, or wherever `advance` says. Records every deadline and every presented buffer.
class ManualClockBackend : public platform::Backend {
  public:
    double now() override { return clock; }
    bool wait(double deadline, std::vector<platform::InputEvent>& input) override {
        deadlines.push_back(deadline);
        if (std::isinf(deadline) || int(deadlines.size()) > maxWaits) return false;
        clock = advance ? advance(clock, deadline) : std::fmax(clock, deadline);
        input.insert(input.end(), pendingInput.begin(), pendingInput.end());
        pendingInput.clear();
        return true;
    }
    void present(const CoreSurfaceBuffer* pixels) override { presented.push_back(pixels); }

    double clock = 0;
    int maxWaits = 1000;
    std::function<double(double now, double deadline)> advance;
    std::vector<platform::InputEvent> pendingInput; // handed over by the next wait
    std::vector<double> deadlines;
    std::vector<const CoreSurfaceBuffer*> presented;
};

} // namespace runner_doubles
