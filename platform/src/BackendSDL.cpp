// A desktop window through SDL2: the screen's pixels scaled to the window with their aspect
// kept, and the ways a desktop user ends a program (closing the window, Esc, Ctrl+Q).
//
// Implements: the monotonic clock; a wait that sleeps in SDL's event queue until the due time,
// input or a quit signal; presenting 5-6-5 frames letterboxed in a resizable window; mouse
// buttons (with SDL's click counts) and touch-screen fingers, handed to PointerInput; key
// presses (SdlKeys.cpp); files dropped on the window; full screen (the desktop's own mode) and the
// window's title. Lacks: keys released and held (only presses are input); mouse wheel; several
// windows or displays (the first display sizes the window); GL in the window itself (frames are
// copied into it by SDL's software renderer).
#include "Backend.h"

#include "MonotonicClock.h"
#include "PixelConversion.h"
#include "PointerInput.h"
#include "QuitSignal.h"
#include "SdlKeys.h"
#include "WindowGeometry.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// Drivers that open no window anyone could see.
bool showsNothing(const char* driver) {
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
           std::strcmp(driver, "evdev") == 0;
}

// Without either variable a Wayland client cannot find a compositor, and the attempt only
// adds libwayland's own complaint to our one line.
bool waylandReachable() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return (display != nullptr && display[0] != '\0') || (runtime != nullptr && runtime[0] != '\0');
}

// Without an explicit choice SDL falls back to its offscreen driver when there is no
// display; that is no display for us. An explicit SDL_VIDEODRIVER (tests use "dummy") wins.
void preferVisibleDrivers() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen != nullptr && chosen[0] != '\0') return;
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (driver == nullptr || showsNothing(driver)) continue;
        if (std::strcmp(driver, "wayland") == 0 && !waylandReachable()) continue;
        if (!list.empty()) list += ',';
        list += driver;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, list.empty() ? "none" : list.c_str());
}

MouseModifiers currentModifiers() {
    const SDL_Keymod mod = SDL_GetModState();
    MouseModifiers m;
    m.shift = (mod & KMOD_SHIFT) != 0;
    m.ctrl = (mod & KMOD_CTRL) != 0;
    m.alt = (mod & KMOD_ALT) != 0;
    return m;
}

bool buttonOf(Uint8 sdlButton, MouseButton& button) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        button = MouseButton::Left;
        return true;
    case SDL_BUTTON_MIDDLE:
        button = MouseButton::Middle;
        return true;
    case SDL_BUTTON_RIGHT:
        button = MouseButton::Right;
        return true;
    default:
        return false;
    }
}

class SdlBackend final : public Backend {
  public:
    SdlBackend(int screenWidth, int screenHeight)
        : screenWidth_(screenWidth), screenHeight_(screenHeight),
          pointer_(screenWidth, screenHeight) {}

