// The scene when EGL offers no configuration, on the recording double answering as the EGL
// stacks do then: Mesa makes a context without a configuration but no surface (EGL_BAD_CONFIG);
// other stacks refuse the context too. What is printed, and what the frames leave in the pixel
// buffer the window or the capture shows: nothing is drawn into it, so it stays black.
#include "EGLDouble.h"
#include "GLRecorder.h"
#include "ImageFolder.h"
#include "TestGLView.h"
#include "dmFlotte.h"
#include "platform/CoreSurface.h"
#include "platform/NSObject.h"

#include <gtest/gtest.h>

namespace {

TEST(NoEglConfig, ThePrintedLinesSayWhatFailedAndTheFramesLeaveTheScreenBlack) {
    setImageFolder(WATER_DATA_DIR);

    const struct {
        const char* stack;
        bool contextFails;
        std::string printed;
    } cases[] = {
        {"a context without a configuration (Mesa)", false,
         "GL version 1.5\nfailed to find usable config =(\nfailed to create surface =(, 3005\n"},
        {"no context without a configuration", true,
         "GL version 1.5\nfailed to find usable config =(\nfailed to allocate context =(\n"
         "failed to create surface =(, 3005\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stack);
        gldouble::reset();
        gldouble::egl().configCount = 0;
        gldouble::egl().createContextFails = c.contextFails;
        gldouble::egl().createSurfaceFails = true;
        gldouble::egl().error = 0x3005; // EGL_BAD_CONFIG
        NSAutoreleasePool* pool = (new NSAutoreleasePool)->init();

        auto* view = new TestGLView;
        testing::internal::CaptureStdout();
        EXPECT_EQ(view->initWithFrame(CGRectMake(0, 0, 320, 480)), view);
        std::fflush(stdout);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_NE(gFlotte, nullptr) << "the images were fine: the water exists";

        auto* pixels = static_cast<CoreSurfaceBufferRef>(view->mScreenSurface);
        ASSERT_NE(pixels, nullptr);
        testing::internal::CaptureStdout();
        for (int frame = 0; frame < 3; ++frame)
            view->drawRect(view->frame());
        std::fflush(stdout);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "frames print nothing";
        EXPECT_EQ(gFlotte->wavePhase, 6) << "the simulation still runs";
        EXPECT_TRUE(gldouble::callsNamed("glReadPixels").empty());
        long lit = 0;
        for (int y = 0; y < pixels->height(); ++y)
            for (int x = 0; x < pixels->width(); ++x)
                lit += pixels->pixel(x, y) != 0;
        EXPECT_EQ(lit, 0) << "pixels other than black";

        view->release();
        pool->release();
        delete gFlotte;
        gFlotte = nullptr;
    }
    setImageFolder("");
}

} // namespace
