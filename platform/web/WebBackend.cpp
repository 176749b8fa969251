// The browser as the machine the run loop runs on.
//
// Implements: the browser's clock, or a virtual one for a reproducible run; a wait that never
// blocks and hands over the input since the last browser frame; the page's canvas as the
// screen, fitted to the window with its aspect kept (GL draws on it, so present has nothing to
// do); mouse buttons (clicks counted by PointerInput) and touch-screen fingers, handed to
// PointerInput; the mouse wheel over the canvas as the zoom gesture; key presses on the canvas
// while it has the focus, by the browser's key names (DomKeys.cpp); the page script's
// commands, queued with the rest of the input; full screen (as the browser grants it) and the
// title, which the page shows where it likes.
// Lacks: an end (a page keeps its last frame: wait never reports one); a wait that sleeps
// (the browser calls the loop once per frame); keys released and held.
#include "WebBackend.h"

#include "DomKeys.h"
#include "Page.h"
#include "WindowGeometry.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <utility>

namespace platform {

namespace {

constexpr const char* kCanvas = "#canvas";

WebBackend& backendOf(void* userData) {
    return *static_cast<WebBackend*>(userData);
}

bool buttonOf(unsigned short domButton, MouseButton& button) {
    switch (domButton) {
    case 0:
        button = MouseButton::Left;
        return true;
    case 1:
        button = MouseButton::Middle;
        return true;
    case 2:
        button = MouseButton::Right;
        return true;
    default:
        return false;
    }
}

// Points in the element the water sits in: the coordinates its picture is placed in.
CGPoint elementPoint(double clientX, double clientY) {
    const CGPoint origin = page::elementOrigin();
    return CGPoint{float(clientX) - origin.x, float(clientY) - origin.y};
}

CGPoint clientPoint(const EmscriptenMouseEvent& e) {
    return elementPoint(e.clientX, e.clientY);
}

EM_BOOL onMouseDown(int, const EmscriptenMouseEvent* e, void* userData) {
    MouseButton button;
    if (!buttonOf(e->button, button)) return EM_FALSE;
    MouseModifiers modifiers;
    modifiers.shift = e->shiftKey != 0;
    modifiers.ctrl = e->ctrlKey != 0;
    modifiers.alt = e->altKey != 0;
    backendOf(userData).mousePress(button, modifiers, clientPoint(*e), e->timestamp / 1000);
    // No text selection, focus change or middle-button scrolling: the drag is the demo's.
    return EM_TRUE;
}

EM_BOOL onMouseUp(int, const EmscriptenMouseEvent* e, void* userData) {
    MouseButton button;
    if (buttonOf(e->button, button)) backendOf(userData).mouseRelease(button, clientPoint(*e));
    return EM_FALSE;
}

EM_BOOL onMouseMove(int, const EmscriptenMouseEvent* e, void* userData) {
    backendOf(userData).mouseMove(clientPoint(*e));
    return EM_FALSE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* userData) {
    backendOf(userData).mouseLost();
    return EM_FALSE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* userData) {
    WebBackend& backend = backendOf(userData);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const CGPoint point = elementPoint(t.clientX, t.clientY);
        switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            backend.fingerDown(t.identifier, point, e->timestamp / 1000);
            break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            backend.fingerMove(t.identifier, point);
            break;
        default: // end, cancel
            backend.fingerUp(t.identifier);
            break;
        }
    }
    // The page must neither scroll nor zoom, nor make mouse events of these touches.
    return EM_TRUE;
}

// Screen points of zoom gesture per CSS pixel the wheel scrolls: a notch (about 100 pixels)
// moves the camera a little, a touchpad's swipe smoothly.
constexpr double kWheelPointsPerPixel = 0.5;

