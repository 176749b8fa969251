// What the run loop needs from the machine it runs on: a clock, a way to sleep until a time
// or the next input, and a place to show the pixels of each frame.
#pragma once

#include "InputEvent.h"

#include "platform/CoreSurface.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Backend {
  public:
    virtual ~Backend() = default;

    // Seconds on a monotonic clock.
    virtual double now() = 0;
    // Collects the input that is pending, then sleeps until `deadline` (on now()'s clock;
    // infinity: none) or until input arrives. The input goes to `input` in the order it
    // happened: mouse and fingers as touches (PointerInput.h translates them), key presses as
    // KeyEvents (KeyEvent.h says how). Keys the backend acts on itself (quitting) are not
    // passed on. A backend whose host owns the thread (a browser) returns at once with what
    // came in. Returns false when the application is to end.
    virtual bool wait(double deadline, std::vector<InputEvent>& input) = 0;
    // Shows the pixels of the frame just drawn; null when the key window shows no buffer.
    virtual void present(const CoreSurfaceBuffer* pixels) = 0;

    // Window operations (platform/WindowControl.h). A backend without a window of its own
    // keeps these defaults: accepted, nothing happens.
    virtual bool setFullScreen(bool /*on*/) { return false; } // returns the state now
    virtual bool fullScreen() const { return false; }
    virtual void setTitle(const std::string& /*title*/) {}
};

// realTime: sleeps until each due time; otherwise a virtual clock jumps there.
std::unique_ptr<Backend> makeHeadlessBackend(bool realTime);

// A desktop window for a screen of the given size; null with `error` set when no display can
// be opened, or when the program was built without the window backend.
std::unique_ptr<Backend> makeWindowBackend(const std::string& title, int screenWidth,
                                           int screenHeight, std::string& error);

} // namespace platform
