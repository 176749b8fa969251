// One frame of the scene, call by call, on the recording GL/EGL double.
#include "GLRecorder.h"
#include "SceneFixture.h"

#include <GLES/gl.h>

namespace {

using scene::SceneTest;

// The calls of a frame, in order, from the bracket's opening to its close.
std::vector<std::string> expectedFrame() {
    std::vector<std::string> calls = {
        // beginScene
        "eglWaitNative", "eglMakeCurrent",
        // positionCamera
        "eglQuerySurface", "eglQuerySurface", "glMatrixMode", "glLoadIdentity", "glMultMatrixf",
        "glRotatef", "glMatrixMode", "glLoadIdentity", "glTranslatef", "glRotatef", "glRotatef",
        // the first clear
        "glEnable", "glClearColor", "glClear",
        // DrawCube: name 2, then name 1
        "glEnable", "glDepthFunc", "glShadeModel"};
    for (int name = 0; name < 2; ++name)
        calls.insert(calls.end(), {"glBindTexture", "glPixelStorei", "glTexImage2D",
                                   "glTexParameterf", "glTexParameterf"});
    // the second clear, then the water's two passes
    calls.insert(calls.end(), {"glClear", "glEnableClientState", "glEnableClientState", "glEnable",
                               "glDisable", "glBindTexture", "glTexEnvi"});
    for (int pass = 0; pass < 2; ++pass) {
        for (int strip = 0; strip < 24; ++strip)
            calls.insert(calls.end(), {"glTexCoordPointer", "glVertexPointer", "glDrawArrays"});
        if (pass == 0)
            calls.insert(calls.end(),
                         {"glDepthFunc", "glEnable", "glBlendFunc", "glBindTexture", "glTexEnvi"});
    }
    calls.insert(calls.end(),
                 {"glDepthFunc", "glDisableClientState", "glDisableClientState", "glFlush",
                  // endScene: the frame is copied out before the context goes
                  "eglWaitGL", "glPixelStorei", "glReadPixels", "eglMakeCurrent"});
    return calls;
}

TEST_F(SceneTest, OneFrameMakesTheseCallsInThisOrder) {
    scene::writeImage("sky.raw", TestGLView::kImageBytes, 7);
    scene::writeImage("stone3.raw", TestGLView::kImageBytes, 100, 3);
    gldouble::reset();
    TestGLView* view = makeView();
    ASSERT_NE(gFlotte, nullptr);
    gldouble::reset();

    view->drawRect(view->frame());

    EXPECT_EQ(gldouble::names(), expectedFrame());
    const auto clears = gldouble::callsNamed("glClear");
    ASSERT_EQ(clears.size(), 2u);
    EXPECT_EQ(clears[0].arg(0), 0x4500); // colour, depth and stencil
    EXPECT_EQ(clears[1].arg(0), 0x4100); // colour and depth
    const auto colour = gldouble::callsNamed("glClearColor").at(0);
    EXPECT_EQ(colour.args, (std::vector<double>{0.3f, 0.3f, 0.4f, 1.0f}));

    // DrawCube: stone into name 2, sky into name 1, 128 × 128 RGB, linear filters.
    const auto uploads = gldouble::callsNamed("glTexImage2D");
    const auto binds = gldouble::callsNamed("glBindTexture");
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(binds.at(0).arg(1), 2);
    EXPECT_EQ(binds.at(1).arg(1), 1);
    for (const auto& upload : uploads) {
        EXPECT_EQ(upload.args[2], GL_RGB); // internal format
        EXPECT_EQ(upload.args[3], 128);
        EXPECT_EQ(upload.args[4], 128);
        EXPECT_EQ(upload.args[6], GL_RGB);
        EXPECT_EQ(upload.args[7], GL_UNSIGNED_BYTE);
    }
    EXPECT_EQ(uploads[0].bytes, scene::imageBytes(TestGLView::kImageBytes, 100, 3));
    EXPECT_EQ(uploads[1].bytes, scene::imageBytes(TestGLView::kImageBytes, 7));
    for (const auto& filter : gldouble::callsNamed("glTexParameterf")) {
        EXPECT_EQ(filter.arg(2), 9729.0);
    }

    // The camera was turned to look straight down before it was placed.
    EXPECT_EQ(view->mCameraTheta, 90.0f);
    EXPECT_EQ(view->mCameraPhi, 90.0f);
    EXPECT_EQ(gFlotte->wavePhase, 2);
}

TEST_F(SceneTest, WithoutTheWaterAFrameStillClearsUploadsAndClosesTheBracket) {
    gldouble::reset();
    TestGLView* view = makeView();
    ASSERT_EQ(gFlotte, nullptr);
    gldouble::reset();
    view->drawRect(view->frame());
    const std::vector<std::string> names = gldouble::names();
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names.front(), "eglWaitNative");
    EXPECT_EQ(gldouble::callsNamed("glClear").size(), 1u);
    EXPECT_EQ(gldouble::callsNamed("glTexImage2D").size(), 2u);
    EXPECT_TRUE(gldouble::callsNamed("glDrawArrays").empty());
    EXPECT_EQ(names.back(), "eglMakeCurrent");
}

} // namespace
