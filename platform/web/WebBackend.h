// The browser as the machine the run loop runs on: the page's canvas is the screen, the mouse
// and touch screen give touches, and the browser calls the loop for each of its frames instead
// of the loop waiting.
#pragma once

#include "Backend.h"
#include "ClickCounter.h"
#include "MouseGestures.h"
#include "TouchGestures.h"

#include <string>
#include <vector>

namespace platform {

class WebBackend final : public Backend {
  public:
    // virtualClock: time moves only when advanceClockTo says so (a reproducible run);
    // otherwise it is the browser's clock.
    WebBackend(int screenWidth, int screenHeight, bool virtualClock);
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // Sizes the canvas to the screen, fits it to the window and starts listening for input.
    bool open(std::string& error);

    double now() override;
    // Never blocks (a browser must get its thread back): hands over the touches so far.
    bool wait(double deadline, std::vector<TouchEvent>& touches) override;
    // The canvas already shows what GL drew.
    void present(const CoreSurfaceBuffer* pixels) override;
    // Full screen is the browser's: asked for here, granted by it (the window then resizes
    // and the picture is fitted again); the answer is the state before the browser acts.
    bool setFullScreen(bool on) override;
    bool fullScreen() const override;
    // The page's title stands for the window's.
    void setTitle(const std::string& title) override;

    // Moves the virtual clock forward to `time`; no effect on the browser's clock.
    void advanceClockTo(double time);
    // The touches made by the input since the last call.
    void takeTouches(std::vector<TouchEvent>& touches);

    // Input, as the page delivered it (window points in CSS pixels, time in seconds).
    void fitCanvas();
    void mousePress(MouseButton button, MouseModifiers modifiers, CGPoint windowPoint, double time);
    void mouseRelease(MouseButton button, CGPoint windowPoint);
    void mouseMove(CGPoint windowPoint);
    void mouseLost();
    void fingerDown(long finger, CGPoint windowPoint, double time);
    void fingerMove(long finger, CGPoint windowPoint);
    void fingerUp(long finger);

  private:
    CGPoint toScreen(CGPoint windowPoint) const;

    const int screenWidth_;
    const int screenHeight_;
    const bool virtualClock_;
    double clock_ = 0;
    CGRect picture_{}; // where the canvas lies in the window
    std::vector<TouchEvent> pending_;
    MouseGestures mouse_;
    ClickCounter clicks_;
    TouchGestures fingers_;
};

} // namespace platform
