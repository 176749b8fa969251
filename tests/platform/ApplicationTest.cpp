// The runner end to end on the headless backend: the application's life, its frames, the
// screen it is given and the ways a run ends.
#include "RunnerDoubles.h"

#include "platform/ScreenLimits.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace {

using runner_doubles::journal;
using runner_doubles::PaintingView;
using runner_doubles::TickingApp;

// Drives the runner end to end by calling UIApplicationMain with the TickingApp double on the
// headless backend, then reads what the doubles recorded: the shared journal of events, their
// destruction counters, the tick dates and the view's draw count. Each test follows the same
// order: reset the doubles, set TickingApp's static hooks (onTick, interval), build options with
// headless() and optional onFrame, stopAfterFrame or result, run, then check. Several tests change
// process-wide state (signal dispositions, the file-size limit, the status bar height) and put it
// back before they end, so later tests start from the defaults.
UIApplicationRunOptions headless(long maxFrames, bool realTime = false) {
    UIApplicationRunOptions o;
    o.backend = UIApplicationRunOptions::Backend::Headless;
    o.maxFrames = maxFrames;
    o.realTime = realTime;
    return o;
}

// argv needs writable char arrays, so the program name is copied into a local buffer; that name is
// the prefix the refused-options test looks for on stderr. The return value is UIApplicationMain's
// exit code: 0 for a run that ended, 1 for refused options.
int run(const UIApplicationRunOptions& options) {
    char name[] = "water-test";
    char* argv[] = {name, nullptr};
    return UIApplicationMain(1, argv, UIApplicationClassOf<TickingApp>(), options);
}

// Adds user and system time as seconds plus microseconds times 1e-6; for example 1 s 250000 us of
// user time and 0 s 500000 us of system time give 1.75.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

class ApplicationTest : public testing::Test {
  protected:
    // The doubles keep static hooks, counters and the journal, so each test starts from a reset;
    // tests that run several times in a loop also reset before each run.
    void SetUp() override { runner_doubles::resetDoubles(); }
};

TEST_F(ApplicationTest, LaunchThenFramesThenTerminationOnceThenTheApplicationIsReleased) {
    UIApplication* during = nullptr;
    TickingApp::onTick = [&](TickingApp&) { during = UIApplication::sharedApplication(); };
    // Three frames give three tick and draw pairs, then one terminate, and the view is released
    // before the application.
    EXPECT_EQ(run(headless(3)), 0);
    const std::vector<std::string> expected = {
        "launch", "tick", "draw",      "tick",           "draw",
        "tick",   "draw", "terminate", "view destroyed", "app destroyed"};
    EXPECT_EQ(journal(), expected);
    EXPECT_NE(during, nullptr);
    EXPECT_EQ(UIApplication::sharedApplication(), nullptr);
    EXPECT_EQ(TickingApp::destroyed, 1);
    EXPECT_EQ(PaintingView::destroyed, 1);
}

TEST_F(ApplicationTest, ATickOnlyMarksTheViewAndTheDisplayPassDrawsItOncePerTick) {
    bool drewDuringTick = true;
    int ticks = 0, draws = 0;
    TickingApp::onTick = [&](TickingApp& app) {
        drewDuringTick = app.drewDuringTick;
        ticks = int(app.tickDates.size());
        draws = app.view->draws;
    };
    run(headless(10));
    EXPECT_FALSE(drewDuringTick);
    EXPECT_EQ(ticks, 10);
    // onTick reads the count during the tick, and a frame is drawn only after its tick, so the
    // tenth tick sees nine draws.
    EXPECT_EQ(draws, 9); // the tenth tick's frame is drawn after it
}

TEST_F(ApplicationTest, VirtualClockTicksAtExactMultiplesOfTheInterval) {
    std::vector<double> dates;
    TickingApp::onTick = [&](TickingApp& app) { dates = app.tickDates; };
    run(headless(300));
    ASSERT_EQ(dates.size(), 300u);
    // The dates are compared bit for bit with n times 0.033, so a clock that added the interval
    // again at each tick would drift by rounding and fail.
    for (size_t n = 1; n <= dates.size(); ++n)
        ASSERT_EQ(dates[n - 1], double(n) * 0.033) << "tick " << n;
}