    ~SdlBackend() override {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    bool open(const std::string& title, std::string& error) {
        preferVisibleDrivers();
        // Our own SIGINT/SIGTERM handlers are in place; SDL's would only duplicate them.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The software renderer draws into the window's own framebuffer; letting SDL put a
        // GL texture behind that framebuffer costs several times the CPU time per frame.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = std::string("SDL: ") + SDL_GetError();
            return false;
        }
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{};
        const float scale = initialWindowScale(usable.w, usable.h, screenWidth_, screenHeight_);
        const int width = std::max(1, int(std::lround(float(screenWidth_) * scale)));
        const int height = std::max(1, int(std::lround(float(screenHeight_) * scale)));
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
        if (window_ == nullptr) {
            error = std::string("SDL: ") + SDL_GetError();
            return false;
        }
        // Software rendering: the application's own GL context stays the only one in the
        // process, and the copy costs well under a millisecond per frame.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (renderer_ == nullptr) {
            error = std::string("SDL: ") + SDL_GetError();
            return false;
        }
        redraw();
        return true;
    }

    double now() override { return monotonicNow(); }

    bool wait(double deadline, std::vector<InputEvent>& input) override {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (!handle(event, input)) return false;
        for (;;) {
            if (quitSignalRaised()) return false;
            if (!input.empty()) return true;
            const double left = deadline - now();
            if (left <= 0) return true;
            // Rounded up: waking a little early would only spin until the due time. The
            // wait is cut to 100 ms so that a signal is noticed soon even with no timer.
            const int ms = left >= 0.1 ? 100 : std::max(1, int(std::ceil(left * 1000)));
            if (SDL_WaitEventTimeout(&event, ms)) {
                if (!handle(event, input)) return false;
                while (SDL_PollEvent(&event))
                    if (!handle(event, input)) return false;
            }
        }
    }

    void present(const CoreSurfaceBuffer* pixels) override {
        if (pixels == nullptr || pixels->baseAddress() == nullptr || pixels->width() <= 0 ||
            pixels->height() <= 0) {
            hasFrame_ = false;
        } else if (upload(*pixels)) {
            hasFrame_ = true;
        }
        redraw();
    }

    bool setFullScreen(bool on) override {
        // The desktop's own mode: no mode switch, and the picture keeps its aspect in it.
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        redraw();
        return fullScreen();
    }
    bool fullScreen() const override {
        return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    }
    void setTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }

  private:
    bool upload(const CoreSurfaceBuffer& pixels) {
        if (texture_ == nullptr || textureWidth_ != pixels.width() ||
            textureHeight_ != pixels.height()) {
            if (texture_ != nullptr) SDL_DestroyTexture(texture_);
            // The software renderer scales a texture in the window's own 8-8-8 format
            // directly; from 5-6-5 it would take SDL's general per-pixel path, about ten
            // times slower. Widening the pixels here first costs a tenth of a millisecond.
            texture_ =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                  pixels.width(), pixels.height());
            if (texture_ == nullptr) return false;
            textureWidth_ = pixels.width();
            textureHeight_ = pixels.height();
        }
        void* destination = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture_, nullptr, &destination, &pitch) != 0) return false;
        convert565ToXrgb8888(pixels.baseAddress(), pixels.pitch(), pixels.width(), pixels.height(),
                             static_cast<uint8_t*>(destination), pitch);
        SDL_UnlockTexture(texture_);
        return true;
    }

    void redraw() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        int outWidth = 0, outHeight = 0;
        if (hasFrame_ && SDL_GetRendererOutputSize(renderer_, &outWidth, &outHeight) == 0) {
            const CGRect r = letterbox(float(outWidth), float(outHeight), float(screenWidth_),
                                       float(screenHeight_));
            const SDL_Rect target{int(std::lround(r.origin.x)), int(std::lround(r.origin.y)),
                                  int(std::lround(r.size.width)), int(std::lround(r.size.height))};
            // Whole multiples keep every pixel sharp; other sizes blend to avoid uneven rows.
            SDL_SetTextureScaleMode(
                texture_, isWholeMultiple(target.w, target.h, textureWidth_, textureHeight_)
                              ? SDL_ScaleModeNearest
                              : SDL_ScaleModeLinear);
            SDL_RenderCopy(renderer_, texture_, nullptr, &target);
        }
        SDL_RenderPresent(renderer_);
    }

    // The pointer's mapping follows the window's size as it is when each event is handled.
    void fitPointer() {
        int width = 0, height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        pointer_.fitWindow(float(width), float(height));
    }

    // The finger's place in window points: SDL gives it as a fraction of the window.
    CGPoint fingerPoint(const SDL_TouchFingerEvent& f) const {
        int width = 0, height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        return CGPoint{f.x * float(width), f.y * float(height)};
    }

    // False when the application is to end.
    bool handle(const SDL_Event& event, std::vector<InputEvent>& input) {
        switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            return handleWindow(event.window, input);
        case SDL_KEYDOWN:
            return handleKeyDown(event.key, input);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            handleButton(event.button, input);
            return true;
        case SDL_MOUSEMOTION:
            // Touches arrive as finger events; SDL's mouse copies of them would double them.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            fitPointer();
            pointer_.mouseMove(CGPoint{float(event.motion.x), float(event.motion.y)}, input);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(event.type, event.tfinger, input);
            return true;
        case SDL_DROPFILE:
            // SDL hands over a copy of the path that is ours to free.
            if (event.drop.file != nullptr) {
                input.emplace_back(FileDropEvent{event.drop.file});
                SDL_free(event.drop.file);
            }
            return true;
        default:
            return true;
        }
    }

    // False when the window is closed.
    bool handleWindow(const SDL_WindowEvent& window, std::vector<InputEvent>& input) {
        switch (window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            return false;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            pointer_.mouseLost(input);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
            redraw();
            break;
        default:
            break;
        }
        return true;
    }

    // False for the keys that end the program: Esc and Ctrl+Q. Every other key goes to the
    // application.
    static bool handleKeyDown(const SDL_KeyboardEvent& key, std::vector<InputEvent>& input) {
        if (key.keysym.sym == SDLK_ESCAPE) return false;
        if (key.keysym.sym == SDLK_q && (key.keysym.mod & KMOD_CTRL) != 0) return false;
        KeyEvent event;
        if (keyEventFromSdl(key, event)) input.emplace_back(event);
        return true;
    }

    void handleButton(const SDL_MouseButtonEvent& e, std::vector<InputEvent>& input) {
        if (e.which == SDL_TOUCH_MOUSEID) return;
        MouseButton button;
        if (!buttonOf(e.button, button)) return;
        fitPointer();
        const CGPoint point{float(e.x), float(e.y)};
        if (e.type == SDL_MOUSEBUTTONDOWN)
            pointer_.mousePress(button, currentModifiers(), point, now(), e.clicks, input);
        else
            pointer_.mouseRelease(button, point, input);
    }

    void handleFinger(Uint32 type, const SDL_TouchFingerEvent& finger,
                      std::vector<InputEvent>& input) {
        fitPointer();
        const CGPoint point = fingerPoint(finger);
        switch (type) {
        case SDL_FINGERDOWN:
            pointer_.fingerDown(finger.touchId, finger.fingerId, point, now(), input);
            break;
        case SDL_FINGERMOTION:
            pointer_.fingerMove(finger.touchId, finger.fingerId, point, input);
            break;
        default:
            pointer_.fingerUp(finger.touchId, finger.fingerId, input);
            break;
        }
    }

    const int screenWidth_;
    const int screenHeight_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    bool hasFrame_ = false;
    PointerInput pointer_;
};

} // namespace

std::unique_ptr<Backend> makeWindowBackend(const std::string& title, int screenWidth,
                                           int screenHeight, std::string& error) {
    auto backend = std::make_unique<SdlBackend>(screenWidth, screenHeight);
    if (!backend->open(title, error)) return nullptr;
    return backend;
}

} // namespace platform
