// The run in a web page. A browser owns the thread: the loop may not wait, so each browser
// frame collects the input that came in (the backend's wait, which returns at once) and runs
// the loop's one pass. This keeps the wasm free of ASYNCIFY's unwinding, which a loop that
// sleeps would need. The host's `frames` option runs N frames on a virtual clock, one per
// browser frame, and then holds the last picture: a reproducible run.
//
// Each instance of the module is one run (the statics below are per instance). Its script
// drives it through the water_* entries at the end, which queue commands with the input.
#include "PlatformRun.h"

#include "ApplicationRunner.h"
#include "Page.h"
#include "RunLoop.h"
#include "WebBackend.h"

#include "platform/ScreenLimits.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstddef>
#include <cstdint>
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

BrowserRun& theRun() {
    // The run lives as long as the module's instance.
    static BrowserRun run;
    return run;
}

void frame(void* arg) {
    BrowserRun& run = *static_cast<BrowserRun*>(arg);
    RunLoop& loop = RunLoop::main();
    // Nothing is drawn, and no frame is counted, while the browser has taken the GL context
    // away; the timer's missed ticks are skipped once it is back, as after a hidden page.
    if (!run.backend->prepareFrame()) return;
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

} // namespace

WebBackend* runningBrowserBackend() {
    return theRun().backend.get();
}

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
    int canvasWidth = options.screenWidth;
    int canvasHeight = options.screenHeight;
    // The canvas shows the screen's middle rows, all its width; any other size shows it all.
    if (!page::canvasSize(canvasWidth, canvasHeight) || canvasWidth != options.screenWidth ||
        canvasHeight > options.screenHeight) {
        canvasWidth = options.screenWidth;
        canvasHeight = options.screenHeight;
    }
    run.backend = std::make_unique<WebBackend>(
        options.screenWidth, options.screenHeight, canvasWidth, canvasHeight,
        /*virtualClock=*/pageFrames > 0, page::coversElement());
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

// The script's entries (web/water-surface.mjs). A command's kind is ScriptCommand::Kind's value.
extern "C" {

EMSCRIPTEN_KEEPALIVE int water_command(int kind, int on, double x, double y) {
    platform::WebBackend* backend = platform::runningBrowserBackend();
    if (backend == nullptr || kind < 0 || kind > int(platform::ScriptCommand::Kind::ResetCamera))
        return 0;
    platform::ScriptCommand command;
    command.kind = platform::ScriptCommand::Kind(kind);
    command.on = on != 0;
    command.point = CGPoint{float(x), float(y)};
    backend->command(command);
    return 1;
}

// A picture the page decoded (role: PagePicture::Role's value), width x height RGBA at `rgba`,
// which the script allocated and frees; `name` says where it came from. 0 when the water does
// not run or the arguments make no picture.
EMSCRIPTEN_KEEPALIVE int water_picture(int role, int width, int height, const uint8_t* rgba,
                                       const char* name) {
    platform::WebBackend* backend = platform::runningBrowserBackend();
    if (backend == nullptr || role < 0 || role > int(platform::PagePicture::Role::Sky) ||
        width <= 0 || height <= 0 || rgba == nullptr || name == nullptr)
        return 0;
    platform::PagePicture picture;
    picture.role = platform::PagePicture::Role(role);
    picture.name = name;
    picture.width = width;
    picture.height = height;
    picture.rgba = std::make_shared<std::vector<uint8_t>>(rgba, rgba + std::size_t(width) *
                                                                           std::size_t(height) * 4);
    backend->picture(std::move(picture));
    return 1;
}

// The element's size changed.
EMSCRIPTEN_KEEPALIVE void water_fit() {
    if (platform::WebBackend* backend = platform::runningBrowserBackend()) backend->fitCanvas();
}

// New sizes of the screen and of the canvas's backing store (the element or the pixel ratio
// changed), taken at the next browser frame. A canvas as wide as the screen and at most as
// tall; anything else is refused.
EMSCRIPTEN_KEEPALIVE int water_resize(int screenWidth, int screenHeight, int canvasWidth,
                                      int canvasHeight) {
    platform::WebBackend* backend = platform::runningBrowserBackend();
    if (backend == nullptr || screenWidth < 1 || screenHeight < 1 ||
        screenWidth > platform::kLargestScreenSide || screenHeight > platform::kLargestScreenSide ||
        canvasWidth != screenWidth || canvasHeight < 1 || canvasHeight > screenHeight)
        return 0;
    backend->resize(screenWidth, screenHeight, canvasWidth, canvasHeight);
    return 1;
}

// Stops the loop and every listener of this instance: the script then frees its context.
EMSCRIPTEN_KEEPALIVE void water_stop() {
    emscripten_cancel_main_loop();
    emscripten_html5_remove_all_event_listeners();
}

} // extern "C"
