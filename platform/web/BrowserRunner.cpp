// The run in a web page. A browser owns the thread: the loop may not wait, so each browser
// frame collects the input that came in (the backend's wait, which returns at once) and runs
// the loop's one pass. This keeps the wasm free of ASYNCIFY's unwinding, which a loop that
// sleeps would need. The page's `?frames=N` option runs N frames on a virtual clock, one per
// browser frame, and then holds the last picture: a reproducible run.
#include "PlatformRun.h"

#include "ApplicationRunner.h"
#include "DomKeys.h"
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
    long frames = 0;
    std::vector<InputEvent> input;
};

void frame(void* arg) {
    BrowserRun& run = *static_cast<BrowserRun*>(arg);
    RunLoop& loop = RunLoop::main();
    run.input.clear();
    // On the virtual clock the wait moves time to the next tick: every browser frame is one.
    run.backend->wait(loop.nextFireTime(), run.input);
    const long before = run.frames;
    if (!loop.pass(*run.backend, run.options, run.input, run.frames)) {
        // A page does not end: it keeps showing the last frame, and the application stays
        // as it is (terminating it would give up the canvas's GL context).
        emscripten_cancel_main_loop();
        page::framesShown(run.frames, true);
    } else if (run.frames != before) {
        page::framesShown(run.frames, false);
    }
}

BrowserRun& theRun() {
    // The run lives as long as the page.
    static BrowserRun run;
    return run;
}

} // namespace

// Returns at once (0) with the browser calling frame() for each of its frames, or 1 when the
// page cannot host the demo (the page then says why).
int runOnThisPlatform(UIApplicationClass appClass, const UIApplicationRunOptions& options,
                      const std::string& /*programName*/) {
    BrowserRun& run = theRun();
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
    if (pageFrames > 0) run.options.maxFrames = pageFrames;
    run.backend = std::make_unique<WebBackend>(options.screenWidth, options.screenHeight,
                                               /*virtualClock=*/pageFrames > 0);
    std::string error;
    if (!run.backend->open(error)) {
        page::showError(error.c_str());
        run.backend.reset();
        return 1;
    }
    launchApplication(appClass, run.options, *run.backend);
    // 0 frames per second: the browser's own frame callback paces the loop.
    emscripten_set_main_loop_arg(frame, &run, 0, EM_FALSE);
    return 0;
}

} // namespace platform

// The page's own controls (a bar over the water for what a phone has no keys for) press the
// key they stand for, by the browser's key name: into the backend's input like a typed key.
// Returns 0 when there is no such key or the demo is not running.
extern "C" EMSCRIPTEN_KEEPALIVE int water_page_key(const char* domKey) {
    platform::BrowserRun& run = platform::theRun();
    platform::DomKey dom;
    dom.key = domKey;
    platform::KeyEvent key;
    if (!run.backend || !platform::keyEventFromDom(dom, key)) return 0;
    run.backend->keyPress(key);
    return 1;
}
