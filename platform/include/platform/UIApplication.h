// The application object and the runner that drives it.
#pragma once

#include "platform/CoreSurface.h"
#include "platform/NSObject.h"

#include <functional>

class UIApplication : public NSObject {
  public:
    virtual void applicationDidFinishLaunching(NSObject* notification);
    virtual void applicationWillTerminate();
    // The desktop screen has no status bar: accepted and without effect.
    void setStatusBarMode(int mode, int orientation, float duration, int fenceID);

    // The application object UIApplicationMain created; null outside it.
    static UIApplication* sharedApplication();
};

// What the runner creates: one application object of the program's class. A factory, so that
// it can carry what the application starts with, as onFrame carries what it needs.
using UIApplicationClass = std::function<UIApplication*()>;

// App made with copies of `args` (none: App's default constructor), once per run.
template <class App, class... Args> UIApplicationClass UIApplicationClassOf(Args... args) {
    return [args...] { return static_cast<UIApplication*>(new App(args...)); };
}

// How a run ended, for programs that report it.
struct UIApplicationRunResult {
    long frames = 0;    // display passes that drew
    int quitSignal = 0; // the quit signal that ended the run early (QuitSignalScope.h), or 0
};

struct UIApplicationRunOptions {
    enum class Backend {
        Automatic, // a window when a display can be opened, otherwise an error
        Window,
        Headless,
    };
    Backend backend = Backend::Automatic;
    // The screen in points, 1 to platform::kLargestScreenSide each (platform/ScreenLimits.h).
    int screenWidth = 320;
    int screenHeight = 480;
    // Stop after this many display passes (0: run until the window closes or a signal).
    long maxFrames = 0;
    // Headless: ticks at the timers' own rate (true) or as fast as frames render (false);
    // then a virtual clock jumps to each due time, and a run without timers ends at once.
    bool realTime = true;
    // Called after every display pass that drew, with its number (from 0) and the pixels the
    // key window shows.
    std::function<void(long frame, const CoreSurfaceBuffer& pixels)> onFrame;
    // Asked after each display pass that drew (after onFrame): true ends the run there, as
    // reaching maxFrames does; for a caller that cannot go on, such as one whose output failed.
    std::function<bool()> stopAfterFrame;
    // When set, receives how the run ended. The exit status stays 0 after a quit signal: the
    // program did what it was asked; a program that reports unfinished work reads this instead.
    UIApplicationRunResult* result = nullptr;
};

// Creates the application object, sends the launch notification, runs the run loop until
// the window closes (or Esc, Ctrl+Q, a quit signal, maxFrames) and sends the termination
// notification. Returns the exit status: 0, or 1 when the backend could not start (one line
// on standard error says why; the application object is then never created).
int UIApplicationMain(int argc, char** argv, UIApplicationClass appClass);
int UIApplicationMain(int argc, char** argv, UIApplicationClass appClass,
                      const UIApplicationRunOptions& options);
