// UIGLView's set-up on the recording double: the calls in order, the attribute lists, the
// stored handles and layer, and each injected failure with its exact diagnostic line.
#include "DoubleViewTest.h"
#include "EGLDouble.h"
#include "GLRecorder.h"
#include "PlatformCallsInLog.h"
#include "UIGLView.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>

#include <functional>
#include <limits>

namespace {

using gldouble::callsNamed;
using gldouble::egl;

// The double's calls, EGL and GL alike, by name.
std::vector<std::string> eglAndGlNames() {
    return gldouble::names();
}

// Recorded arguments are kept as doubles, so a handle is compared as its address widened to
// double; an absent handle shows up as 0 in the checks below.
double address(const void* p) {
    return static_cast<double>(reinterpret_cast<uintptr_t>(p));
}

class UIGLViewSetup : public DoubleViewTest {};

// The 320 by 480 frame flows into the pixel buffer surface's size, and the two trailing
// glGetIntegerv entries are the readback queries that follow a successful make-current.
TEST_F(UIGLViewSetup, CallsInOrderWithTheAttributeListsAndStoresTheHandles) {
    UIGLView* view = nullptr;
    const std::string out =
        capturedStdout([&] { view = makeView<UIGLView>(CGRectMake(0, 0, 320, 480)); });
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(out, "GL version 1.5\n");
    // eglGetProcAddress runs before the display call; when the double offers no platform display,
    // a later test shows eglGetDisplay taking its place.
    EXPECT_EQ(eglAndGlNames(), (std::vector<std::string>{
                                   "eglGetProcAddress", "eglGetPlatformDisplayEXT", "eglInitialize",
                                   "eglChooseConfig", "eglCreateContext", "eglCreatePbufferSurface",
                                   "eglMakeCurrent", "glGetIntegerv", "glGetIntegerv"}));

    const auto display = callsNamed("eglGetPlatformDisplayEXT").at(0);
    EXPECT_EQ(display.arg(0), EGL_PLATFORM_SURFACELESS_MESA);
    EXPECT_EQ(display.arg(1), 0); // the default display

    const auto choose = callsNamed("eglChooseConfig").at(0);
    // Attribute lists are recorded as floats, so the expected list is written as floats and
    // compared entry by entry, its terminator included.
    EXPECT_EQ(choose.data, (std::vector<float>{0x3020, 16, 0x3025, 16, 0x3033, 1, 0x3038}));
    EXPECT_EQ(choose.arg(1), 1); // room for one configuration

    const auto context = callsNamed("eglCreateContext").at(0);
    EXPECT_EQ(context.arg(1), address(gldouble::eglConfigHandle()));
    EXPECT_EQ(context.arg(2), 0); // no share context
    EXPECT_EQ(context.arg(3), 0); // no attribute list

    const auto surface = callsNamed("eglCreatePbufferSurface").at(0);
    EXPECT_EQ(surface.arg(1), address(gldouble::eglConfigHandle()));
    // The surface's width and height are the view frame's, so this list changes with the frame
    // passed to makeView.
    EXPECT_EQ(surface.data, (std::vector<float>{EGL_WIDTH, 320, EGL_HEIGHT, 480, EGL_NONE}));

    const auto current = callsNamed("eglMakeCurrent").at(0);
    // The same surface is made current for both drawing and reading, with the context created just
    // before.
    EXPECT_EQ(current.args, (std::vector<double>{address(gldouble::eglDisplayHandle()),
                                                 address(gldouble::eglSurfaceHandle()),
                                                 address(gldouble::eglSurfaceHandle()),
                                                 address(gldouble::eglContextHandle())}));

    EXPECT_EQ(view->mEGLDisplay, gldouble::eglDisplayHandle());
    EXPECT_EQ(view->mEGLContext, gldouble::eglContextHandle());
    EXPECT_EQ(view->mEGLSurface, gldouble::eglSurfaceHandle());
    ASSERT_NE(view->mScreenSurface, nullptr);
    // The double tracks the current context itself, so this checks that the make-current call took
    // effect and not just that it was logged.
    EXPECT_EQ(gldouble::eglState().currentContext, gldouble::eglContextHandle());

    // The layer that shows the buffer sits in the view's own layer.
    auto* buffer = static_cast<CoreSurfaceBufferRef>(view->mScreenSurface);
    // Set-up leaves the buffer unlocked; the next test shows it is locked only while the layer is
    // built.
    EXPECT_FALSE(buffer->isLocked());
    ASSERT_EQ(view->layer()->sublayers().size(), 1u);
    const LKLayer* shown = view->layer()->sublayers()[0];
    EXPECT_EQ(shown->contents(), buffer);
    EXPECT_TRUE(shown->isOpaque());
    EXPECT_EQ(shown->frame().origin.x, 0);
    EXPECT_EQ(shown->frame().origin.y, 0);
    EXPECT_EQ(shown->frame().size.width, 320);
    EXPECT_EQ(shown->frame().size.height, 480);
    view->release();
}

// The pixel buffer is held from before the layer is made until the layer sits in the view,
// and the layer gets its frame (the view's own, not truncated), then the buffer, then its
// opacity: the whole set-up, platform operations among the EGL calls, with their arguments.
TEST_F(UIGLViewSetup, TheBufferStaysLockedWhileTheLayerIsSetUpInItsOrder) {
    // While this object lives, platform operations land in the same log as the EGL calls, so one
    // ordered sequence covers both.
    gldouble::PlatformCallsInLog platformCalls;
    UIGLView* view = nullptr;
    // A fractional frame shows which steps keep fractions: the layer frames keep 100.5 by 60.75,
    // while the buffer takes whole pixels.
    capturedStdout([&] { view = makeView<UIGLView>(CGRectMake(0, 0, 100.5f, 60.75f)); });
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->layer()->sublayers().size(), 1u);
    const double buffer = address(view->mScreenSurface);
    const double layer = address(view->layer()->sublayers()[0]);
    const double viewLayer = address(view->layer());
    const double display = address(gldouble::eglDisplayHandle());
    const double config = address(gldouble::eglConfigHandle());
    const double context = address(gldouble::eglContextHandle());
    const double surface = address(gldouble::eglSurfaceHandle());

