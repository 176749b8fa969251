/*
 * Tests NSObject reference counting and the autorelease pool stack, using LifeProbe, which bumps a
 * counter when destroyed. An object starts with one reference; retain adds one, release drops one,
 * and the last release destroys it. autorelease defers one release to the innermost pool. Pools
 * nest as a stack, and releasing a pool drains it together with any pools pushed after it.
 */
#include "LifeProbe.h"

#include <gtest/gtest.h>

namespace {

// A pool joins the stack through init, not through new; the last test relies on this.
NSAutoreleasePool* newPool() {
    return (new NSAutoreleasePool)->init();
}

TEST(NSObject, LastReleaseDestroysAndRetainDefersIt) {
    int destroyed = 0;
    auto* probe = new LifeProbe(&destroyed);
    EXPECT_EQ(probe->retainCount(), 1);
    EXPECT_EQ(probe->retain(), probe);
    EXPECT_EQ(probe->retainCount(), 2);
    probe->release();
    EXPECT_EQ(destroyed, 0);
    probe->release();
    EXPECT_EQ(destroyed, 1);
}

TEST(NSAutoreleasePool, KeepsObjectsUntilItIsReleasedAndReleasesEachReferenceOnce) {
    int destroyed = 0;
    NSAutoreleasePool* pool = newPool();
    auto* once = new LifeProbe(&destroyed);
    once->autorelease();
    auto* twice = new LifeProbe(&destroyed);
    twice->retain();
    twice->autorelease();
    // twice now has two references and two pending releases, so the drain destroys it. kept has
    // two references and one pending release, so it survives.
    twice->autorelease();
    auto* kept = new LifeProbe(&destroyed);
    kept->retain();
    kept->autorelease();
    EXPECT_EQ(destroyed, 0);
    pool->release();
    EXPECT_EQ(destroyed, 2); // once and twice; kept still holds one reference
    EXPECT_EQ(kept->retainCount(), 1);
    kept->release();
    EXPECT_EQ(destroyed, 3);
}

TEST(NSAutoreleasePool, AutoreleaseGoesToTheInnermostPool) {
    int outerDestroyed = 0;
    int innerDestroyed = 0;
    NSAutoreleasePool* outer = newPool();
    (new LifeProbe(&outerDestroyed))->autorelease();
    NSAutoreleasePool* inner = newPool();
    (new LifeProbe(&innerDestroyed))->autorelease();
    inner->release();
    EXPECT_EQ(innerDestroyed, 1);
    EXPECT_EQ(outerDestroyed, 0);
    // The outer pool is the innermost again.
    (new LifeProbe(&outerDestroyed))->autorelease();
    outer->release();
    EXPECT_EQ(outerDestroyed, 2);
}

TEST(NSAutoreleasePool, ReleasingAnOuterPoolDrainsThePoolsInsideIt) {
    int destroyed = 0;
    NSAutoreleasePool* outer = newPool();
    // The two inner pools are never released by name; releasing outer drains them as well.
    newPool();
    (new LifeProbe(&destroyed))->autorelease();
    newPool();
    (new LifeProbe(&destroyed))->autorelease();
    outer->release();
    EXPECT_EQ(destroyed, 2);
    // No pool is left: a new one is the only one.
    NSAutoreleasePool* fresh = newPool();
    (new LifeProbe(&destroyed))->autorelease();
    fresh->release();
    EXPECT_EQ(destroyed, 3);
}

TEST(NSAutoreleasePool, DrainsObjectsAutoreleasedWhileItDrains) {
    int destroyed = 0;
    NSAutoreleasePool* pool = newPool();
    auto* late = new LifeProbe(&destroyed);
    (new LifeProbe(&destroyed, [late] { late->autorelease(); }))->autorelease();
    pool->release();
    EXPECT_EQ(destroyed, 2);
}

TEST(NSAutoreleasePool, APoolNeverInitialisedCollectsNothing) {
    int destroyed = 0;
    NSAutoreleasePool* pool = newPool();
    // Never given init, so it is not on the stack: the next autorelease goes to pool, and
    // releasing stray drains nothing.
    auto* stray = new NSAutoreleasePool; // not pushed
    (new LifeProbe(&destroyed))->autorelease();
    stray->release();
    EXPECT_EQ(destroyed, 0);
    pool->release();
    EXPECT_EQ(destroyed, 1);
}

} // namespace
