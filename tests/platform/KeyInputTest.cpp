// Key presses from a backend to the application, and window operations from the application
// to the backend, on a backend whose clock the test moves.
#include "ApplicationRunner.h"
#include "RunnerDoubles.h"

#include "platform/KeyResponder.h"
#include "platform/WindowControl.h"

#include "KeyPresses.h"

#include <gtest/gtest.h>

namespace {

using platform::Key;
using platform::KeyEvent;
using runner_doubles::ManualClockBackend;
using runner_doubles::TickingApp;

// Records every key with the number of touches its view had received by then.
class KeyedApp : public TickingApp, public platform::KeyResponder {
  public:
    // A key paired with how many touches the view had received when the key arrived.
    struct Received {
        KeyEvent key;
        size_t touchesBefore;
    };
    // Static because the test never holds the application instance, which the run makes from
    // UIApplicationClassOf. SetUp clears it between tests.
    static inline std::vector<Received> received;
    void keyDown(const KeyEvent& key) override { received.push_back({key, view->touches.size()}); }
};

// A backend that, in its n-th wait, hands over the input listed for n.
class KeyingBackend : public ManualClockBackend {
  public:
    // deadlines.size() counts the waits so far, so wait n (counting from 0) queues inputAt[n]
    // before the manual-clock base runs. Waits past the list leave pendingInput as the base left
    // it.
    bool wait(double deadline, std::vector<platform::InputEvent>& input) override {
        const size_t n = deadlines.size();
        if (n < inputAt.size()) pendingInput = inputAt[n];
        return ManualClockBackend::wait(deadline, input);
    }
    // Records each window call in order and returns the new state, which toggleFullScreen passes
    // back in the test below.
    bool setFullScreen(bool on) override {
        calls.push_back(on ? "full screen" : "windowed");
        full = on;
        return full;
    }
    bool fullScreen() const override { return full; }
    void setTitle(const std::string& title) override { calls.push_back("title " + title); }

    std::vector<std::vector<platform::InputEvent>> inputAt;
    std::vector<std::string> calls;
    bool full = false;
};

using key_presses::named;
using key_presses::typed;

// Runs App for the given number of frames on the given backend and returns the run's exit code.
template <class App> int runOn(KeyingBackend& backend, long frames) {
    UIApplicationRunOptions options;
    options.maxFrames = frames;
    return platform::runApplication(UIApplicationClassOf<App>(), options, backend);
}

class KeyInputTest : public testing::Test {
  protected:
    // Both the doubles' shared state and the static record are reset, so one test's input cannot
    // appear in the next.
    void SetUp() override {
        runner_doubles::resetDoubles();
        KeyedApp::received.clear();
    }
};

TEST_F(KeyInputTest, KeysAndTouchesOfOneWaitArriveInTheOrderTheyCameIn) {
    KeyingBackend backend;
    platform::TouchEvent down;
    platform::TouchEvent up;
    up.phase = platform::TouchEvent::Phase::Up;
    KeyEvent repeated = typed('.');
    repeated.repeat = true;
    repeated.shift = true;
    // Wait 0 delivers nothing; wait 1 mixes two touches with three keys.
    backend.inputAt = {{}, {down, typed('r'), up, named(Key::F12), repeated}};
    EXPECT_EQ(runOn<KeyedApp>(backend, 4), 0);

    const auto& got = KeyedApp::received;
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].key.character, U'r');
    EXPECT_EQ(got[1].key.key, Key::F12);
    EXPECT_EQ(got[2].key.character, U'.');
    EXPECT_TRUE(got[2].key.repeat);
    EXPECT_TRUE(got[2].key.shift);
    // Each key after the touches that came before it, and before those that came after.
    EXPECT_EQ(got[0].touchesBefore, 1u);
    // 'r' follows only the down, so it sees 1 touch. F12 follows the up, so it sees 2, and the
    // repeated '.' adds no touch before it.
    EXPECT_EQ(got[1].touchesBefore, 2u);
    EXPECT_EQ(got[2].touchesBefore, 2u);
}

TEST_F(KeyInputTest, KeysAnApplicationDoesNotTakeLeaveItsTouchesAloneAndAnEndingWaitDeliversNone) {
    KeyingBackend ignoring;
    platform::TouchEvent down;
    platform::TouchEvent up;
    up.phase = platform::TouchEvent::Phase::Up;
    // TickingApp is not a KeyResponder, so its keys are dropped while both touches still reach the
    // view.
    ignoring.inputAt = {{}, {typed('a'), down, typed('b'), up}};
    size_t touches = 0;
    // Keeps the touch count of each tick; only the last value is checked.
    TickingApp::onTick = [&](TickingApp& app) { touches = app.view->touches.size(); };
    EXPECT_EQ(runOn<TickingApp>(ignoring, 2), 0);
    EXPECT_EQ(touches, 2u);

    runner_doubles::resetDoubles();
    KeyingBackend keyed;
    // 'c' comes in the wait that ends the run: it is never delivered.
    keyed.inputAt = {{}, {typed('d')}, {typed('c')}};
    keyed.maxWaits = 2;
    // The run here is ended by the backend's wait limit, not by the frame count.
    EXPECT_EQ(runOn<KeyedApp>(keyed, 0), 0);
    ASSERT_EQ(KeyedApp::received.size(), 1u);
    EXPECT_EQ(KeyedApp::received[0].key.character, U'd');
}

TEST_F(KeyInputTest, WindowOperationsGoToTheBackendOfTheRunAndNowhereOutsideOne) {
    KeyingBackend backend;
    std::vector<bool> states;
    TickingApp::onTick = [&](TickingApp& app) {
        // Only on the first tick, so each window call happens once.
        if (app.tickDates.size() != 1) return;
        states.push_back(platform::toggleFullScreen());
        states.push_back(platform::isFullScreen());
        states.push_back(platform::toggleFullScreen());
        platform::setWindowTitle("water-demo 30 frames/s");
    };
    EXPECT_EQ(runOn<TickingApp>(backend, 2), 0);
    // The toggle turns full screen on and then off, and isFullScreen reads the backend's state in
    // between.
    EXPECT_EQ(states, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"full screen", "windowed",
                                                       "title water-demo 30 frames/s"}));
    // Once the run has ended, no backend is current, so these give false and setWindowTitle
    // reaches nothing.
    EXPECT_FALSE(platform::toggleFullScreen());
    EXPECT_FALSE(platform::isFullScreen());
    platform::setWindowTitle("nobody sees this"); // no backend, nothing to do
    EXPECT_EQ(backend.calls.size(), 3u);
}

// The headless backend's toggle returns false on every tick; realTime is off so the two frames do
// not wait on the clock.
TEST_F(KeyInputTest, TheHeadlessBackendHasNoWindowToSwitch) {
    std::vector<bool> states;
    TickingApp::onTick = [&](TickingApp&) { states.push_back(platform::toggleFullScreen()); };
    UIApplicationRunOptions options;
    options.backend = UIApplicationRunOptions::Backend::Headless;
    options.realTime = false;
    options.maxFrames = 2;
    // argv gets a writable name and ends in null, as main's arguments do.
    char name[] = "water-test";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(UIApplicationMain(1, argv, UIApplicationClassOf<TickingApp>(), options), 0);
    EXPECT_EQ(states, (std::vector<bool>{false, false}));
}

} // namespace
