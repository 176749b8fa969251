// The application object on the headless runner: launch, timer ticks, frames, termination.
#include "GLViewTestApp.h"
#include "SceneFixture.h"

#include "platform/UIApplication.h"
#include "platform/UIWindow.h"

namespace {

using scene::SceneTest;

// A GL view that only counts the frames it is asked to draw.
class CountingView : public UIGLView {
  public:
    void drawRect(CGRect) override { ++frames; }
    int frames = 0;
};

// Frames are rendered off screen with no real-time pacing, and the run stops after the given
// number of frames.
UIApplicationRunOptions headless(long frames) {
    UIApplicationRunOptions options;
    options.backend = UIApplicationRunOptions::Backend::Headless;
    options.realTime = false;
    options.maxFrames = frames;
    return options;
}

// The program name is static so that argv's pointer stays valid for the whole run. The tests
// expect a result of 0.
int run(const UIApplicationRunOptions& options) {
    static char name[] = "water-demo";
    char* argv[] = {name, nullptr};
    return UIApplicationMain(1, argv, UIApplicationClassOf<GLViewTestApp>(), options);
}

// This calls update directly, with no run loop. The tick only marks the view as needing display;
// drawRect is reached only through displayIfNeeded, so the count goes from 0 to 1.
TEST(GLViewTestApp, ATimerTickOnlyRequestsARedraw) {
    auto* app = new GLViewTestApp;
    auto* view = new CountingView;
    app->mGLView = view;
    app->update();
    EXPECT_TRUE(view->needsDisplay());
    EXPECT_EQ(view->frames, 0) << "the tick must not draw by itself";
    view->displayIfNeeded();
    EXPECT_EQ(view->frames, 1);
    app->applicationWillTerminate();
    app->release();
}

TEST_F(SceneTest, WithoutImagesTheTimerStillRequestsEveryFrame) {
    long frames = 0;
    long clearOnly = 0;
    const uint16_t clear = scene::rgb565(0.3f, 0.3f, 0.4f);
    UIApplicationRunOptions options = headless(5);
    options.onFrame = [&](long, const CoreSurfaceBuffer& pixels) {
        ++frames;
        bool onlyClear = true;
        // A frame counts as clear-only when every one of its pixels equals the clear colour.
        // Expecting five such frames out of five means nothing of the scene was drawn.
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                onlyClear &= pixels.pixel(x, y) == clear;
        clearOnly += onlyClear;
        // The window shows the scene view over the whole screen.
        UIWindow* window = UIWindow::keyWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->contentView(),
                  static_cast<GLViewTestApp*>(UIApplication::sharedApplication())->mGLView);
        EXPECT_EQ(pixels.width(), 320);
        EXPECT_EQ(pixels.height(), 480);
    };
    testing::internal::CaptureStdout();
    EXPECT_EQ(run(options), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    // A position of 0 requires the open-failure message, with its leading newline, to be the very
    // first thing printed.
    EXPECT_EQ(printed.find("\nCouldn't open /tmp/kelvra"), 0u) << printed;
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(clearOnly, 5);
    // SetUp left the global water object empty, and a run without images never creates one.
    EXPECT_EQ(gFlotte, nullptr);
}

TEST_F(SceneTest, EveryTickAdvancesTheWaterOneStep) {
    scene::writeImage("sky.raw", TestGLView::kImageBytes, 7);
    scene::writeImage("stone3.raw", TestGLView::kImageBytes, 100, 3);
    EXPECT_EQ(run(headless(7)), 0);
    ASSERT_NE(gFlotte, nullptr);
    // Each of the seven ticks runs update, which adds 2 to wavePhase, so the phase ends at 14.
    EXPECT_EQ(gFlotte->wavePhase, 14);
}

TEST_F(SceneTest, TerminationReleasesTheViewExactlyOnce) {
    UIGLView* view = nullptr;
    int countWhileRunning = 0;
    UIApplicationRunOptions options = headless(2);
    options.onFrame = [&](long frame, const CoreSurfaceBuffer&) {
        // Only the first frame takes the view and retains it, so one extra reference outlives the
        // run.
        if (frame != 0) return;
        view = static_cast<GLViewTestApp*>(UIApplication::sharedApplication())->mGLView;
        view->retain(); // keeps the view observable after the run
        countWhileRunning = view->retainCount();
    };
    testing::internal::CaptureStdout();
    run(options);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(view, nullptr);
    // Held by the application, the window and this test while running; the application's
    // reference is the one given up.
    EXPECT_EQ(countWhileRunning, 3);
    // After termination the count drops from 3 to 2, because the application has given up its
    // reference.
    EXPECT_EQ(view->retainCount(), 2);
    // Clearing the window's content view drops the window's reference, and the final release
    // balances this test's retain.
    UIWindow::keyWindow()->setContentView(nullptr);
    EXPECT_EQ(view->retainCount(), 1);
    view->release();
}

} // namespace
