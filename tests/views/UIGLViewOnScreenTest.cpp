// UIGLView where the platform says GL draws on the screen itself (a web page's canvas): the
// default display, a context of the version asked for, a window surface, and frames bracketed
// without a readback. The desktop's sequence is UIGLViewSetupTest's and UIGLViewFrameTest's.
#include "DoubleViewTest.h"
#include "EGLDouble.h"
#include "GLRecorder.h"
#include "UIGLView.h"

#include <EGL/egl.h>

namespace {

using gldouble::callsNamed;

class UIGLViewOnScreen : public DoubleViewTest {};

TEST_F(UIGLViewOnScreen, SetsUpAWindowSurfaceAndReadsNothingBack) {
    UIGLView* view = nullptr;
    const std::string out =
        capturedStdout([&] { view = makeView<UIGLView>(CGRectMake(0, 0, 320, 480)); });
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(out, "GL version 1.5\n");
    EXPECT_EQ(
        gldouble::names(),
        (std::vector<std::string>{"eglGetDisplay", "eglInitialize", "eglChooseConfig",
                                  "eglCreateContext", "eglCreateWindowSurface", "eglMakeCurrent"}));
    EXPECT_EQ(callsNamed("eglCreateContext").at(0).data,
              (std::vector<float>{EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE}));
    EXPECT_EQ(view->mEGLSurface, gldouble::eglSurfaceHandle());
    ASSERT_NE(view->mScreenSurface, nullptr);

    gldouble::log().clear();
    capturedStdout([&] {
        view->beginScene();
        view->endScene();
    });
    EXPECT_EQ(gldouble::names(), (std::vector<std::string>{"eglWaitNative", "eglMakeCurrent",
                                                           "eglWaitGL", "eglMakeCurrent"}));
    EXPECT_FALSE(static_cast<CoreSurfaceBufferRef>(view->mScreenSurface)->isLocked());
    view->release();
}

} // namespace
