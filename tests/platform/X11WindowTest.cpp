// The window backend on a real X server (Xvfb under ctest): without any choice of driver the
// runner opens an X11 window, and what the X server shows there is the view's picture.
#include "PixelConversion.h"
#include "RunnerDoubles.h"

#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros (None, Bool, Status) would break its headers.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <string>

namespace {

using runner_doubles::TickingApp;

SDL_Window* theWindow() {
    for (Uint32 id = 1; id < 100000; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

TEST(X11Window, AutomaticBackendShowsTheFramesOnTheXServer) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    unsetenv("SDL_VIDEODRIVER");
    runner_doubles::resetDoubles();
    Display* x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr);

    std::string driver;
    std::vector<unsigned long> onScreen, painted;
    UIApplicationRunOptions o; // Automatic
    o.maxFrames = 5;
    o.onFrame = [&](long, const CoreSurfaceBuffer& pixels) {
        driver = SDL_GetCurrentVideoDriver();
        SDL_Window* window = theWindow();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        XImage* image = XGetImage(x, info.info.x11.window, w / 2, h / 2, 1, 1, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        onScreen.push_back(XGetPixel(image, 0, 0) & 0xFFFFFF);
        XDestroyImage(image);
        painted.push_back(platform::xrgb8888From565(pixels.pixel(160, 240)));
    };
    char name[] = "water-test";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(UIApplicationMain(1, argv, UIApplicationClassOf<TickingApp>(), o), 0);
    XCloseDisplay(x);
    EXPECT_EQ(driver, "x11");
    ASSERT_EQ(onScreen.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NE(painted[i], 0u);
        EXPECT_EQ(onScreen[i], painted[i]) << "frame " << i;
    }
}

} // namespace
