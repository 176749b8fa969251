// The views on real Mesa (surfaceless EGL, llvmpipe), headless: the context the set-up
// leaves current, the pixel buffer's layout, and frames that reach the buffer as 5-6-5
// pixels, top row first.
#include "UIGLView.h"
#include "ViewHarness.h"

#include <EGL/egl.h>
#include <GLES/gl.h>

#include <cmath>
#include <cstring>

namespace {

// The 5-6-5 pixel GL stores for a colour: each channel rounded to its bit depth.
uint16_t rgb565(float r, float g, float b) {
    // Worked: (0.3, 0.3, 0.4) scales to 9.3, 18.9 and 12.4, which round to 9, 19 and 12, giving
    // 0x4A6C.
    return static_cast<uint16_t>(std::lround(r * 31) << 11 | std::lround(g * 63) << 5 |
                                 std::lround(b * 31));
}

CoreSurfaceBufferRef bufferOf(UIGLView* view) {
    return static_cast<CoreSurfaceBufferRef>(view->mScreenSurface);
}

// Unlike the double suites, this fixture keeps the construction output so tests can inspect it.
class UIGLViewOnMesa : public ViewTest {
  protected:
    UIGLView* setUpView(CGRect frame) {
        UIGLView* view = nullptr;
        output = capturedStdout([&] { view = makeView<UIGLView>(frame); });
        return view;
    }
    std::string output;
};

TEST_F(UIGLViewOnMesa, AfterSetUpTheContextIsCurrentOnTheViewsSurfaceAndTheBufferUnlocked) {
    UIGLView* view = setUpView(CGRectMake(0, 0, 320, 480));
    ASSERT_NE(view, nullptr);
    // The output must start with "GL version 1." and, by the next check, be a single line; any
    // failure message would add a line.
    EXPECT_EQ(output.rfind("GL version 1.", 0), 0u) << output; // the only line: no failure
    EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
    ASSERT_NE(view->mEGLContext, nullptr);
    ASSERT_NE(view->mEGLSurface, nullptr);
    // Set-up leaves the view's context current on its own surface, so GL calls work straight away.
    EXPECT_EQ(eglGetCurrentContext(), view->mEGLContext);
    EXPECT_EQ(eglGetCurrentSurface(EGL_DRAW), view->mEGLSurface);
    EXPECT_FALSE(bufferOf(view)->isLocked());

    // The chosen configuration is 16-bit colour (5-6-5) with a 16-bit depth buffer.
    GLint bits[4] = {};
    glGetIntegerv(GL_RED_BITS, &bits[0]);
    glGetIntegerv(GL_GREEN_BITS, &bits[1]);
    glGetIntegerv(GL_BLUE_BITS, &bits[2]);
    glGetIntegerv(GL_DEPTH_BITS, &bits[3]);
    EXPECT_EQ(bits[0], 5);
    EXPECT_EQ(bits[1], 6);
    EXPECT_EQ(bits[2], 5);
    EXPECT_EQ(bits[3], 16);

    view->beginScene();
    EXPECT_TRUE(bufferOf(view)->isLocked());
    view->endScene();
    // After a frame no context is current, unlike after set-up.
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    EXPECT_FALSE(bufferOf(view)->isLocked());
    view->release();
}

// Worked rows: 100.7 × 20.9 truncates to 100 × 20; the pitch is 2 bytes × 100 = 200, and the size
// is 200 × 20 = 4000. The odd width 101 gives pitch 202 and 606 bytes, so rows are not padded.
TEST_F(UIGLViewOnMesa, PixelBufferIsTheFrameSizeTruncatedWithTwoBytesAPixel) {
    const struct {
        float width, height;
        int32_t pixelsWide, pixelsHigh, pitch, allocSize;
    } cases[] = {
        {320, 480, 320, 480, 640, 307200},
        {100.7f, 20.9f, 100, 20, 200, 4000},
        {101, 3, 101, 3, 202, 606}, // odd width, no row padding
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        UIGLView* view = setUpView(CGRectMake(0, 0, c.width, c.height));
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->mScreenSurface, nullptr);
        const CoreSurfaceBufferDescription& d = bufferOf(view)->description();
        EXPECT_TRUE(d.global);
        EXPECT_EQ(d.memoryRegion, "PurpleGFXMem");
        EXPECT_EQ(d.width, c.pixelsWide);
        EXPECT_EQ(d.height, c.pixelsHigh);
        EXPECT_EQ(d.pitch, c.pitch);
        EXPECT_EQ(d.pixelFormat, 0x4C353635);
        EXPECT_EQ(d.allocSize, c.allocSize);
        EGLint w = 0, h = 0;
        eglQuerySurface(view->mEGLDisplay, view->mEGLSurface, EGL_WIDTH, &w);
        eglQuerySurface(view->mEGLDisplay, view->mEGLSurface, EGL_HEIGHT, &h);
        // The EGL surface has the same truncated size as the buffer, so a frame read covers the
        // buffer exactly.
        EXPECT_EQ(w, c.pixelsWide);
        EXPECT_EQ(h, c.pixelsHigh);
        // The layer keeps the frame as given.
        const LKLayer* shown = view->layer()->sublayers().at(0);
        EXPECT_EQ(shown->frame().size.width, c.width);
        EXPECT_EQ(shown->frame().size.height, c.height);
        view->release();
    }
}