TEST_F(ApplicationTest, StopsAfterMaxFramesAndHandsEachFramesPixelsToOnFrame) {
    // One frame, two frames and a larger count, each with its own reset so the frame numbers and
    // pixels start again at zero.
    for (long maxFrames : {1L, 2L, 31L}) {
        SCOPED_TRACE(maxFrames);
        runner_doubles::resetDoubles();
        const CoreSurfaceBuffer* viewBuffer = nullptr;
        TickingApp::onTick = [&](TickingApp& app) { viewBuffer = app.view->buffer; };
        std::vector<long> numbers;
        std::vector<uint16_t> firstPixels;
        UIApplicationRunOptions o = headless(maxFrames);
        o.onFrame = [&](long frame, const CoreSurfaceBuffer& pixels) {
            numbers.push_back(frame);
            EXPECT_EQ(&pixels, viewBuffer);
            EXPECT_EQ(pixels.width(), 320);
            EXPECT_EQ(pixels.height(), 480);
            firstPixels.push_back(pixels.pixel(319, 479));
        };
        EXPECT_EQ(run(o), 0);
        ASSERT_EQ(long(numbers.size()), maxFrames);
        for (long i = 0; i < maxFrames; ++i) {
            EXPECT_EQ(numbers[size_t(i)], i);
            // (319, 479) is the bottom-right pixel of the 320 x 480 buffer; frame i, counted from
            // 0, shows i + 1 there.
            EXPECT_EQ(firstPixels[size_t(i)], uint16_t(i + 1)); // the view paints its count
        }
    }
}

TEST_F(ApplicationTest, ScreenSizeFromTheOptionsIsTheFullScreenContentArea) {
    // Up to the largest side the command lines accept (a thin strip: a cheap buffer).
    constexpr int kLargest = platform::kLargestScreenSide;
    const struct {
        int width, height;
    } sizes[] = {{320, 480}, {640, 960}, {1, 1}, {kLargest, 1}, {1, kLargest}};
    for (const auto& s : sizes) {
        CGRect during;
        TickingApp::onTick = [&](TickingApp&) {
            during = UIHardware::fullScreenApplicationContentRect();
        };
        UIApplicationRunOptions o = headless(1);
        o.screenWidth = s.width;
        o.screenHeight = s.height;
        run(o);
        EXPECT_EQ(during.origin.y, 0);
        EXPECT_EQ(during.size.width, float(s.width));
        EXPECT_EQ(during.size.height, float(s.height));
    }
    // Once the run is over the rectangle is back at 320 x 480, so the size a run was given does
    // not outlive that run.
    const CGRect after = UIHardware::fullScreenApplicationContentRect();
    EXPECT_EQ(after.size.width, 320);
    EXPECT_EQ(after.size.height, 480);
}

TEST(UIHardware, StatusBarCoversTheTopOfTheScreenWithinItsBounds) {
    const struct {
        float set, height;
    } cases[] = {{20, 20}, {0, 0}, {-5, 0}, {std::nanf(""), 0}, {1000, 480}};
    for (const auto& c : cases) {
        UIHardware::_setStatusBarHeight(c.set);
        EXPECT_EQ(UIHardware::statusBarHeight(), c.height) << c.set;
        const CGRect r = UIHardware::fullScreenApplicationContentRect();
        EXPECT_EQ(r.origin.y, c.height);
        EXPECT_EQ(r.size.height, 480 - c.height);
    }
    // Puts the bar back to zero so later tests see the whole screen as content.
    UIHardware::_setStatusBarHeight(0);
}

TEST_F(ApplicationTest, RealTimeTicksKeepTheirRateAndSleepInBetween) {
    TickingApp::interval = 0.02;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpuSeconds();
    run(headless(15, true));
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = cpuSeconds() - cpuStart;
    // 15 ticks at 0.02 s take at least 0.3 s; the 5 ms allowance covers timer granularity.
    EXPECT_GE(wall, 15 * 0.02 - 0.005);
    EXPECT_LT(wall, 15 * 0.02 + 0.5); // generous: the machine may be busy
    // A loop that polled instead of sleeping would burn the whole wall time.
    EXPECT_LT(cpu, wall * 0.3);
}

// Its body is empty: the test only compares its address after the runs.
extern "C" void formerHandler(int) {}

