// Timers on the main run loop, driven by a clock the test moves.
#include "RunLoop.h"
#include "RunnerDoubles.h"

#include "platform/NSTimer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using platform::RunLoop;
using runner_doubles::ManualClockBackend;

// The timer's target: each tick counts, records the timer's fireDate as seen inside the action,
// then runs `then`, so a test can act from within a delivery. `timer` is read on every tick, so it
// must be set before the first one, which every() does.
struct Counter {
    int ticks = 0;
    std::vector<double> dates;
    NSTimer* timer = nullptr;
    std::function<void()> then;
    void tick() {
        ++ticks;
        dates.push_back(timer->fireDate());
        if (then) then();
    }
};

// RunLoop::main() is one loop shared by every test. SetUp makes it read "now" from this fixture's
// manual clock. TearDown removes all timers before detaching the clock, so no timer that points at
// a finished test's Counter is left to fire in a later test.
class TimerTest : public testing::Test {
  protected:
    void SetUp() override { RunLoop::main().setBackend(&clock); }
    void TearDown() override {
        RunLoop::main().removeAllTimers();
        RunLoop::main().setBackend(nullptr);
    }
    // Schedules Counter::tick on the main loop and stores the timer in the counter before any tick
    // can read it. The first fire date is clock.clock plus the interval.
    NSTimer* every(double interval, Counter& c, bool repeats = true) {
        c.timer =
            NSTimer::scheduledTimerWithTimeInterval(interval, &c, &Counter::tick, nullptr, repeats);
        return c.timer;
    }
    // Whatever clock.clock holds when a timer is scheduled is its start. Tests that never set it
    // start from 0, as the 0.5 first date in the fire test shows.
    ManualClockBackend clock;
};

TEST_F(TimerTest, RepeatingTimerTicksOnItsGridAndOnlyWhenDue) {
    // The grid is 1000.033, 1000.066, and so on. The expected values are computed as start plus n
    // times the interval, and the exact comparisons depend on the loop computing them the same
    // way.
    clock.clock = 1000.0;
    Counter c;
    NSTimer* t = every(0.033, c);
    EXPECT_EQ(t->fireDate(), 1000.0 + 0.033);
    EXPECT_EQ(RunLoop::main().nextFireTime(), t->fireDate());
    // One millisecond before the first grid point nothing is due, so nothing is delivered.
    RunLoop::main().fireDueTimers(1000.0 + 0.032);
    EXPECT_EQ(c.ticks, 0);
    // Each call lands exactly on the nth grid point and delivers exactly one tick.
    for (int n = 1; n <= 5; ++n)
        RunLoop::main().fireDueTimers(1000.0 + double(n) * 0.033);
    ASSERT_EQ(c.ticks, 5);
    // Inside the action the date is that of the tick being delivered.
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(c.dates[size_t(n - 1)], 1000.0 + double(n) * 0.033) << n;
    // After the fifth delivery the timer already points at the sixth grid point.
    EXPECT_EQ(t->fireDate(), 1000.0 + 6 * 0.033);
}

TEST_F(TimerTest, ManyTicksLaterTheGridHasNotDrifted) {
    clock.clock = 1000.0;
    Counter c;
    NSTimer* t = every(0.033, c);
    // Each tick a little late, as a real loop is: anchoring keeps the error from adding up,
    // where adding the interval to the previous date would be off by about 1e-8 here.
    for (int n = 1; n <= 100000; ++n)
        RunLoop::main().fireDueTimers(t->fireDate() + 1e-4);
    ASSERT_EQ(c.ticks, 100000);
    // The 100000th grid point is 1000 + 3300. The 1e-9 tolerance is below the error that adding
    // the interval each time would build up.
    EXPECT_NEAR(c.dates.back(), 1000.0 + 100000 * 0.033, 1e-9);
}

// Traced with i = 0.25 from 0: at now 0.35 the tick due at 0.25 is sent once, and the next date is
// 0.5. At now 1.0, which is exactly a grid point, the next date is 1.25, so a point equal to now
// counts as already passed. At now 10.1875 it is 10.25, however many points were missed.
TEST_F(TimerTest, LateTickFiresOnceAndSkipsToTheNextGridPointAfterNow) {
    const double i = 0.25; // exactly representable, so grid points compare exactly
    const struct {
        const char* what;
        double now;
        double next;
    } cases[] = {
        {"a little late", 1 * i + 0.1, 2 * i},
        {"half an interval past the next tick", 2.5 * i, 3 * i},
        {"exactly on a later tick", 4 * i, 5 * i},
        {"many ticks late", 40.75 * i, 41 * i},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from 0, so its first due date is i.
        clock.clock = 0;
        Counter counter;
        NSTimer* t = every(i, counter);
        RunLoop::main().fireDueTimers(c.now);
        EXPECT_EQ(counter.ticks, 1);
        EXPECT_EQ(counter.dates.at(0), i); // the tick that was due first
        EXPECT_EQ(t->fireDate(), c.next);
        RunLoop::main().fireDueTimers(c.now); // nothing more is due at the same time
        EXPECT_EQ(counter.ticks, 1);
        // The counter lives only for one loop pass, so its timer has to be gone before the next
        // case.
        RunLoop::main().removeAllTimers();
    }
}