    // Worked numbers for the buffer row: 100.5 by 60.75 becomes 100 by 60, the pitch 200 is 100
    // two-byte 5-6-5 pixels, and 12000 is 200 bytes times 60 rows.
    const struct {
        std::string name;
        std::vector<double> args;
    } expected[] = {
        // the view base gives its own layer the frame
        {"setFrame", {viewLayer, 0, 0, 100.5, 60.75}},
        {"eglGetProcAddress", {}},
        {"eglGetPlatformDisplayEXT", {EGL_PLATFORM_SURFACELESS_MESA, 0}},
        {"eglInitialize", {display}},
        {"eglChooseConfig", {display, 1}},
        {"eglCreateContext", {display, config, 0, 0}},
        // global, pitch, width, height, 5-6-5, allocation size
        {"CoreSurfaceBufferCreate", {buffer, 1, 200, 100, 60, kCoreSurfacePixelFormat565L, 12000}},
        {"CoreSurfaceBufferLock", {buffer, 3}},
        {"LKLayer.layer", {layer}},
        {"setFrame", {layer, 0, 0, 100.5, 60.75}},
        {"setContents", {layer, buffer}},
        {"setOpaque", {layer, 1}},
        {"addSublayer", {viewLayer, layer}},
        {"CoreSurfaceBufferUnlock", {buffer}},
        {"eglCreatePbufferSurface", {display, config}},
        {"eglMakeCurrent", {display, surface, surface, context}},
    };
    const auto& log = gldouble::log();
    // Asserting the length first keeps the indexed loop below inside the log.
    ASSERT_GE(log.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(testing::Message() << "call " << i << ", " << expected[i].name);
        EXPECT_EQ(log[i].name, expected[i].name);
        EXPECT_EQ(log[i].args, expected[i].args);
    }
    // Only the readback queries follow.
    for (size_t i = std::size(expected); i < log.size(); ++i)
        EXPECT_EQ(log[i].name, "glGetIntegerv");
    view->release();
}

// One injected failure, the exact text it must print, which handles survive, and the last call
// logged.
struct FailureCase {
    const char* what;
    std::function<void(gldouble::EGLAnswers&)> inject;
    std::string output;
    // Which of display, context, surface and pixel buffer end up stored.
    bool display, context, surface, buffer;
    // The last set-up step that ran (later ones were skipped).
    const char* lastCall;
};