TEST_F(ApplicationTest, SignalEndsTheRunGracefullyAndTheFormerHandlerComesBack) {
    struct sigaction mine = {}, before = {}, after = {};
    mine.sa_handler = formerHandler;
    // The previous SIGTERM disposition is kept in before and restored when the test ends.
    sigaction(SIGTERM, &mine, &before);
    for (int sig : {SIGINT, SIGTERM}) {
        for (bool realTime : {false, true}) {
            SCOPED_TRACE(sig);
            runner_doubles::resetDoubles();
            TickingApp::interval = 0.01;
            TickingApp::onTick = [&](TickingApp& app) {
                // With maxFrames 0 the run only stops when the signal arrives on the third tick.
                if (app.tickDates.size() == 3) std::raise(sig);
            };
            EXPECT_EQ(run(headless(0, realTime)), 0);
            EXPECT_EQ(std::count(journal().begin(), journal().end(), "terminate"), 1);
            EXPECT_EQ(TickingApp::destroyed, 1);
        }
    }
    sigaction(SIGTERM, nullptr, &after);
    // After every run, including the ones ended by SIGTERM, the handler the runner found must be
    // back.
    EXPECT_EQ(after.sa_handler, formerHandler);
    sigaction(SIGTERM, &before, nullptr);
}

TEST_F(ApplicationTest, TheResultTellsHowManyFramesDrewAndWhichSignalEndedTheRunEarly) {
    // Worked cases: with maxFrames 3 and SIGINT on tick 3 the last frame still completes, so the
    // run counts as finished with quitSignal 0; with stopAfter 2 and SIGTERM on tick 2,
    // stopAfterFrame decides first and quitSignal stays 0.
    const struct {
        const char* what;
        long maxFrames;
        int signalAtTick; // raised during that tick (from 1), 0: none
        int signal;
        long stopAfter; // stopAfterFrame says yes once this many frames drew, 0: never
        long frames;
        int quitSignal;
    } cases[] = {
        {"all frames", 4, 0, 0, 0, 4, 0},
        {"SIGINT before the end", 0, 3, SIGINT, 0, 3, SIGINT},
        {"SIGTERM before the end", 10, 2, SIGTERM, 0, 2, SIGTERM},
        {"a signal while the last frame draws: finished", 3, 3, SIGINT, 0, 3, 0},
        {"the caller stops it", 10, 0, 0, 2, 2, 0},
        {"the caller stops it as a signal arrives", 10, 2, SIGTERM, 2, 2, 0},
        {"SIGHUP: the terminal closed", 0, 2, SIGHUP, 0, 2, SIGHUP},
        {"SIGPIPE: a reader went away", 0, 2, SIGPIPE, 0, 2, SIGPIPE},
        {"SIGXCPU: the processor-time limit", 0, 2, SIGXCPU, 0, 2, SIGXCPU},
        {"SIGXFSZ sent to it", 0, 2, SIGXFSZ, 0, 2, SIGXFSZ},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        runner_doubles::resetDoubles();
        TickingApp::onTick = [&](TickingApp& app) {
            if (long(app.tickDates.size()) == c.signalAtTick) std::raise(c.signal);
        };
        UIApplicationRunOptions o = headless(c.maxFrames);
        long drawn = 0;
        o.onFrame = [&](long, const CoreSurfaceBuffer&) { ++drawn; };
        if (c.stopAfter > 0) o.stopAfterFrame = [&] { return drawn >= c.stopAfter; };
        UIApplicationRunResult result;
        // Both fields start at -1 so that a run that never filled them in fails the checks.
        result.frames = -1;
        result.quitSignal = -1;
        o.result = &result;
        EXPECT_EQ(run(o), 0);
        EXPECT_EQ(result.frames, c.frames);
        EXPECT_EQ(drawn, c.frames);
        EXPECT_EQ(result.quitSignal, c.quitSignal);
        EXPECT_EQ(std::count(journal().begin(), journal().end(), "terminate"), 1);
    }
}

