// The frame bracket on the recording double: order of calls, lock and current context,
// failures inside a frame, views whose set-up stopped early, and the copy of each frame
// into the pixel buffer (format, conversion, row order).
#include "DoubleViewTest.h"
#include "EGLDouble.h"
#include "GLRecorder.h"
#include "UIGLView.h"

#include <EGL/egl.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstring>
#include <functional>

namespace {

using gldouble::callsNamed;
using gldouble::egl;

// The recorder keeps arguments as doubles, so pointers are converted the same way to compare them
// with recorded calls.
double address(const void* p) {
    return static_cast<double>(reinterpret_cast<uintptr_t>(p));
}

// The view's pixel buffer, cast so a test can check its lock state and read its pixels.
CoreSurfaceBufferRef bufferOf(UIGLView* view) {
    return static_cast<CoreSurfaceBufferRef>(view->mScreenSurface);
}

class UIGLViewFrame : public DoubleViewTest {
  protected:
    // Output of construction is swallowed, and the log is cleared so the frame's calls alone
    // remain.
    UIGLView* setUpView(CGRect frame) {
        UIGLView* view = nullptr;
        capturedStdout([&] { view = makeView<UIGLView>(frame); });
        gldouble::log().clear();
        return view;
    }
};

TEST_F(UIGLViewFrame, BracketWaitsLocksMakesCurrentThenWaitsCopiesReleasesUnlocks) {
    UIGLView* view = setUpView(CGRectMake(0, 0, 32, 48));
    const double d = address(view->mEGLDisplay);
    const double s = address(view->mEGLSurface);
    const double c = address(view->mEGLContext);

    EXPECT_EQ(capturedStdout([&] { view->beginScene(); }), "");
    EXPECT_EQ(gldouble::names(), (std::vector<std::string>{"eglWaitNative", "eglMakeCurrent"}));
    EXPECT_EQ(callsNamed("eglWaitNative")[0].arg(0), EGL_CORE_NATIVE_ENGINE);
    // Arguments are the display, the surface as both draw and read target, and the view's context.
    EXPECT_EQ(callsNamed("eglMakeCurrent")[0].args, (std::vector<double>{d, s, s, c}));
    EXPECT_TRUE(bufferOf(view)->isLocked());
    EXPECT_EQ(gldouble::eglState().currentContext, view->mEGLContext);

    gldouble::log().clear();
    EXPECT_EQ(capturedStdout([&] { view->endScene(); }), "");
    EXPECT_EQ(gldouble::names(), (std::vector<std::string>{"eglWaitGL", "glPixelStorei",
                                                           "glReadPixels", "eglMakeCurrent"}));
    // Pack alignment is set before every read, so rows of odd widths are not padded.
    EXPECT_EQ(callsNamed("glPixelStorei")[0].arg(0), GL_PACK_ALIGNMENT);
    const auto read = callsNamed("glReadPixels")[0];
    EXPECT_EQ(read.arg(0), 0);
    EXPECT_EQ(read.arg(1), 0);
    // The read covers the whole 32 × 48 surface from its origin.
    EXPECT_EQ(read.arg(2), 32);
    EXPECT_EQ(read.arg(3), 48);
    // Unbinds the surface and context, so nothing stays current between frames.
    EXPECT_EQ(callsNamed("eglMakeCurrent")[0].args, (std::vector<double>{d, 0, 0, 0}));
    EXPECT_FALSE(bufferOf(view)->isLocked());
    EXPECT_EQ(gldouble::eglState().currentContext, nullptr);

    // The next frame reads into the same memory: nothing is allocated per frame.
    view->beginScene();
    view->endScene();
    // Argument 6 is the destination pointer, which is the same for both frames.
    EXPECT_EQ(callsNamed("glReadPixels").at(1).arg(6), read.arg(6));
    view->release();
}

TEST_F(UIGLViewFrame, AFailedMakeCurrentIsReportedAndTheFrameGoesOnWithoutACopy) {
    UIGLView* view = setUpView(CGRectMake(0, 0, 32, 48));
    egl().makeCurrentFails = true;
    // The message prints the error code as hex digits, without a prefix.
    egl().error = 0x3003;
    EXPECT_EQ(capturedStdout([&] { view->beginScene(); }), "make current error: 3003\n");
    // The buffer is locked even when make current fails, and endScene still unlocks it.
    EXPECT_TRUE(bufferOf(view)->isLocked());
    EXPECT_EQ(capturedStdout([&] { view->endScene(); }), "");
    // No pixel-store or read calls: with no current context the copy is skipped.
    EXPECT_EQ(gldouble::names(),
              (std::vector<std::string>{"eglWaitNative", "eglMakeCurrent", "eglGetError",
                                        "eglWaitGL", "eglMakeCurrent"}));
    EXPECT_FALSE(bufferOf(view)->isLocked());
    view->release();
}

TEST_F(UIGLViewFrame, ViewsWhoseSetUpFailedRunFramesWithoutCrashing) {
    const struct {
        const char* what;
        std::function<void(gldouble::EGLAnswers&)> inject;
        std::vector<std::string> frameCalls;
    } cases[] = {
        // No display: there is nothing to bracket.
        {"eglInitialize failed", [](auto& a) { a.initializeFails = true; }, {}},
        // No surface to read from; the bracket itself still runs.
        {"no configuration, context or surface",
         [](auto& a) {
             a.configCount = 0;
             a.createContextFails = true;
             a.createSurfaceFails = true;
         },
         {"eglWaitNative", "eglMakeCurrent", "eglWaitGL", "eglMakeCurrent"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gldouble::reset();
        c.inject(egl());
        UIGLView* view = setUpView(CGRectMake(0, 0, 32, 48));
        // Two frames each, so the second shows that a frame on a half-made view leaves nothing
        // behind to trip the next.
        for (int frame = 0; frame < 2; ++frame) {
            view->beginScene();
            view->endScene();
        }
        std::vector<std::string> twice = c.frameCalls;
        twice.insert(twice.end(), c.frameCalls.begin(), c.frameCalls.end());
        // The expected log is the one frame's calls twice; for the failed display that is empty.
        EXPECT_EQ(gldouble::names(), twice);
        view->release();
    }
}

// Copies the pixels in host byte order, as a 5-6-5 read would deliver them.
std::vector<uint8_t> bytesOf(const std::vector<uint16_t>& pixels) {
    std::vector<uint8_t> bytes(pixels.size() * 2);
    std::memcpy(bytes.data(), pixels.data(), bytes.size());
    return bytes;
}

// Narrowing traced: (255, 0, 0) becomes 0xF800 and (0, 0, 255) becomes 0x001F. The top row's (74,
// 77, 99) becomes channels 9, 19 and 12, packed as 0x4A6C, and (0, 0, 8) becomes 0x0001.
TEST_F(UIGLViewFrame, CopiesTheFrameAs565RowsTopRowFirst) {
    // A 3 x 2 frame: GL hands the bottom row first.
    const struct {
        const char* what;
        bool offers565;
        std::vector<uint8_t> glRows;
        double format, type;
    } cases[] = {
        {"5-6-5 read format: rows copied as they are", true,
         bytesOf({0xF800, 0x07E0, 0x001F, 0x4A6C, 0xFFFF, 0x0001}), GL_RGB,
         GL_UNSIGNED_SHORT_5_6_5},
        {"no 5-6-5 read format: bytes narrowed to 5-6-5",
         false,
         {255, 0,  0,  255, 0,   255, 0,   255, 0, 0, 255, 255,  // bottom row
          74,  77, 99, 255, 255, 255, 255, 0,   0, 0, 8,   255}, // top row
         GL_RGBA,
         GL_UNSIGNED_BYTE},
    };
    // The GL data's second row is the frame's top row, which must land in buffer row 0.
    const uint16_t top[] = {0x4A6C, 0xFFFF, 0x0001};
    const uint16_t bottom[] = {0xF800, 0x07E0, 0x001F};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gldouble::reset();
        if (c.offers565) {
            // The 5-6-5 read format is reported only when a case sets these values; otherwise the
            // view reads RGBA bytes.
            gldouble::setInteger(GL_IMPLEMENTATION_COLOR_READ_FORMAT_OES, {GL_RGB});
            gldouble::setInteger(GL_IMPLEMENTATION_COLOR_READ_TYPE_OES, {GL_UNSIGNED_SHORT_5_6_5});
        }
        UIGLView* view = setUpView(CGRectMake(0, 0, 3, 2));
        // Set after construction and before the frame, so the frame's read returns these rows.
        gldouble::setPixels(c.glRows);
        view->beginScene();
        view->endScene();
        const auto read = callsNamed("glReadPixels").at(0);
        EXPECT_EQ(read.arg(4), c.format);
        EXPECT_EQ(read.arg(5), c.type);
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(bufferOf(view)->pixel(x, 0), top[x]) << "x " << x;
            EXPECT_EQ(bufferOf(view)->pixel(x, 1), bottom[x]) << "x " << x;
        }
        view->release();
    }
}

} // namespace
