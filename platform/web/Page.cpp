// The page's side is Module.* callbacks set by water-demo.html; a page without them (the
// program run some other way) simply gets no reports.
#include "Page.h"

#include <emscripten/emscripten.h>

namespace {

// clang-format off
EM_JS(double, pageFrameLimit, (), {
    var text = new URLSearchParams(location.search).get('frames');
    if (text === null) return 0;
    if (text === "" || /[^0-9]/.test(text)) return -1;
    var n = Number(text);
    return n >= 1 && n <= 10000000 ? n : -1;
});

EM_JS(void, pageFramesShown, (double frames, int finished), {
    if (Module.onFramesShown) Module.onFramesShown(frames, finished != 0);
});

EM_JS(void, pageShowError, (const char* message), {
    var text = UTF8ToString(message);
    if (Module.showError) Module.showError(text); else console.error(text);
});

EM_JS(void, pagePlaceCanvas, (double left, double top, double width, double height, int sharp), {
    var style = Module.canvas.style;
    style.left = left + 'px';
    style.top = top + 'px';
    style.width = width + 'px';
    style.height = height + 'px';
    style.imageRendering = sharp ? 'pixelated' : 'auto';
});

EM_JS(int, pageRequestFullScreen, (int on), {
    var d = document;
    if (on && !d.fullscreenElement && d.documentElement.requestFullscreen) {
        d.documentElement.requestFullscreen().catch(function() {});
        return 1;
    }
    if (!on && d.fullscreenElement && d.exitFullscreen) {
        d.exitFullscreen().catch(function() {});
        return 1;
    }
    return 0;
});

EM_JS(int, pageIsFullScreen, (), { return document.fullscreenElement ? 1 : 0; });

EM_JS(double, pageWindowWidth, (), { return window.innerWidth; });
EM_JS(double, pageWindowHeight, (), { return window.innerHeight; });
// clang-format on

} // namespace

namespace platform::page {

long frameLimit() {
    return long(pageFrameLimit());
}

void framesShown(long frames, bool finished) {
    pageFramesShown(double(frames), finished ? 1 : 0);
}

void showError(const char* message) {
    pageShowError(message);
}

void placeCanvas(float left, float top, float width, float height, bool sharp) {
    pagePlaceCanvas(left, top, width, height, sharp ? 1 : 0);
}

bool requestFullScreen(bool on) {
    return pageRequestFullScreen(on ? 1 : 0) != 0;
}

bool isFullScreen() {
    return pageIsFullScreen() != 0;
}

float windowWidth() {
    return float(pageWindowWidth());
}

float windowHeight() {
    return float(pageWindowHeight());
}

} // namespace platform::page