// Signals that do not end a run: one the program was started with ignored (nohup), and the
// SIGXFSZ of the file-size limit, whose write fails with EFBIG for the writer to report.
TEST_F(ApplicationTest, AnIgnoredSignalAndTheFileSizeLimitsOwnSignalLeaveTheRunGoing) {
    // The process id in the name keeps parallel test processes from sharing the scratch file.
    const std::string scratch = testing::TempDir() + "/file-size-limit-" + std::to_string(getpid());
    int writeError = 0;
    const struct {
        const char* what;
        int ignored; // ignored before the run starts, 0: none
        std::function<void()> atTick2;
    } cases[] = {
        {"SIGHUP ignored from the start", SIGHUP, [] { std::raise(SIGHUP); }},
        {"a write past the file-size limit", 0,
         [&] {
             rlimit before{};
             getrlimit(RLIMIT_FSIZE, &before);
             // Only the soft limit is lowered to 4096 while the hard limit is kept, so the old
             // limit can be restored afterwards.
             const rlimit small{4096, before.rlim_max};
             setrlimit(RLIMIT_FSIZE, &small);
             const int fd = open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
             const std::vector<char> bytes(8192);
             // The first 8192-byte write is cut to 4096 by the limit, and the second, at the
             // limit, fails and raises SIGXFSZ; errno is recorded only when both steps happen that
             // way, otherwise writeError stays 0.
             writeError = write(fd, bytes.data(), bytes.size()) == 4096 &&
                                  write(fd, bytes.data(), bytes.size()) < 0
                              ? errno
                              : 0;
             close(fd);
             setrlimit(RLIMIT_FSIZE, &before);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        runner_doubles::resetDoubles();
        struct sigaction ignore = {}, before = {};
        ignore.sa_handler = SIG_IGN;
        // The signal is ignored before the run begins, as nohup leaves it; the run must keep that
        // disposition and not end when the signal is raised.
        if (c.ignored != 0) sigaction(c.ignored, &ignore, &before);
        TickingApp::onTick = [&](TickingApp& app) {
            if (app.tickDates.size() == 2) c.atTick2();
        };
        UIApplicationRunOptions o = headless(5);
        UIApplicationRunResult result;
        o.result = &result;
        EXPECT_EQ(run(o), 0);
        EXPECT_EQ(result.frames, 5);
        EXPECT_EQ(result.quitSignal, 0);
        if (c.ignored != 0) sigaction(c.ignored, &before, nullptr);
    }
    // This shows the limit really was reached during the run, so the five frames counted above
    // were drawn despite SIGXFSZ.
    EXPECT_EQ(writeError, EFBIG);
    unlink(scratch.c_str());
}

TEST_F(ApplicationTest, InvalidRunOptionsAreRefusedBeforeAnythingIsCreated) {
    const struct {
        const char* what;
        int width, height;
        long maxFrames;
    } cases[] = {
        {"zero width", 0, 480, 1},
        {"negative height", 320, -480, 1},
        {"too wide", platform::kLargestScreenSide + 1, 480, 1},
        {"too tall", 320, platform::kLargestScreenSide + 1, 1},
        {"negative frame count", 320, 480, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        runner_doubles::resetDoubles();
        UIApplicationRunOptions o = headless(c.maxFrames);
        o.screenWidth = c.width;
        o.screenHeight = c.height;
        testing::internal::CaptureStderr();
        // A refused run returns 1 and writes to stderr a message prefixed with the program name,
        // and the journal shows that no application was created.
        EXPECT_EQ(run(o), 1);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("water-test: invalid run options"), std::string::npos) << err;
        EXPECT_TRUE(journal().empty());
    }
    // An empty argument list with no application class is refused the same way.
    char* argv[] = {nullptr};
    testing::internal::CaptureStderr();
    EXPECT_EQ(UIApplicationMain(0, argv, nullptr, headless(1)), 1);
    testing::internal::GetCapturedStderr();
}

TEST_F(ApplicationTest, FastRunWithoutTimersEndsAtOnceAfterLaunch) {
    // An infinite interval means no timer ever fires, so with no frame limit the run ends straight
    // after launch without drawing, and it still destroys the application.
    TickingApp::interval = std::numeric_limits<double>::infinity();
    EXPECT_EQ(run(headless(0)), 0);
    EXPECT_EQ(journal().front(), "launch");
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "draw"), 0);
    EXPECT_EQ(TickingApp::destroyed, 1);
}

} // namespace