EM_BOOL onWheel(int, const EmscriptenWheelEvent* e, void* userData) {
    // Ctrl with the wheel is the browser's page zoom (and a touchpad's pinch): left to it.
    if (e->mouse.ctrlKey) return EM_FALSE;
    double pixels = e->deltaY;
    if (e->deltaMode == DOM_DELTA_LINE) pixels *= 16;
    if (e->deltaMode == DOM_DELTA_PAGE) pixels *= page::windowHeight();
    backendOf(userData).wheel(float(pixels * kWheelPointsPerPixel));
    // The page must not scroll instead.
    return EM_TRUE;
}

// True: the browser may give the context back (it does so only if the loss was prevented).
EM_BOOL onContextLost(int, const void*, void* userData) {
    backendOf(userData).contextLost();
    return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void* userData) {
    backendOf(userData).contextRestored();
    return EM_TRUE;
}

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* e, void* userData) {
    DomKey dom;
    dom.key = e->key;
    dom.shift = e->shiftKey != 0;
    dom.ctrl = e->ctrlKey != 0;
    dom.alt = e->altKey != 0;
    dom.repeat = e->repeat != 0;
    KeyEvent key;
    if (keyEventFromDom(dom, key)) backendOf(userData).keyPress(key);
    // The browser keeps its own keys (reload, its full screen, developer tools).
    return EM_FALSE;
}

} // namespace

WebBackend::WebBackend(int screenWidth, int screenHeight, int canvasWidth, int canvasHeight,
                       bool virtualClock, bool cover)
    : screenWidth_(screenWidth), screenHeight_(screenHeight), canvasWidth_(canvasWidth),
      canvasHeight_(canvasHeight), virtualClock_(virtualClock), cover_(cover),
      pointer_(screenWidth, screenHeight) {}

WebBackend::~WebBackend() {
    emscripten_html5_remove_all_event_listeners();
}

bool WebBackend::open(std::string& error) {
    if (emscripten_set_canvas_element_size(kCanvas, canvasWidth_, canvasHeight_) !=
        EMSCRIPTEN_RESULT_SUCCESS) {
        error = "The page gave the water no canvas.";
        return false;
    }
    fitCanvas();
    // The page's script refits the canvas when the element's size changes (water_fit).
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, onMouseDown);
    // Releases and moves count anywhere: a drag may leave the canvas.
    emscripten_set_mouseup_callback(window, this, EM_FALSE, onMouseUp);
    emscripten_set_mousemove_callback(window, this, EM_FALSE, onMouseMove);
    emscripten_set_blur_callback(window, this, EM_FALSE, onBlur);
    // Keys only while this canvas has the focus: a text field on the page keeps its own.
    emscripten_set_keydown_callback(kCanvas, this, EM_FALSE, onKeyDown);
    emscripten_set_wheel_callback(kCanvas, this, EM_FALSE, onWheel);
    emscripten_set_touchstart_callback(kCanvas, this, EM_FALSE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_FALSE, onTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_FALSE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_FALSE, onTouch);
    emscripten_set_webglcontextlost_callback(kCanvas, this, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_FALSE, onContextRestored);
    return true;
}

void WebBackend::contextLost() {
    contextLost_ = true;
}

void WebBackend::contextRestored() {
    // The lost context's objects are gone with it: a new context, set up as the first was,
    // under the handle the view already holds. The next frames upload the textures again from
    // the images the program read, and the surface goes on from its state.
    page::recreateGLContext();
    contextLost_ = false;
    viewportStale_ = true;
}

double WebBackend::now() {
    return virtualClock_ ? clock_ : emscripten_get_now() / 1000;
}

bool WebBackend::wait(double deadline, std::vector<InputEvent>& input) {
    input.insert(input.end(), pending_.begin(), pending_.end());
    pending_.clear();
    // A virtual clock jumps to the due time, as the headless backend's does.
    if (virtualClock_ && std::isfinite(deadline) && deadline > clock_) clock_ = deadline;
    return true;
}

void WebBackend::present(const CoreSurfaceBuffer* /*pixels*/) {}

bool WebBackend::setFullScreen(bool on) {
    page::requestFullScreen(on);
    return page::isFullScreen();
}