TEST_F(UIGLViewOnMesa, AClearedFrameFillsEveryPixelOfTheBuffer) {
    const uint16_t expected = rgb565(0.3f, 0.3f, 0.4f);
    // Guards the helper itself, so a wrong constant fails here rather than in every pixel.
    ASSERT_EQ(expected, 0x4A6C);
    const CGRect frames[] = {CGRectMake(0, 0, 320, 480), CGRectMake(0, 0, 100.7f, 20),
                             CGRectMake(0, 0, 101, 3)};
    for (const CGRect& frame : frames) {
        SCOPED_TRACE(testing::Message() << frame.size.width << " x " << frame.size.height);
        UIGLView* view = setUpView(frame);
        ASSERT_NE(view, nullptr);
        view->beginScene();
        glClearColor(0.3f, 0.3f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glFlush();
        view->endScene();
        const CoreSurfaceBuffer& b = *bufferOf(view);
        // Counts mismatches, so a failure reports one number instead of a message per pixel.
        int wrong = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                wrong += b.pixel(x, y) != expected;
        EXPECT_EQ(wrong, 0);
        view->release();
    }
}

TEST_F(UIGLViewOnMesa, TheTopRowOfTheFrameIsTheFirstRowOfTheBuffer) {
    UIGLView* view = setUpView(CGRectMake(0, 0, 64, 48));
    ASSERT_NE(view, nullptr);
    view->beginScene();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // GL's window rows count from the bottom: the upper half is rows 24 to 47.
    glEnable(GL_SCISSOR_TEST);
    // The scissor covers rows 24 to 47 of 48, so only the upper half turns red.
    glScissor(0, 24, 64, 24);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    view->endScene();
    const CoreSurfaceBuffer& b = *bufferOf(view);
    // Rows 23 and 24 sit on either side of the boundary; buffer rows above 24 must be red
    // (0xF800), the rest blue (0x001F).
    for (int y : {0, 23, 24, 47})
        for (int x : {0, 63})
            EXPECT_EQ(b.pixel(x, y), y < 24 ? 0xF800 : 0x001F) << "x " << x << ", y " << y;
    view->release();
}

TEST_F(UIGLViewOnMesa, TwoViewsKeepTheirOwnFrames) {
    UIGLView* first = setUpView(CGRectMake(0, 0, 16, 16));
    UIGLView* second = setUpView(CGRectMake(0, 0, 8, 8));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->beginScene();
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    first->endScene();
    second->beginScene();
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    second->endScene();
    // Each view reads into its own buffer: red is 31 << 11 = 0xF800 and green is 63 << 5 = 0x07E0.
    // Clearing the second view leaves the first one's frame alone.
    EXPECT_EQ(bufferOf(first)->pixel(15, 15), 0xF800);
    EXPECT_EQ(bufferOf(second)->pixel(7, 7), 0x07E0);
    first->release();
    second->release();
}

} // namespace
