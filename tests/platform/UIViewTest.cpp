/*
 * Drives UIView through a subclass that counts drawRect calls and remembers the rectangle it was
 * given. initWithFrame stores the frame and creates a backing layer that only the view holds, and
 * it returns null for frames with a negative, NaN or infinite part. setNeedsDisplay only marks the
 * view, and displayIfNeeded draws a marked view once with its bounds. A mark made during drawRect
 * is still set after the pass, so it is drawn in the following pass. Views are made with new and
 * ended with release.
 */
#include "platform/UIView.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// markAgainWhileDrawing lets a test call setNeedsDisplay from inside drawRect.
class CountingView : public UIView {
  public:
    void drawRect(CGRect rect) override {
        ++draws;
        lastRect = rect;
        if (markAgainWhileDrawing) setNeedsDisplay();
    }
    int draws = 0;
    CGRect lastRect;
    bool markAgainWhileDrawing = false;
};

TEST(UIView, InitialisationSetsFrameAndABackingLayerOverIt) {
    auto* view = new CountingView;
    // No layer exists until initialisation.
    EXPECT_EQ(view->layer(), nullptr);
    ASSERT_EQ(view->initWithFrame(CGRectMake(10, 20, 320, 480)), view);
    EXPECT_EQ(view->frame().origin.x, 10);
    EXPECT_EQ(view->frame().size.height, 480);
    ASSERT_NE(view->layer(), nullptr);
    EXPECT_EQ(view->layer()->frame().size.width, 320);
    EXPECT_EQ(view->layer()->retainCount(), 1); // the view's own reference, not a pool's
    EXPECT_FALSE(view->needsDisplay());
    view->release();
}

TEST(UIView, FramesNoLayerCanCoverAreRefused) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        CGRect frame;
        bool accepted;
    } cases[] = {
        {"full screen", CGRectMake(0, 0, 320, 480), true},
        {"empty", CGRectMake(0, 0, 0, 0), true},
        {"fractional", CGRectMake(0.5f, 0, 100.7f, 1), true},
        {"negative width", CGRectMake(0, 0, -1, 480), false},
        {"negative height", CGRectMake(0, 0, 320, -0.5f), false},
        {"NaN width", CGRectMake(0, 0, nan, 480), false},
        {"infinite height", CGRectMake(0, 0, 320, inf), false},
        {"NaN origin", CGRectMake(nan, 0, 320, 480), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* view = new CountingView;
        // Each refused frame has a negative size, or a NaN or infinite component, while zero and
        // fractional sizes are accepted.
        EXPECT_EQ(view->initWithFrame(c.frame) != nullptr, c.accepted);
        view->release(); // a refused view still belongs to its creator
    }
}

TEST(UIView, DisplayPassDrawsOnlyMarkedViewsOnceWithTheirBounds) {
    auto* view = new CountingView;
    view->initWithFrame(CGRectMake(5, 6, 32, 48));
    view->displayIfNeeded();
    EXPECT_EQ(view->draws, 0);
    view->setNeedsDisplay();
    // Two marks before one pass still give one draw.
    view->setNeedsDisplay();
    view->displayIfNeeded();
    EXPECT_EQ(view->draws, 1);
    EXPECT_FALSE(view->needsDisplay());
    // drawRect gets the bounds at origin 0 with the frame's size, not the frame at (5, 6).
    EXPECT_EQ(view->lastRect.origin.x, 0);
    EXPECT_EQ(view->lastRect.size.width, 32);
    EXPECT_EQ(view->lastRect.size.height, 48);
    view->displayIfNeeded();
    EXPECT_EQ(view->draws, 1);
    // A view that asks again while drawing is drawn in the next pass, not in this one.
    view->markAgainWhileDrawing = true;
    view->setNeedsDisplay();
    view->displayIfNeeded();
    EXPECT_EQ(view->draws, 2);
    // The pass cleared the mark before drawRect set it again, so the mark remains.
    EXPECT_TRUE(view->needsDisplay());
    view->release();
}

} // namespace
