// The window backend on SDL's dummy video driver: input pushed as SDL events reaches the
// view as touches, frames reach the window, the desktop's ways to quit end the run, and a
// machine without a display gets a clear refusal.
#include "PixelConversion.h"
#include "RunnerDoubles.h"

#include "platform/FileDrop.h"
#include "platform/KeyResponder.h"
#include "platform/WindowControl.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using runner_doubles::journal;
using runner_doubles::PaintingView;
using runner_doubles::TickingApp;

// Sets or clears an environment variable for the length of a scope.
class EnvironmentVariable {
  public:
    // The old value is saved before it is changed so the destructor can put it back. A null value
    // unsets the variable.
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Scopes nest and the inner one is undone first, so the fixture's dummy driver comes back
    // before the fixture restores the original.
    ~EnvironmentVariable() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// The one window the backend opened.
SDL_Window* theWindow() {
    // Scans window ids upward from 1 and returns the first window that exists, or nullptr when
    // none is open.
    for (Uint32 id = 1; id < 100000; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

// Tests that leave maxFrames at 0 end their run by pushing a quit event from a tick.
UIApplicationRunOptions windowed(long maxFrames = 0) {
    UIApplicationRunOptions o;
    o.backend = UIApplicationRunOptions::Backend::Window;
    o.maxFrames = maxFrames;
    return o;
}

// argv[0], "water-test", later shows as the window title and as the prefix of the no-display
// message. It is a char array because argv needs writable strings. The backend argument overrides
// the one in options.
int run(const UIApplicationRunOptions& options,
        UIApplicationRunOptions::Backend backend = UIApplicationRunOptions::Backend::Window) {
    char name[] = "water-test";
    char* argv[] = {name, nullptr};
    UIApplicationRunOptions o = options;
    o.backend = backend;
    return UIApplicationMain(1, argv, UIApplicationClassOf<TickingApp>(), o);
}

// The event is sent to the backend's window, and its state follows its type. A which of
// SDL_TOUCH_MOUSEID marks it as SDL's mouse copy of a touch.
void pushButton(Uint32 type, Uint8 button, int x, int y, Uint8 clicks = 1, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(theWindow());
    e.button.which = which;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void click(Uint8 button, int x, int y, Uint8 clicks = 1) {
    pushButton(SDL_MOUSEBUTTONDOWN, button, x, y, clicks);
    pushButton(SDL_MOUSEBUTTONUP, button, x, y, clicks);
}

void pushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(theWindow());
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

// Finger positions are fractions of the window, not pixels. Touch 7 and finger 1 are the same for
// every finger pushed.
void pushFinger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = 1;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

void pushKey(SDL_Keycode key, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(theWindow());
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

void pushDrop(const char* path) {
    SDL_Event e{};
    e.type = SDL_DROPFILE;
    e.drop.file = SDL_strdup(path); // the backend frees it, as it frees SDL's own
    e.drop.windowID = SDL_GetWindowID(theWindow());
    SDL_PushEvent(&e);
}

void pushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

class SdlWindowTest : public testing::Test {
  protected:
    void SetUp() override { runner_doubles::resetDoubles(); }
    // Every test in the fixture runs on SDL's dummy video driver, restored when the fixture goes.
    EnvironmentVariable driver{"SDL_VIDEODRIVER", "dummy"};
};

TEST_F(SdlWindowTest, ButtonsClicksAndFingersReachTheViewInScreenPoints) {
    std::vector<PaintingView::Touch> touches;
    TickingApp::onTick = [&](TickingApp& app) {
        const size_t tick = app.tickDates.size();
        if (tick == 1) {
            // A window wider than the screen's aspect: bars of 160 at each side.
            SDL_SetWindowSize(theWindow(), 640, 480);
            // With a 320 x 480 screen in 640 x 480, scale is min(640/320, 480/480) = 1 and the
            // picture starts at x 160. So x 100 is on the left bar.
            click(SDL_BUTTON_LEFT, 100, 240); // on the bar: no touch
            // (240,120) becomes (80,120). (700,140) becomes x 540, held at 320. (320,240) becomes
            // (160,240). Right and middle buttons give two and three fingers, and SDL's click
            // count gives the taps.
            pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 240, 120);
            pushMotion(260, 140);
            pushMotion(700, 140); // dragged off the picture: held at its edge
            pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 700, 140);
            click(SDL_BUTTON_RIGHT, 320, 240);
            click(SDL_BUTTON_MIDDLE, 320, 240);
            click(SDL_BUTTON_LEFT, 320, 240, 2);
            // SDL's mouse copy of a touch: the finger events below stand for it.
            pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 320, 240, 1, SDL_TOUCH_MOUSEID);
            // (0.5,0.25) of 640 x 480 is window (320,120), screen (160,120). The touch-mouse press
            // above adds nothing.
            pushFinger(SDL_FINGERDOWN, 0.5f, 0.25f);
            pushFinger(SDL_FINGERUP, 0.5f, 0.25f);
        } else if (tick == 2) {
            SDL_SetModState(KMOD_LSHIFT); // a touchpad's two-finger click
            // The shift state set just above makes this left click two fingers.
            click(SDL_BUTTON_LEFT, 320, 240);
        } else if (tick == 3) {
            // Cleared so the shift does not carry into later tests. The touches are copied here
            // because termination releases the view.
            SDL_SetModState(KMOD_NONE);
            touches = app.view->touches;
            pushQuit();
        }
    };
    EXPECT_EQ(run(windowed()), 0);
    struct Expected {
        char phase;
        float x, y, taps, fingers;
    };
    const Expected expected[] = {
        {'D', 80, 120, 1, 1},  {'M', 100, 140, 1, 1}, {'M', 320, 140, 1, 1}, {'U', 320, 140, 1, 0},
        {'D', 160, 240, 1, 2}, {'U', 160, 240, 1, 0}, {'D', 160, 240, 1, 3}, {'U', 160, 240, 1, 0},
        {'D', 160, 240, 2, 1}, {'U', 160, 240, 1, 0}, {'D', 160, 120, 1, 1}, {'U', 160, 120, 1, 0},
        {'D', 160, 240, 1, 2}, {'U', 160, 240, 1, 0},
    };
    ASSERT_EQ(touches.size(), std::size(expected));
    for (size_t i = 0; i < touches.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(touches[i].phase, expected[i].phase);
        EXPECT_EQ(touches[i].event.location.x, expected[i].x);
        EXPECT_EQ(touches[i].event.location.y, expected[i].y);
        // In these events deltaX carries the tap count and deltaY the finger count.
        EXPECT_EQ(GSEventGetDeltaX(&touches[i].event), expected[i].taps);
        EXPECT_EQ(GSEventGetDeltaY(&touches[i].event), expected[i].fingers);
    }
}

TEST_F(SdlWindowTest, FramesAreShownLetterboxedInTheWindow) {
    std::vector<uint32_t> centre, bar;
    std::vector<uint32_t> painted;
    TickingApp::onTick = [&](TickingApp& app) {
        if (app.tickDates.size() == 1) SDL_SetWindowSize(theWindow(), 640, 480);
    };
    UIApplicationRunOptions o = windowed(3);
    o.onFrame = [&](long, const CoreSurfaceBuffer& pixels) {
        // Screen (160,240) is the picture's centre. With scale 1 and origin 160 it lands at window
        // (320,240), which is read back below.
        painted.push_back(platform::xrgb8888From565(pixels.pixel(160, 240)));
        SDL_Renderer* renderer = SDL_GetRenderer(theWindow());
        // 0xDEAD seeds both reads, so a read that fails cannot pass as black.
        uint32_t inside = 0xDEAD, outside = 0xDEAD;
        SDL_Rect at{320, 240, 1, 1};
        SDL_RenderReadPixels(renderer, &at, SDL_PIXELFORMAT_RGB888, &inside, 4);
        at.x = 10;
        SDL_RenderReadPixels(renderer, &at, SDL_PIXELFORMAT_RGB888, &outside, 4);
        // Masking drops the top byte, which RGB888 leaves unused.
        centre.push_back(inside & 0xFFFFFF);
        bar.push_back(outside & 0xFFFFFF);
    };
    EXPECT_EQ(run(o), 0);
    ASSERT_EQ(centre.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(centre[i], painted[i]) << i;
        // PaintingView paints its draw count, so zero would mean nothing was drawn.
        EXPECT_NE(painted[i], 0u);
        // Window x 10 lies in the left bar, which stays black.
        EXPECT_EQ(bar[i], 0u) << i;
    }
}

TEST_F(SdlWindowTest, FirstWindowFitsTheDesktopWithTheScreensAspect) {
    int width = 0, height = 0;
    std::string title;
    SDL_Rect usable{};
    TickingApp::onTick = [&](TickingApp&) {
        SDL_GetWindowSize(theWindow(), &width, &height);
        title = SDL_GetWindowTitle(theWindow());
        SDL_GetDisplayUsableBounds(0, &usable);
    };
    run(windowed(1));
    // The title comes from argv[0].
    EXPECT_EQ(title, "water-test");
    EXPECT_LE(width, usable.w);
    EXPECT_LE(height, usable.h);
    EXPECT_GE(height, 480); // no smaller than the screen on any usual desktop
    // The screen is 320 x 480, so width over height must be near 2/3.
    EXPECT_NEAR(double(width) / double(height), 320.0 / 480.0, 0.005);
}

TEST_F(SdlWindowTest, DesktopWaysToQuitEndTheRunWithTermination) {
    const struct {
        const char* what;
        std::function<void()> push;
    } cases[] = {
        {"Esc", [] { pushKey(SDLK_ESCAPE, KMOD_NONE); }},
        {"Ctrl+Q", [] { pushKey(SDLK_q, KMOD_LCTRL); }},
        {"window closed",
         [] {
             SDL_Event e{};
             e.type = SDL_WINDOWEVENT;
             e.window.windowID = SDL_GetWindowID(theWindow());
             e.window.event = SDL_WINDOWEVENT_CLOSE;
             SDL_PushEvent(&e);
         }},
        {"quit event", [] { pushQuit(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset for each case, since the journal and the destroyed count carry over between runs.
        runner_doubles::resetDoubles();
        size_t ticks = 0;
        TickingApp::onTick = [&](TickingApp& app) {
            ticks = app.tickDates.size();
            // Plain Q at tick 2 must not end the run, so a count of 4 below shows that only the
            // real way out did.
            if (ticks == 2) pushKey(SDLK_q, KMOD_NONE); // plain Q is no way out
            if (ticks == 4) c.push();
            if (ticks == 50) pushQuit(); // a safety net, so a failure cannot hang
        };
        EXPECT_EQ(run(windowed()), 0);
        // ticks stays at 4: the run ended in the tick where the way out was pushed.
        EXPECT_EQ(ticks, 4u);
        // Termination runs exactly once, and the app object is destroyed once, on every way out.
        EXPECT_EQ(std::count(journal().begin(), journal().end(), "terminate"), 1);
        EXPECT_EQ(TickingApp::destroyed, 1);
    }
}

TEST_F(SdlWindowTest, WithoutADisplayNothingLaunchesAndOneLineSaysHowToCapture) {
    // With no forced driver and neither X nor Wayland named, SDL has no display to open in these
    // runs.
    EnvironmentVariable noDriver("SDL_VIDEODRIVER", nullptr);
    EnvironmentVariable noX("DISPLAY", nullptr);
    EnvironmentVariable noWayland("WAYLAND_DISPLAY", nullptr);
    for (auto backend :
         {UIApplicationRunOptions::Backend::Automatic, UIApplicationRunOptions::Backend::Window}) {
        runner_doubles::resetDoubles();
        testing::internal::CaptureStderr();
        // Both the automatic and the window backend fail with status 1.
        EXPECT_EQ(run(windowed(1), backend), 1);
        const std::string err = testing::internal::GetCapturedStderr();
        // rfind from position 0 checks that the message starts with this prefix. The SDL reason
        // after it is not checked.
        EXPECT_EQ(err.rfind("water-test: no display available (SDL: ", 0), 0u) << err;
        EXPECT_NE(err.find("; run water-capture to render frames headless\n"), std::string::npos)
            << err;
        // The whole refusal is one line.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        // An empty journal means the application never launched.
        EXPECT_TRUE(journal().empty());
    }
}

// Records the keys it receives.
class KeyedApp : public TickingApp, public platform::KeyResponder {
  public:
    // Static, so the keys outlive the app object that UIApplicationMain destroys.
    static inline std::vector<platform::KeyEvent> keys;
    void keyDown(const platform::KeyEvent& key) override { keys.push_back(key); }
};

TEST_F(SdlWindowTest, KeysReachTheApplicationAndTheWindowGoesFullScreenAndBack) {
    KeyedApp::keys.clear();
    std::vector<bool> fullScreen;
    std::string title;
    TickingApp::onTick = [&](TickingApp& app) {
        const size_t tick = app.tickDates.size();
        if (tick == 1) {
            pushKey(SDLK_r, KMOD_NONE);
            pushKey(SDLK_SLASH, KMOD_LSHIFT);
            pushKey(SDLK_F11, KMOD_NONE);
            pushKey(SDLK_LSHIFT, KMOD_LSHIFT); // no key of its own
        } else if (tick == 2) {
            // toggleFullScreen returns the new state: on, then off.
            fullScreen.push_back(platform::toggleFullScreen());
            // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit. Comparing the
            // masked flags with it picks out desktop full screen in particular.
            fullScreen.push_back((SDL_GetWindowFlags(theWindow()) &
                                  SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP);
            fullScreen.push_back(platform::toggleFullScreen());
            fullScreen.push_back((SDL_GetWindowFlags(theWindow()) & SDL_WINDOW_FULLSCREEN) != 0);
            platform::setWindowTitle("water-test - 30 frames/s");
            title = SDL_GetWindowTitle(theWindow());
            pushQuit();
        }
    };
    char name[] = "water-test";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(UIApplicationMain(1, argv, UIApplicationClassOf<KeyedApp>(), windowed()), 0);
    // Shift pressed alone gives no key, so three of the four pushes arrive.
    ASSERT_EQ(KeyedApp::keys.size(), 3u);
    EXPECT_EQ(KeyedApp::keys[0].character, U'r');
    EXPECT_EQ(KeyedApp::keys[1].character, U'?');
    EXPECT_EQ(KeyedApp::keys[2].key, platform::Key::F11);
    EXPECT_EQ(fullScreen, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(title, "water-test - 30 frames/s");
}

// Records the files dropped on it, and the keys, in the order they came.
class DropApp : public TickingApp,
                public platform::KeyResponder,
                public platform::FileDropResponder {
  public:
    // Static, so the record outlives the app object.
    static inline std::vector<std::string> received;
    void keyDown(const platform::KeyEvent& key) override {
        // Only the low byte of the character is kept, which is enough for the letter keys used
        // here.
        received.push_back("key " + std::string(1, char(key.character)));
    }
    void fileDropped(const std::string& path) override { received.push_back("drop " + path); }
};

TEST_F(SdlWindowTest, DroppedFilesReachTheApplicationInOrderWithTheKeys) {
    DropApp::received.clear();
    TickingApp::onTick = [&](TickingApp& app) {
        if (app.tickDates.size() == 1) {
            pushDrop("/tmp/first picture.png");
            pushKey(SDLK_c, KMOD_NONE);
            pushDrop("/tmp/second.jpg");
        } else if (app.tickDates.size() == 2) {
            pushQuit();
        }
    };
    char name[] = "water-test";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(UIApplicationMain(1, argv, UIApplicationClassOf<DropApp>(), windowed()), 0);
    // The drops arrive before and after the key, in the order they were pushed.
    EXPECT_EQ(DropApp::received, (std::vector<std::string>{"drop /tmp/first picture.png", "key c",
                                                           "drop /tmp/second.jpg"}));
}

} // namespace
