// Windows: the content view's references, the key window, visibility.
#include "platform/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// Counts its own destruction in the caller's integer. The destructor is protected, so the view can
// be ended only through release.
class ProbeView : public UIView {
  public:
    explicit ProbeView(int* destroyed) : destroyed_(destroyed) {}

  protected:
    ~ProbeView() override { ++*destroyed_; }

  private:
    int* destroyed_;
};

// Returns whatever initWithContentRect returns, which is null when the rectangle is refused.
UIWindow* newWindow() {
    return (new UIWindow)->initWithContentRect(CGRectMake(0, 0, 320, 480));
}

TEST(UIWindow, ContentViewIsRetainedWhileShownAndReleasedOnceWhenReplacedOrDestroyed) {
    int destroyed = 0;
    UIWindow* window = newWindow();
    ASSERT_NE(window, nullptr);
    auto* first = new ProbeView(&destroyed);
    auto* second = new ProbeView(&destroyed);
    window->setContentView(first);
    // Two references: the creator's and the window's.
    EXPECT_EQ(first->retainCount(), 2);
    window->setContentView(first); // the same view again must not destroy it
    EXPECT_EQ(first->retainCount(), 2);
    first->release(); // the creator lets go: the window keeps it alive
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(window->contentView(), first);
    // The creator has already released first, so the window's release on replacement destroys it.
    window->setContentView(second);
    EXPECT_EQ(destroyed, 1); // the window's reference was the last one
    // Clearing the content view drops the window's reference to second and leaves only the
    // creator's.
    window->setContentView(nullptr);
    EXPECT_EQ(second->retainCount(), 1);
    window->setContentView(second);
    second->release();
    // second's creator reference is already gone, so releasing the window ends second too.
    window->release();
    EXPECT_EQ(destroyed, 2);
}

TEST(UIWindow, KeyWindowIsTheLastMadeKeyAndForgetsADestroyedWindow) {
    UIWindow* a = newWindow();
    UIWindow* b = newWindow();
    a->makeKey(nullptr);
    EXPECT_EQ(UIWindow::keyWindow(), a);
    EXPECT_TRUE(a->isKey());
    b->makeKey(nullptr);
    EXPECT_EQ(UIWindow::keyWindow(), b);
    EXPECT_FALSE(a->isKey());
    // Releasing a window that is not key leaves the key window as it was. Releasing the key window
    // clears it to null.
    a->release();
    EXPECT_EQ(UIWindow::keyWindow(), b);
    b->release();
    EXPECT_EQ(UIWindow::keyWindow(), nullptr);
}

TEST(UIWindow, VisibleOnlyWhenOrderedFrontAndNotHidden) {
    UIWindow* window = newWindow();
    EXPECT_FALSE(window->isVisible()); // new windows start hidden
    window->orderFront(nullptr);
    // Being ordered front is not enough while the window is hidden.
    EXPECT_FALSE(window->isVisible());
    window->_setHidden(false);
    EXPECT_TRUE(window->isVisible());
    window->_setHidden(true);
    EXPECT_FALSE(window->isVisible());
    window->release();
}

TEST(UIWindow, RectanglesNoViewCanCoverGiveNoWindow) {
    auto* window = new UIWindow;
    EXPECT_EQ(window->initWithContentRect(CGRectMake(0, 0, -1, 480)), nullptr);
    // A refused window still belongs to its creator and must be released.
    window->release();
}

} // namespace