// A one-shot timer delivers once at 10.0 and is then removed. With no timers left, nextFireTime
// reports infinity.
TEST_F(TimerTest, OneShotFiresOnceAndLeavesTheLoop) {
    Counter c;
    every(0.5, c, false);
    RunLoop::main().fireDueTimers(10.0);
    RunLoop::main().fireDueTimers(20.0);
    EXPECT_EQ(c.ticks, 1);
    EXPECT_EQ(RunLoop::main().timerCount(), 0u);
    EXPECT_TRUE(std::isinf(RunLoop::main().nextFireTime()));
}

// The action invalidates its own timer on the second tick. The three later calls deliver nothing,
// and the loop holds no timers.
TEST_F(TimerTest, TimerInvalidatedInItsOwnActionStopsAndLeavesTheLoop) {
    Counter c;
    every(0.5, c);
    c.then = [&] {
        if (c.ticks == 2) c.timer->invalidate();
    };
    for (int n = 1; n <= 5; ++n)
        RunLoop::main().fireDueTimers(0.5 * n);
    EXPECT_EQ(c.ticks, 2);
    EXPECT_EQ(RunLoop::main().timerCount(), 0u);
}

// At 1.0 both timers are due. fast (due 0.5) goes before slow (due 0.75) and invalidates slow, so
// slow's due tick is never sent. fast itself ticks once, not for both 0.5 and 1.0.
TEST_F(TimerTest, DueTimersFireEarliestFirstAndEachActionCanStopALaterOne) {
    Counter slow, fast;
    std::vector<char> order;
    every(0.75, slow);
    every(0.5, fast);
    slow.then = [&] { order.push_back('s'); };
    fast.then = [&] {
        order.push_back('f');
        slow.timer->invalidate();
    };
    RunLoop::main().fireDueTimers(1.0);
    EXPECT_EQ(order, std::vector<char>({'f'}));
    EXPECT_EQ(slow.ticks, 0);
}

// The clock is at 0.5 while outer's action runs, so inner is scheduled from 0.5 and first becomes
// due at 1.0.
TEST_F(TimerTest, TimerScheduledByAnActionWaitsForItsOwnDueTime) {
    Counter outer, inner;
    every(0.5, outer, false);
    outer.then = [&] { every(0.5, inner); };
    clock.clock = 0.5;
    RunLoop::main().fireDueTimers(0.5);
    EXPECT_EQ(inner.ticks, 0);
    EXPECT_EQ(RunLoop::main().nextFireTime(), 1.0);
    RunLoop::main().fireDueTimers(1.0);
    EXPECT_EQ(inner.ticks, 1);
}

// NaN fails every comparison, so it has to be caught alongside zero and negatives. All three
// become 0.0001, counted from the clock.
TEST_F(TimerTest, IntervalsThatAreNotPositiveBecomeATenthOfAMillisecond) {
    const double cases[] = {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()};
    for (double interval : cases) {
        SCOPED_TRACE(interval);
        Counter c;
        NSTimer* t = every(interval, c);
        EXPECT_EQ(t->timeInterval(), 0.0001);
        EXPECT_EQ(t->fireDate(), clock.clock + 0.0001);
        RunLoop::main().removeAllTimers();
    }
}

// fire() sends the action at once. A repeating timer keeps its next date of 0.5 and stays valid. A
// one-shot timer becomes invalid, and firing it again sends nothing.
TEST_F(TimerTest, FireSendsNowWithoutMovingTheScheduleAndEndsAOneShot) {
    Counter repeating, once;
    NSTimer* r = every(0.5, repeating);
    NSTimer* o = every(0.5, once, false);
    r->fire();
    o->fire();
    EXPECT_EQ(repeating.ticks, 1);
    EXPECT_EQ(r->fireDate(), 0.5);
    EXPECT_TRUE(r->isValid());
    EXPECT_EQ(once.ticks, 1);
    EXPECT_FALSE(o->isValid());
    o->fire(); // an invalid timer sends nothing
    EXPECT_EQ(once.ticks, 1);
}

} // namespace
