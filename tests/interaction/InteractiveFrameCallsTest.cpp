// Until the user acts, the interactive view's frames make exactly the scene view's calls; the
// clear-water mode adds only the reflection's colour.
#include "GLRecorder.h"
#include "InteractiveWaterView.h"
#include "SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using scene::SceneTest;

// The calls of `frames` frames of a fresh view of type View over the fixture images.
template <class View> std::vector<gldouble::Call> framesOf(int frames, bool clearWater = false) {
    delete gFlotte;
    gFlotte = nullptr;
    auto* view = new View;
    testing::internal::CaptureStdout();
    view->initWithFrame(CGRectMake(0, 0, 320, 480));
    testing::internal::GetCapturedStdout();
    if constexpr (std::is_same_v<View, InteractiveWaterView>) view->setClearWater(clearWater);
    gldouble::reset();
    for (int i = 0; i < frames; ++i) {
        view->setNeedsDisplay();
        view->displayIfNeeded();
    }
    std::vector<gldouble::Call> calls = gldouble::log();
    view->release();
    return calls;
}

// Addresses differ between two views' buffers and stacks; everything else must agree.
bool sameCall(const gldouble::Call& a, const gldouble::Call& b) {
    if (a.name != b.name || a.data != b.data || a.bytes != b.bytes) return false;
    if (a.name.rfind("gl", 0) != 0) return true; // EGL and pixel-buffer handles
    if (a.args.size() != b.args.size()) return false;
    for (size_t i = 0; i < a.args.size(); ++i) {
        const bool addresses = a.args[i] > 4294967296.0 && b.args[i] > 4294967296.0;
        if (!addresses && a.args[i] != b.args[i]) return false;
    }
    return true;
}

TEST_F(SceneTest, UntouchedTheInteractiveViewMakesTheScenesCalls) {
    scene::writeImage("sky.raw", TestGLView::kImageBytes, 7);
    scene::writeImage("stone3.raw", TestGLView::kImageBytes, 100, 3);
    const std::vector<gldouble::Call> scene = framesOf<TestGLView>(3);
    const std::vector<gldouble::Call> interactive = framesOf<InteractiveWaterView>(3);
    ASSERT_GT(scene.size(), 300u);
    ASSERT_EQ(interactive.size(), scene.size());
    for (size_t i = 0; i < scene.size(); ++i)
        ASSERT_TRUE(sameCall(interactive[i], scene[i]))
            << "call " << i << ": " << interactive[i].name << " for " << scene[i].name;
}

TEST_F(SceneTest, ClearWaterAddsOnlyTheReflectionsColourEachFrame) {
    scene::writeImage("sky.raw", TestGLView::kImageBytes, 7);
    scene::writeImage("stone3.raw", TestGLView::kImageBytes, 100, 3);
    const std::vector<gldouble::Call> scene = framesOf<TestGLView>(2);
    std::vector<gldouble::Call> clear = framesOf<InteractiveWaterView>(2, true);
    size_t colours = 0;
    for (auto call = clear.begin(); call != clear.end();) {
        if (call->name != "glColor4f") {
            ++call;
            continue;
        }
        EXPECT_EQ(call->args,
                  (std::vector<double>{1, 1, 1, InteractiveWaterView::kClearWaterReflection}));
        // Right after the frame's context became current, before anything is drawn.
        EXPECT_EQ((call - 1)->name, "eglMakeCurrent");
        call = clear.erase(call);
        ++colours;
    }
    EXPECT_EQ(colours, 2u);
    ASSERT_EQ(clear.size(), scene.size());
    for (size_t i = 0; i < scene.size(); ++i)
        ASSERT_TRUE(sameCall(clear[i], scene[i])) << "call " << i;
}

} // namespace
