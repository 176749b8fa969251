// The run loop's passes: timers, the display of the key window, touches, and its ends.
#include "RunLoop.h"
#include "QuitSignal.h"
#include "RunnerDoubles.h"
#include "ShownPixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>

namespace {

using platform::RunLoop;
using platform::TouchEvent;
using runner_doubles::ManualClockBackend;
using runner_doubles::PaintingView;

// A key window with a painting view, and a timer that marks the view, as the demo has.
class RunLoopTest : public testing::Test {
  protected:
    void SetUp() override {
        runner_doubles::resetDoubles();
        RunLoop::main().setBackend(&backend);
        NSAutoreleasePool* pool = (new NSAutoreleasePool)->init();
        window = (new UIWindow)->initWithContentRect(CGRectMake(0, 0, 4, 6));
        window->orderFront(nullptr);
        window->makeKey(nullptr);
        window->_setHidden(false);
        view = static_cast<PaintingView*>((new PaintingView)->initWithFrame(window->frame()));
        window->setContentView(view);
        view->release();
        pool->release();
    }
    void TearDown() override {
        RunLoop::main().removeAllTimers();
        RunLoop::main().setBackend(nullptr);
        window->release();
    }
    void markEvery(double interval) {
        NSTimer::scheduledTimerWithTimeInterval(interval, this, &RunLoopTest::mark, nullptr, true);
    }
    void mark() {
        ++ticks;
        touchesAtTick.push_back(view->touches.size());
        view->setNeedsDisplay();
        view->setNeedsDisplay(); // asked twice, drawn once
    }
    long run(long maxFrames) {
        UIApplicationRunOptions options;
        options.maxFrames = maxFrames;
        options.onFrame = [this](long frame, const CoreSurfaceBuffer& pixels) {
            frames.push_back(frame);
            shown.push_back(&pixels);
        };
        return RunLoop::main().run(backend, options);
    }

    ManualClockBackend backend;
    UIWindow* window = nullptr;
    PaintingView* view = nullptr;
    int ticks = 0;
    std::vector<size_t> touchesAtTick; // touches the view had received when each tick fired
    std::vector<long> frames;
    std::vector<const CoreSurfaceBuffer*> shown;
};

TEST_F(RunLoopTest, EachTickDrawsTheKeyWindowOnceAndShowsItsBuffer) {
    markEvery(0.25);
    EXPECT_EQ(run(4), 4);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(view->draws, 4);
    EXPECT_EQ(frames, std::vector<long>({0, 1, 2, 3}));
    ASSERT_EQ(backend.presented.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(backend.presented[i], view->buffer);
        EXPECT_EQ(shown[i], view->buffer);
    }
}

TEST_F(RunLoopTest, SleepsUntilTheNextTickAndNeverAsksForAnEarlierWakeUp) {
    markEvery(0.25);
    run(3);
    // One wait per frame, each until the next grid point: no spinning in between.
    ASSERT_EQ(backend.deadlines.size(), 3u);
    EXPECT_EQ(backend.deadlines[0], 0.25);
    EXPECT_EQ(backend.deadlines[1], 0.5);
    EXPECT_EQ(backend.deadlines[2], 0.75);
}

TEST_F(RunLoopTest, AFrameThatOverrunsIsFollowedByOneTickNotABurst) {
    markEvery(0.25);
    // The third wait comes back 1.6 s late, as after a stalled frame.
    backend.advance = [this](double now, double deadline) {
        return backend.deadlines.size() == 3 ? deadline + 1.6 : std::fmax(now, deadline);
    };
    run(6);
    EXPECT_EQ(ticks, 6);
    EXPECT_EQ(view->draws, 6);
    // Woken at 2.35, the loop drew one frame and then slept until the next grid point.
    ASSERT_GE(backend.deadlines.size(), 5u);
    EXPECT_EQ(backend.deadlines[3], 2.5);
    EXPECT_EQ(backend.deadlines[4], 2.75);
}

TEST_F(RunLoopTest, HiddenOrMissingWindowsAreNotDrawn) {
    markEvery(0.25);
    window->_setHidden(true);
    backend.maxWaits = 3;
    EXPECT_EQ(run(0), 0);
    EXPECT_EQ(view->draws, 0);
    EXPECT_TRUE(backend.presented.empty());
}

TEST_F(RunLoopTest, TouchesReachTheKeyWindowsContentViewInOrderBeforeThePassesTimers) {
    markEvery(0.25);
    const TouchEvent::Phase phases[] = {TouchEvent::Phase::Down, TouchEvent::Phase::Dragged,
                                        TouchEvent::Phase::Up};
    float x = 1;
    for (TouchEvent::Phase phase : phases) {
        TouchEvent t;
        t.phase = phase;
        t.event.location = CGPoint{x++, 2};
        t.event.fingerCount = 2;
        backend.pendingInput.emplace_back(t);
    }
    run(2);
    ASSERT_EQ(view->touches.size(), 3u);
    EXPECT_EQ(view->touches[0].phase, 'D');
    EXPECT_EQ(view->touches[1].phase, 'M');
    EXPECT_EQ(view->touches[2].phase, 'U');
    EXPECT_EQ(view->touches[2].event.location.x, 3);
    EXPECT_EQ(view->touches[0].event.fingerCount, 2);
    // What came in during a wait counts for the frame the next pass draws.
    EXPECT_EQ(touchesAtTick, (std::vector<size_t>{3, 3}));
}

TEST_F(RunLoopTest, EndsWhenTheBackendSaysSoOrOnAQuitSignal) {
    // No timer: the backend is asked to wait without a deadline and ends the run.
    EXPECT_EQ(run(0), 0);
    EXPECT_EQ(backend.deadlines.size(), 1u);
    EXPECT_TRUE(std::isinf(backend.deadlines[0]));

    markEvery(0.25);
    platform::QuitSignalScope signals;
    backend.advance = [this](double, double deadline) {
        if (ticks == 2) std::raise(SIGTERM);
        return deadline;
    };
    EXPECT_EQ(run(0), 2);
    EXPECT_TRUE(platform::quitSignalRaised());
}

TEST(ShownPixels, FirstBufferInTheLayerTreeDepthFirst) {
    NSAutoreleasePool* pool = (new NSAutoreleasePool)->init();
    CoreSurfaceBufferDescription d;
    d.width = 1;
    d.height = 1;
    d.pitch = 2;
    d.pixelFormat = kCoreSurfacePixelFormat565L;
    d.allocSize = 2;
    CoreSurfaceBufferRef deep = CoreSurfaceBufferCreate(d);
    CoreSurfaceBufferRef later = CoreSurfaceBufferCreate(d);
    LKLayer* root = LKLayer::layer();
    LKLayer* empty = LKLayer::layer();
    LKLayer* branch = LKLayer::layer();
    LKLayer* leaf = LKLayer::layer();
    LKLayer* sibling = LKLayer::layer();
    EXPECT_EQ(platform::shownPixels(root), nullptr);
    root->addSublayer(empty);
    root->addSublayer(branch);
    branch->addSublayer(leaf);
    root->addSublayer(sibling);
    sibling->setContents(later);
    leaf->setContents(deep);
    EXPECT_EQ(platform::shownPixels(root), deep);
    root->setContents(later);
    EXPECT_EQ(platform::shownPixels(root), later); // the layer's own contents come first
    pool->release();
    CoreSurfaceBufferRelease(deep);
    CoreSurfaceBufferRelease(later);
}

} // namespace
