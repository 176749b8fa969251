/*
 * Tests LKLayer's ownership rules on top of NSObject reference counting. The layer() factory
 * returns an autoreleased layer, so each test opens an NSAutoreleasePool first and keeps a layer
 * past it only by retaining it. A parent retains its sublayers in the order added and releases
 * them when it goes. Frame, contents and opacity are set and read back.
 */
#include "platform/LKLayer.h"

#include <gtest/gtest.h>

namespace {

TEST(LKLayer, FactoryLayerIsAutoreleased) {
    NSAutoreleasePool* pool = (new NSAutoreleasePool)->init();
    LKLayer* layer = LKLayer::layer();
    layer->retain(); // the caller's own reference, as a view keeps it
    // Two references: the one the pool will release, plus the retain.
    EXPECT_EQ(layer->retainCount(), 2);
    pool->release();
    EXPECT_EQ(layer->retainCount(), 1);
    EXPECT_FALSE(layer->isOpaque());
    EXPECT_EQ(layer->contents(), nullptr);
    layer->release();
}

TEST(LKLayer, SublayersAreRetainedInOrderAndReleasedWithTheirParent) {
    NSAutoreleasePool* pool = (new NSAutoreleasePool)->init();
    auto* parent = static_cast<LKLayer*>(LKLayer::layer()->retain());
    LKLayer* first = LKLayer::layer();
    LKLayer* second = LKLayer::layer();
    first->retain();
    parent->addSublayer(first);
    parent->addSublayer(second);
    // Adding itself or null is ignored, leaving two sublayers.
    parent->addSublayer(parent); // a layer cannot contain itself
    parent->addSublayer(nullptr);
    pool->release(); // second now lives only through its parent
    ASSERT_EQ(parent->sublayers().size(), 2u);
    EXPECT_EQ(parent->sublayers()[0], first);
    EXPECT_EQ(parent->sublayers()[1], second);
    // first holds its own retain plus the parent's; second, after the pool drains, holds only the
    // parent's.
    EXPECT_EQ(first->retainCount(), 2);
    EXPECT_EQ(second->retainCount(), 1);
    parent->release();
    EXPECT_EQ(first->retainCount(), 1);
    first->release();
}

TEST(LKLayer, ShowsABufferOverItsFrame) {
    NSAutoreleasePool* pool = (new NSAutoreleasePool)->init();
    LKLayer* layer = LKLayer::layer();
    CoreSurfaceBufferRef buffer =
        CoreSurfaceBufferCreate({true, "PurpleGFXMem", 4, 2, 2, kCoreSurfacePixelFormat565L, 8});
    // A fractional width is kept as given, not rounded.
    layer->setFrame(CGRectMake(0, 0, 100.7f, 2));
    layer->setContents(buffer);
    layer->setOpaque(true);
    EXPECT_EQ(layer->frame().size.width, 100.7f);
    EXPECT_EQ(layer->contents(), buffer);
    EXPECT_TRUE(layer->isOpaque());
    pool->release();
    // The buffer came from CoreSurfaceBufferCreate, not the pool, so the test releases it itself
    // after the pool.
    CoreSurfaceBufferRelease(buffer);
}

} // namespace
