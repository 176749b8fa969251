// A browser owns the thread: the loop may not wait, so each browser frame runs what one pass
// of the desktop loop runs after its wait (the touches and keys that came in, the due timers,
// the display pass). This keeps the wasm free of ASYNCIFY's unwinding, which a loop that sleeps
// would need.
#include "BrowserRunner.h"

#include "ApplicationRunner.h"
#include "KeyQueue.h"
#include "Page.h"
#include "RunLoop.h"
#include "WebBackend.h"

#include <emscripten/emscripten.h>

#include <memory>
#include <string>
#include <vector>

namespace platform {

namespace {

struct BrowserRun {
    std::unique_ptr<WebBackend> backend;
    UIApplicationRunOptions options;
    bool virtualClock = false;
    long frames = 0;
    std::vector<TouchEvent> touches;
};

void turnOnce(void* arg) {
    BrowserRun& run = *static_cast<BrowserRun*>(arg);
    run.touches.clear();
    run.backend->takeTouches(run.touches);
    deliverTouches(run.touches);
    deliverKeys(takePostedKeys());
    // A reproducible run: every browser frame is the next timer tick.
    if (run.virtualClock) run.backend->advanceClockTo(RunLoop::main().nextFireTime());
    const long before = run.frames;
    const bool goOn = RunLoop::main().turn(*run.backend, run.options, run.frames);
    if (!goOn) {
        // A page does not end: it keeps showing the last frame, and the application stays
        // as it is (terminating it would give up the canvas's GL context).
        emscripten_cancel_main_loop();
        page::framesShown(run.frames, true);
    } else if (run.frames != before) {
        page::framesShown(run.frames, false);
    }
}

} // namespace

int runInBrowser(UIApplicationClass appClass, const UIApplicationRunOptions& options) {
    // The run lives as long as the page.
    static BrowserRun run;
    if (run.backend) {
        page::showError("The demo is already running on this page.");
        return 1;
    }
    run.options = options;
    const long pageFrames = page::frameLimit();
    if (pageFrames < 0) {
        page::showError("The frames option must be a whole number of frames from 1 to 10000000.");
        return 1;
    }
    if (pageFrames > 0) {
        run.options.maxFrames = pageFrames;
        run.virtualClock = true;
    }
    run.backend =
        std::make_unique<WebBackend>(options.screenWidth, options.screenHeight, run.virtualClock);
    std::string error;
    if (!run.backend->open(error)) {
        page::showError(error.c_str());
        run.backend.reset();
        return 1;
    }
    launchApplication(appClass, run.options, *run.backend);
    // 0 frames per second: the browser's own frame callback paces the loop.
    emscripten_set_main_loop_arg(turnOnce, &run, 0, EM_FALSE);
    return 0;
}

} // namespace platform