bool WebBackend::fullScreen() const {
    return page::isFullScreen();
}

void WebBackend::setTitle(const std::string& title) {
    page::showTitle(title.c_str());
}

void WebBackend::fitCanvas() {
    pointer_.fitWindow(page::windowWidth(), page::windowHeight(), cover_);
    // The canvas shows the screen's rows from screenRowsAbove() on, all its width.
    const CGRect picture = pointer_.picture();
    const float scale = picture.size.height / float(screenHeight_);
    const float top = picture.origin.y + float(screenRowsAbove()) * scale;
    const float height = float(canvasHeight_) * scale;
    const int w = int(std::lround(picture.size.width));
    const int h = int(std::lround(height));
    page::placeCanvas(picture.origin.x, top, picture.size.width, height,
                      isWholeMultiple(w, h, canvasWidth_, canvasHeight_));
}

void WebBackend::resize(int screenWidth, int screenHeight, int canvasWidth, int canvasHeight) {
    asked_ = Sizes{screenWidth, screenHeight, canvasWidth, canvasHeight};
    resizeAsked_ = true;
}

void WebBackend::applySizes(const Sizes& sizes) {
    screenWidth_ = sizes.screenWidth;
    screenHeight_ = sizes.screenHeight;
    canvasWidth_ = sizes.canvasWidth;
    canvasHeight_ = sizes.canvasHeight;
    // The touches in progress go on in the new screen's points.
    pointer_.resizeScreen(screenWidth_, screenHeight_);
    emscripten_set_canvas_element_size(kCanvas, canvasWidth_, canvasHeight_);
    fitCanvas();
    viewportStale_ = true;
}

bool WebBackend::prepareFrame() {
    // The context is lost before the browser's event says so: a frame in between would be
    // drawn into nothing and counted.
    if (!contextLost_ && page::glContextLost()) contextLost_ = true;
    if (contextLost_) return false;
    if (resizeAsked_) {
        resizeAsked_ = false;
        applySizes(asked_);
    }
    if (viewportStale_) {
        // GL's rows run up from the canvas's bottom: the screen's bottom row lies as far below
        // it as its top row lies above the canvas's top.
        page::setViewport(0, -screenRowsBelow(), screenWidth_, screenHeight_);
        viewportStale_ = false;
    }
    return true;
}

void WebBackend::command(ScriptCommand command) {
    if (command.kind == ScriptCommand::Kind::Drop)
        command.point = windowToScreen(command.point, pointer_.picture(), float(screenWidth_),
                                       float(screenHeight_));
    pending_.emplace_back(command);
}

void WebBackend::picture(PagePicture picture) {
    pending_.emplace_back(std::move(picture));
}

void WebBackend::keyPress(const KeyEvent& key) {
    pending_.emplace_back(key);
}

void WebBackend::wheel(float amount) {
    pointer_.wheel(amount, pending_);
}

void WebBackend::mousePress(MouseButton button, MouseModifiers modifiers, CGPoint windowPoint,
                            double time) {
    pointer_.mousePress(button, modifiers, windowPoint, time, /*clicks=*/0, pending_);
}

void WebBackend::mouseRelease(MouseButton button, CGPoint windowPoint) {
    pointer_.mouseRelease(button, windowPoint, pending_);
}

void WebBackend::mouseMove(CGPoint windowPoint) {
    pointer_.mouseMove(windowPoint, pending_);
}

void WebBackend::mouseLost() {
    pointer_.mouseLost(pending_);
}

void WebBackend::fingerDown(long finger, CGPoint windowPoint, double time) {
    pointer_.fingerDown(0, finger, windowPoint, time, pending_);
}

void WebBackend::fingerMove(long finger, CGPoint windowPoint) {
    pointer_.fingerMove(0, finger, windowPoint, pending_);
}

void WebBackend::fingerUp(long finger) {
    pointer_.fingerUp(0, finger, pending_);
}

} // namespace platform