// Only a failed eglInitialize stops set-up: nothing is printed, nothing is stored and no later
// call runs. Every other failure prints its line and the remaining steps still run.
TEST_F(UIGLViewSetup, EachFailurePrintsItsOwnLineAndSetUpGoesOn) {
    const FailureCase cases[] = {
        {"eglInitialize fails", [](auto& a) { a.initializeFails = true; }, "", false, false, false,
         false, "eglInitialize"},
        {"the version line shows what eglInitialize reported",
         [](auto& a) {
             // The version line prints whatever major and minor eglInitialize reports, so 1 and 4
             // give "1.4".
             a.major = 1;
             a.minor = 4;
         },
         "GL version 1.4\n", true, true, true, true, "glGetIntegerv"},
        {"no configuration matches", [](auto& a) { a.configCount = 0; },
         "GL version 1.5\nfailed to find usable config =(\n", true, true, true, true,
         "glGetIntegerv"},
        {"eglChooseConfig fails", [](auto& a) { a.chooseConfigFails = true; },
         "GL version 1.5\nfailed to find usable config =(\n", true, true, true, true,
         "glGetIntegerv"},
        {"no context", [](auto& a) { a.createContextFails = true; },
         "GL version 1.5\nfailed to allocate context =(\n", true, false, true, true,
         "glGetIntegerv"},
        {"no surface",
         [](auto& a) {
             a.createSurfaceFails = true;
             // The error code is printed in lowercase hex, so 0x300b appears as "300b".
             a.error = 0x300b;
         },
         "GL version 1.5\nfailed to create surface =(, 300b\n", true, true, false, true,
         "eglMakeCurrent"},
        {"a small error code keeps four digits",
         [](auto& a) {
             a.createSurfaceFails = true;
             // The hex is zero-padded to four digits, so 0x5 appears as "0005".
             a.error = 0x5;
         },
         "GL version 1.5\nfailed to create surface =(, 0005\n", true, true, false, true,
         "eglMakeCurrent"},
        {"make current fails",
         [](auto& a) {
             // A failed make-current ends with eglGetError, so none of the readback queries run
             // after it.
             a.makeCurrentFails = true;
             a.error = 0x3002;
         },
         "GL version 1.5\nmake current error: 3002\n", true, true, true, true, "eglGetError"},
        {"every step after eglInitialize fails",
         [](auto& a) {
             // One error value serves both the surface line and the make-current line. The pixel
             // buffer is still stored, because it does not depend on EGL succeeding.
             a.configCount = 0;
             a.createContextFails = true;
             a.createSurfaceFails = true;
             a.makeCurrentFails = true;
             a.error = 0x3005;
         },
         "GL version 1.5\nfailed to find usable config =(\nfailed to allocate context "
         "=(\nfailed to create surface =(, 3005\nmake current error: 3005\n",
         true, false, false, true, "eglGetError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh double, so answers injected by an earlier case never leak
        // into the next one.
        gldouble::reset();
        c.inject(egl());
        UIGLView* view = nullptr;
        const std::string out =
            capturedStdout([&] { view = makeView<UIGLView>(CGRectMake(0, 0, 32, 48)); });
        // Set-up failures are reported as output only; the view is still returned and must still
        // be released.
        ASSERT_NE(view, nullptr); // no failure makes the view refuse
        EXPECT_EQ(out, c.output);
        EXPECT_EQ(view->mEGLDisplay != nullptr, c.display);
        EXPECT_EQ(view->mEGLContext != nullptr, c.context);
        EXPECT_EQ(view->mEGLSurface != nullptr, c.surface);
        EXPECT_EQ(view->mScreenSurface != nullptr, c.buffer);
        // The last logged name shows where set-up stopped: glGetIntegerv after a successful
        // make-current, eglMakeCurrent when there is no surface, and eglGetError when make-current
        // fails.
        EXPECT_EQ(gldouble::names().back(), c.lastCall);
        view->release();
    }
}

// With zero matching configurations, the config handle stays null, and it is passed as 0 to both
// context and surface creation.
TEST_F(UIGLViewSetup, WithoutAConfigurationTheLaterStepsGetANullOne) {
    egl().configCount = 0;
    capturedStdout([&] { makeView<UIGLView>(CGRectMake(0, 0, 32, 48))->release(); });
    EXPECT_EQ(callsNamed("eglCreateContext").at(0).arg(1), 0);
    EXPECT_EQ(callsNamed("eglCreatePbufferSurface").at(0).arg(1), 0);
}

// The default display is requested with argument 0, and its handle is stored just as the platform
// display's would be.
TEST_F(UIGLViewSetup, WithoutTheSurfacelessPlatformTheDefaultDisplayIsUsed) {
    egl().noPlatformDisplay = true;
    UIGLView* view = makeView<UIGLView>(CGRectMake(0, 0, 32, 48));
    ASSERT_EQ(callsNamed("eglGetDisplay").size(), 1u);
    EXPECT_EQ(callsNamed("eglGetDisplay")[0].arg(0), 0);
    EXPECT_TRUE(callsNamed("eglGetPlatformDisplayEXT").empty());
    EXPECT_EQ(view->mEGLDisplay, gldouble::eglDisplayHandle());
    view->release();
}

// A NaN width makes the view base's initWithFrame refuse, so makeView releases the view and
// returns null before any EGL or GL call and before any output.
TEST_F(UIGLViewSetup, AFrameTheViewBaseRefusesGivesNullAndTouchesNoEGL) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::string out =
        capturedStdout([&] { EXPECT_EQ(makeView<UIGLView>(CGRectMake(0, 0, nan, 480)), nullptr); });
    EXPECT_EQ(out, "");
    EXPECT_TRUE(gldouble::log().empty());
}

// Creating a 1e9 by 1e9 buffer fails, so both the buffer and the layer's contents stay null. A
// whole frame still runs, and it skips the pixel readback.
TEST_F(UIGLViewSetup, AFrameTooLargeForAPixelBufferLeavesItNullAndDoesNotCrash) {
    UIGLView* view = nullptr;
    capturedStdout([&] { view = makeView<UIGLView>(CGRectMake(0, 0, 1e9f, 1e9f)); });
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->mScreenSurface, nullptr);
    EXPECT_EQ(view->layer()->sublayers().at(0)->contents(), nullptr);
    view->beginScene();
    view->endScene();
    EXPECT_TRUE(callsNamed("glReadPixels").empty());
    view->release();
}

} // namespace
