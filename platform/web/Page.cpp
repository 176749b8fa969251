// The host's side is Module.* options and callbacks set by web/water-surface.mjs; a host
// without them (the program run some other way) simply gets no reports. The canvas sits in an
// element of its own (its parent), which the host sizes.
#include "Page.h"

#include <emscripten/emscripten.h>

namespace {

// clang-format off
EM_JS(double, pageFrameLimit, (), {
    var text = Module.frames;
    if (text === undefined || text === null) return 0;
    text = String(text);
    if (text === "" || /[^0-9]/.test(text)) return -1;
    var n = Number(text);
    return n >= 1 && n <= 10000000 ? n : -1;
});

// Does nothing when the host has set no onFramesShown; finished reaches it as a boolean.
EM_JS(void, pageFramesShown, (double frames, int finished), {
    if (Module.onFramesShown) Module.onFramesShown(frames, finished != 0);
});

// Only the exact string 'contain' letterboxes; any other value, or none, covers the element.
EM_JS(int, pageCoversElement, (), { return Module.fit === 'contain' ? 0 : 1; });

// `| 0` truncates to a whole number, so [640.7, 360] gives 640. An absent option gives 0, which
// canvasSize reads as no size.
EM_JS(int, pageCanvasWidth, (), { return Module.canvasSize ? Module.canvasSize[0] | 0 : 0; });
EM_JS(int, pageCanvasHeight, (), { return Module.canvasSize ? Module.canvasSize[1] | 0 : 0; });

// With no context yet, nothing is set, so calling this before the view has made a context is
// harmless.
EM_JS(void, pageSetViewport, (int x, int y, int width, int height), {
    var context = Module.canvas.GLctxObject;
    if (context) context.GLctx.viewport(x, y, width, height);
});

// A canvas with no context counts as not lost.
EM_JS(int, pageGLContextLost, (), {
    var context = Module.canvas.GLctxObject;
    return context && context.GLctx.isContextLost() ? 1 : 0;
});

// The colour is read before the new context is made and written back after the context-created
// callbacks run, so their setup does not replace it. The context is left not current, so the GL
// wrappers ignore calls until the view makes it current again.
EM_JS(void, pageRecreateGLContext, (), {
    // Names handed out in the lost context mean nothing in the new one.
    [GL.textures, GL.buffers, GL.programs, GL.shaders, GL.framebuffers, GL.renderbuffers]
        .forEach(function(names) { if (names) names.length = 0; });
    // Not GL.deleteContext: it would also remove every listener on the canvas.
    GL.contexts[EGL.context] = null;
    // The fixed-function emulation's current colour is state the program set (glColor4f).
    var colour = typeof GLImmediate === 'object' ? GLImmediate.clientColor : null;
    EGL.context = GL.createContext(Module.canvas, EGL.contextAttributes);
    GL.makeContextCurrent(EGL.context);
    Browser.moduleContextCreatedCallbacks.forEach(function(callback) { callback(); });
    if (colour) GLImmediate.clientColor = colour;
    GL.makeContextCurrent(null);
});

EM_JS(void, pageShowTitle, (const char* title), {
    if (Module.onTitle) Module.onTitle(UTF8ToString(title));
});

// Falls back to the browser console when the host has no showError.
EM_JS(void, pageShowError, (const char* message), {
    var text = UTF8ToString(message);
    if (Module.showError) Module.showError(text); else console.error(text);
});

// Values are CSS pixels; 'pixelated' keeps hard pixel edges when scaled, 'auto' lets the browser
// smooth them.
EM_JS(void, pagePlaceCanvas, (double left, double top, double width, double height, int sharp), {
    var style = Module.canvas.style;
    style.left = left + 'px';
    style.top = top + 'px';
    style.width = width + 'px';
    style.height = height + 'px';
    style.imageRendering = sharp ? 'pixelated' : 'auto';
});

// Returns 1 when a request was made, not when it succeeded. Entering needs no element full screen
// yet and a parent that can request it; leaving needs some element full screen. A refusal is
// caught and dropped.
EM_JS(int, pageRequestFullScreen, (int on), {
    var d = document;
    var element = Module.canvas.parentElement;
    if (on && !d.fullscreenElement && element && element.requestFullscreen) {
        element.requestFullscreen().catch(function() {});
        return 1;
    }
    if (!on && d.fullscreenElement && d.exitFullscreen) {
        d.exitFullscreen().catch(function() {});
        return 1;
    }
    return 0;
});

// Any element in full screen counts, not only the canvas's parent.
EM_JS(int, pageIsFullScreen, (), { return document.fullscreenElement ? 1 : 0; });

// Without a parent element the size is 0.
EM_JS(double, pageWindowWidth, (), {
    var element = Module.canvas.parentElement;
    return element ? element.clientWidth : 0;
});
EM_JS(double, pageWindowHeight, (), {
    var element = Module.canvas.parentElement;
    return element ? element.clientHeight : 0;
});
// Relative to the browser window's viewport, so it changes as the page scrolls.
EM_JS(double, pageElementLeft, (), {
    var element = Module.canvas.parentElement;
    return element ? element.getBoundingClientRect().left : 0;
});
EM_JS(double, pageElementTop, (), {
    var element = Module.canvas.parentElement;
    return element ? element.getBoundingClientRect().top : 0;
});
// clang-format on

} // namespace

namespace platform::page {

// The script's limit is at most 10,000,000, or 0 or -1, so it converts to long exactly.
long frameLimit() {
    return long(pageFrameLimit());
}

bool coversElement() {
    return pageCoversElement() != 0;
}

// Both outputs are written even when the answer is false.
bool canvasSize(int& width, int& height) {
    width = pageCanvasWidth();
    height = pageCanvasHeight();
    return width > 0 && height > 0;
}

void setViewport(int x, int y, int width, int height) {
    pageSetViewport(x, y, width, height);
}

bool glContextLost() {
    return pageGLContextLost() != 0;
}

void recreateGLContext() {
    pageRecreateGLContext();
}

void showTitle(const char* title) {
    pageShowTitle(title);
}

CGPoint elementOrigin() {
    return CGPoint{float(pageElementLeft()), float(pageElementTop())};
}

// Sent as a double because script numbers are doubles; counts below 2^53 stay exact.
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
