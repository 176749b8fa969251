// The interactive application on a headless backend: keys handed over as a window's backend
// hands them over reach the view, screenshots never overwrite a file, help is printed.
#include "InteractiveWaterApp.h"
#include "ApplicationRunner.h"
#include "Backend.h"
#include "InteractiveSceneFixture.h"
#include "PictureEncoders.h"
#include "PlaySession.h"
#include "PngReader.h"

#include "platform/PagePicture.h"
#include "platform/UIApplication.h"
#include "platform/UIWindow.h"

#include "ScratchFolder.h"

#include "KeyPresses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;
using interaction_test::InteractiveSceneTest;
using platform::Key;
using platform::KeyEvent;

using key_presses::named;
using key_presses::typed;
using key_presses::with;

// The headless backend's virtual clock, and the input (keys, a page script's commands, dropped
// files) listed for after frame n handed over by the wait that follows that frame, as a window's
// backend hands over what was typed or dropped.
class KeyingHeadless final : public platform::Backend {
  public:
    explicit KeyingHeadless(std::map<long, std::vector<platform::InputEvent>> keysAfter)
        : keysAfter_(std::move(keysAfter)) {}
    double now() override { return clock_; }
    bool wait(double deadline, std::vector<platform::InputEvent>& input) override {
        if (std::isinf(deadline)) return false;
        clock_ = std::max(clock_, deadline);
        input.insert(input.end(), due_.begin(), due_.end());
        due_.clear();
        return true;
    }
    void present(const CoreSurfaceBuffer*) override {}
    // Called from the run's onFrame.
    void frameDrawn(long frame) {
        if (auto k = keysAfter_.find(frame); k != keysAfter_.end())
            due_.assign(k->second.begin(), k->second.end());
    }

  private:
    std::map<long, std::vector<platform::InputEvent>> keysAfter_;
    std::vector<platform::InputEvent> due_;
    double clock_ = 0;
};

int runInteractive(KeyingHeadless& backend, UIApplicationRunOptions options,
                   const InteractiveWaterApp::Settings& settings) {
    auto onFrame = options.onFrame;
    options.onFrame = [&backend, onFrame](long frame, const CoreSurfaceBuffer& pixels) {
        if (onFrame) onFrame(frame, pixels);
        backend.frameDrawn(frame);
    };
    return platform::runApplication(UIApplicationClassOf<InteractiveWaterApp>(settings), options,
                                    backend);
}

TEST_F(InteractiveSceneTest, KeysDriveTheViewAndScreenshotsTakeFreeNames) {
    writeSolidImages();
    const fs::path folder = makeScratchFolder("interactive-app-shots");
    { std::ofstream(folder / "water-0002.png") << "an earlier file"; }
    InteractiveWaterApp::Settings settings;
    settings.screenshotFolder = folder.string();

    KeyingHeadless backend({
        {1,
         {typed('s'), named(Key::F12), with(typed('s'), [](KeyEvent& k) { k.ctrl = true; }),
          typed('s')}},
        {2, {typed(' '), typed('r'), typed('c'), typed('?')}},
        {3, {typed('.')}},
    });
    bool paused = false, raining = false, clear = false;
    long steps = 0;
    UIApplicationRunOptions options;
    options.maxFrames = 7;
    options.onFrame = [&](long, const CoreSurfaceBuffer&) {
        auto* app = static_cast<InteractiveWaterApp*>(UIApplication::sharedApplication());
        paused = app->view()->paused();
        raining = app->view()->raining();
        clear = app->view()->clearWater();
        steps = app->view()->waterSteps();
    };
    testing::internal::CaptureStdout();
    EXPECT_EQ(runInteractive(backend, options, settings), 0);
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_TRUE(paused);
    EXPECT_TRUE(raining);
    EXPECT_TRUE(clear);
    EXPECT_EQ(steps, 4) << "frames 0-2 run, 3-6 paused with one step";
    for (const char* line : {"water paused\n", "rain on\n", "clear water on\n", "Keys:\n"})
        EXPECT_NE(printed.find(line), std::string::npos) << line << " not in " << printed;

    // S, F12 and S again (Ctrl+S is no screenshot), around the earlier file.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"water-0001.png", "water-0002.png", "water-0003.png",
                                               "water-0004.png"}));
    std::ifstream earlier(folder / "water-0002.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "an earlier file");
    for (const char* shot : {"water-0001.png", "water-0003.png", "water-0004.png"}) {
        const RgbPicture picture = readRgbPng((folder / shot).string());
        EXPECT_EQ(picture.width, 320) << shot;
        EXPECT_EQ(picture.height, 480) << shot;
        EXPECT_NE(printed.find("screenshot saved to " + (folder / shot).string()),
                  std::string::npos)
            << printed;
    }
    fs::remove_all(folder);
}

TEST_F(InteractiveSceneTest, AScreenshotThatCannotBeWrittenSaysWhy) {
    writeSolidImages();
    InteractiveWaterApp::Settings settings;
    settings.screenshotFolder = "/nonexistent-folder/shots";
    KeyingHeadless backend({{0, {typed('s')}}});
    UIApplicationRunOptions options;
    options.maxFrames = 3;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(runInteractive(backend, options, settings), 0);
    testing::internal::GetCapturedStdout();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        errors.find("screenshot not saved: cannot write /nonexistent-folder/shots/water-0001.png"),
        std::string::npos)
        << errors;
}

// A replay takes no keys that would change it until its end, says so once, and then the water
// is the person's again; a recording notes what the keys did, at the frame they went in before.
TEST_F(InteractiveSceneTest, AReplayRefusesKeysUntilItsEndAndARecordingNotesThem) {
    writeSolidImages();
    using recording::Event;
    recording::Recording script;
    script.events.push_back({.frame = 1, .kind = Event::Kind::Pause});
    script.frames = 4;
    script.digest = 0;
    InteractiveWaterApp::Settings settings;
    settings.session = std::make_shared<PlaySession>(script, PlaySession::Mode::Replay);
    settings.session->startRecording("test");
    // Keys after frame n reach the view before frame n + 1.
    KeyingHeadless backend({{1, {typed('r')}}, {2, {typed('.')}}, {4, {typed('c'), typed(' ')}}});
    bool raining = true, clear = false, paused = true;
    UIApplicationRunOptions options;
    options.maxFrames = 7;
    options.onFrame = [&](long, const CoreSurfaceBuffer&) {
        auto* app = static_cast<InteractiveWaterApp*>(UIApplication::sharedApplication());
        raining = app->view()->raining();
        clear = app->view()->clearWater();
        paused = app->view()->paused();
    };
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(runInteractive(backend, options, settings), 0);
    testing::internal::GetCapturedStdout();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(raining) << "R during the replay";
    EXPECT_TRUE(clear) << "C after the replay's end";
    EXPECT_FALSE(paused) << "Space after the replay's end";
    const std::string refused = "replaying: input is refused until the recording ends at frame 4";
    EXPECT_NE(errors.find(refused), std::string::npos) << errors;
    EXPECT_EQ(errors.find(refused), errors.rfind(refused)) << "said more than once: " << errors;

    const recording::Recording& record = settings.session->record();
    std::vector<std::pair<long, Event::Kind>> noted;
    for (const Event& e : record.events)
        noted.emplace_back(e.frame, e.kind);
    const std::vector<std::pair<long, Event::Kind>> expected{
        {1, Event::Kind::Pause}, {5, Event::Kind::ClearWaterOn}, {5, Event::Kind::Resume}};
    EXPECT_EQ(noted, expected);
    EXPECT_EQ(record.frames, 7);
    EXPECT_TRUE(settings.session->replayEnded());
    EXPECT_FALSE(settings.session->digestMatches()) << "a made-up digest matched";
}

// A page's decoded picture, width x height of one colour, for the floor or the sky.
platform::PagePicture pagePicture(platform::PagePicture::Role role, const std::string& name,
                                  std::array<uint8_t, 4> rgba) {
    platform::PagePicture picture;
    picture.role = role;
    picture.name = name;
    picture.width = 24;
    picture.height = 36;
    picture.rgba = std::make_shared<std::vector<uint8_t>>();
    for (int i = 0; i < 24 * 36; ++i)
        picture.rgba->insert(picture.rgba->end(), rgba.begin(), rgba.end());
    return picture;
}

// A dropped picture becomes the floor and turns clear water on; one that cannot be read is
// named with its reason and the floor before it stays; a page's picture swaps the floor the
// same way, and a page's sky leaves the floor alone; the water runs on throughout.
TEST_F(InteractiveSceneTest, ADroppedPictureSwapsTheFloorAndABadOneLeavesIt) {
    writeSolidImages(); // sky blue, stone green
    const fs::path folder = makeScratchFolder("interactive-app-drops");
    pictures::PngImage red;
    red.width = 40;
    red.height = 30;
    for (int i = 0; i < 40 * 30; ++i)
        red.samples.insert(red.samples.end(), {255, 0, 0});
    const std::vector<uint8_t> png = pictures::encodePng(red);
    std::ofstream(folder / "red.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    std::ofstream(folder / "notes.png") << "not a picture";
    const std::string good = (folder / "red.png").string();
    const std::string bad = (folder / "notes.png").string();

    // Alone, and in a recorded session, which notes the pictures and the clear water turned on.
    for (const bool recorded : {false, true}) {
        SCOPED_TRACE(recorded ? "recorded" : "alone");
        if (recorded) {
            // An application leaves its window and surface to the process's end; a second one
            // in this process would orphan the first's.
            if (UIWindow* window = UIWindow::keyWindow()) window->release();
            delete gFlotte;
            gFlotte = nullptr;
        }
        InteractiveWaterApp::Settings settings;
        if (recorded) {
            settings.session =
                std::make_shared<PlaySession>(recording::Recording{}, PlaySession::Mode::Script);
            settings.session->startRecording("test");
        }
        using Role = platform::PagePicture::Role;
        KeyingHeadless backend({{1, {platform::FileDropEvent{good}}},
                                {3, {platform::FileDropEvent{bad}}},
                                {4, {pagePicture(Role::Floor, "blue.png", {0, 0, 255, 255})}},
                                {5, {pagePicture(Role::Sky, "yellow.png", {255, 255, 0, 255})}}});
        std::vector<uint16_t> centre; // the middle pixel of each frame
        std::vector<long> steps;
        UIApplicationRunOptions options;
        options.maxFrames = 8;
        options.onFrame = [&](long, const CoreSurfaceBuffer& pixels) {
            auto* app = static_cast<InteractiveWaterApp*>(UIApplication::sharedApplication());
            centre.push_back(pixels.pixel(160, 240));
            steps.push_back(app->view()->waterSteps());
        };
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(runInteractive(backend, options, settings), 0);
        const std::string printed = testing::internal::GetCapturedStdout();
        const std::string errors = testing::internal::GetCapturedStderr();

        EXPECT_NE(printed.find("floor picture: " + good + "\nclear water on\n"), std::string::npos)
            << printed;
        EXPECT_NE(printed.find("floor picture: blue.png\nsky picture: yellow.png\n"),
                  std::string::npos)
            << printed;
        EXPECT_EQ(errors, "water-demo: cannot read " + bad + ": not a PNG or JPEG picture\n");
        const auto redShown = [](uint16_t p) { return (p >> 11) > 20 && ((p >> 5) & 63) < 10; };
        const auto blueShown = [](uint16_t p) { return (p >> 11) < 10 && (p & 31) > 20; };
        ASSERT_EQ(centre.size(), 8u);
        EXPECT_FALSE(redShown(centre[1])) << "red before the drop";
        for (size_t frame = 2; frame < 5; ++frame)
            EXPECT_TRUE(redShown(centre[frame])) << "frame " << frame << ": " << centre[frame];
        for (size_t frame = 5; frame < 8; ++frame)
            EXPECT_TRUE(blueShown(centre[frame])) << "frame " << frame << ": " << centre[frame];
        EXPECT_EQ(steps, (std::vector<long>{1, 2, 3, 4, 5, 6, 7, 8})) << "the water stopped";
        if (!recorded) continue;
        using K = recording::Event::Kind;
        std::vector<std::tuple<long, K, std::string>> noted;
        for (const recording::Event& e : settings.session->record().events)
            noted.emplace_back(e.frame, e.kind, e.picture);
        const decltype(noted) expected{{2, K::Floor, good},
                                       {2, K::ClearWaterOn, ""},
                                       {5, K::Floor, "blue.png"},
                                       {6, K::Sky, "yellow.png"}};
        EXPECT_EQ(noted, expected);
    }
    fs::remove_all(folder);
}

} // namespace

namespace {

platform::ScriptCommand command(platform::ScriptCommand::Kind kind, bool on = false) {
    platform::ScriptCommand c;
    c.kind = kind;
    c.on = on;
    return c;
}

} // namespace

// A page script's commands travel with the keys and set, rather than toggle, what the keys
// toggle: rain asked for twice stays on, and a key after a command toggles from its state.
TEST_F(InteractiveSceneTest, ScriptCommandsSetWhatKeysToggle) {
    writeSolidImages();
    using Kind = platform::ScriptCommand::Kind;
    KeyingHeadless backend({
        {1,
         {command(Kind::Rain, true), command(Kind::Rain, true), command(Kind::ClearWater, true),
          command(Kind::Pause)}},
        {2, {command(Kind::Step)}},
        {3, {command(Kind::ClearWater, false), typed('r'), command(Kind::Pause)}},
        {4, {command(Kind::Play), command(Kind::ResetCamera)}},
    });
    struct State {
        bool paused, raining, clear;
        long steps;
        bool operator==(const State&) const = default;
    };
    std::vector<State> seen;
    UIApplicationRunOptions options;
    options.maxFrames = 7;
    options.onFrame = [&](long, const CoreSurfaceBuffer&) {
        auto* app = static_cast<InteractiveWaterApp*>(UIApplication::sharedApplication());
        const InteractiveWaterView* v = app->view();
        seen.push_back({v->paused(), v->raining(), v->clearWater(), v->waterSteps()});
    };
    testing::internal::CaptureStdout();
    EXPECT_EQ(runInteractive(backend, options, {}), 0);
    testing::internal::GetCapturedStdout();
    const std::vector<State> expected = {
        {false, false, false, 1}, {false, false, false, 2}, // running
        {true, true, true, 2},                              // paused, rain and clear water set
        {true, true, true, 3},                              // one step
        {true, false, false, 3},                            // clear water off, R toggles rain
        {false, false, false, 4}, {false, false, false, 5}, // playing again
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i], expected[i])
            << "frame " << i << ": paused " << seen[i].paused << ", rain " << seen[i].raining
            << ", clear " << seen[i].clear << ", steps " << seen[i].steps;
    }
}

namespace {

platform::ScriptCommand dropCommand(float x, float y) {
    platform::ScriptCommand c = command(platform::ScriptCommand::Kind::Drop);
    c.point = CGPoint{x, y};
    return c;
}

} // namespace

// A page script's commands are recorded as the keys and touches they stand for (what changes
// nothing is not), the record replays to the same surface, and during that replay commands
// are refused with one notice and change nothing.
TEST_F(InteractiveSceneTest, ScriptCommandsAreRecordedAndRefusedDuringAReplay) {
    writeSolidImages();
    using Kind = platform::ScriptCommand::Kind;
    using K = recording::Event::Kind;
    const std::map<long, std::vector<platform::InputEvent>> commands{
        {1,
         {command(Kind::Rain, true), command(Kind::Rain, true), dropCommand(160, 240),
          command(Kind::ClearWater, true)}},
        {2,
         {command(Kind::Pause), command(Kind::Pause), command(Kind::Play), command(Kind::Pause)}},
        {3, {command(Kind::Step)}},
        {4, {command(Kind::Play), command(Kind::Step), command(Kind::ResetCamera)}},
        {5, {command(Kind::ClearWater, false), dropCommand(100, 300)}},
    };
    InteractiveWaterApp::Settings recorded;
    recording::Recording start;
    start.rainSeed = 7;
    recorded.session = std::make_shared<PlaySession>(start, PlaySession::Mode::Script);
    recorded.session->startRecording("test");
    KeyingHeadless recordingBackend(commands);
    UIApplicationRunOptions options;
    options.maxFrames = 9;
    testing::internal::CaptureStdout();
    EXPECT_EQ(runInteractive(recordingBackend, options, recorded), 0);
    testing::internal::GetCapturedStdout();

    struct Noted {
        long frame;
        K kind;
        float x, y;
        int taps;
        bool operator==(const Noted&) const = default;
    };
    std::vector<Noted> noted;
    for (const recording::Event& e : recorded.session->record().events)
        noted.push_back({e.frame, e.kind, e.x, e.y, e.taps});
    const std::vector<Noted> expected{
        {2, K::RainOn, 0, 0, 1},  {2, K::Drop, 160, 240, 1},      {2, K::ClearWaterOn, 0, 0, 1},
        {3, K::Pause, 0, 0, 1},   {3, K::Resume, 0, 0, 1},        {3, K::Pause, 0, 0, 1},
        {4, K::Step, 0, 0, 1},    {5, K::Resume, 0, 0, 1},        {5, K::TouchDown, 0, 0, 2},
        {5, K::TouchUp, 0, 0, 2}, {6, K::ClearWaterOff, 0, 0, 1}, {6, K::Drop, 100, 300, 1},
    };
    ASSERT_EQ(noted.size(), expected.size());
    for (size_t i = 0; i < noted.size(); ++i)
        EXPECT_EQ(noted[i], expected[i]) << "event " << i << " at frame " << noted[i].frame;

    // Replayed from its text on a fresh surface, with the same commands again in the middle.
    // An application leaves its window to the process's end; the second one in this process
    // would orphan the first's.
    if (UIWindow* window = UIWindow::keyWindow()) window->release();
    delete gFlotte;
    gFlotte = nullptr;
    recording::Recording script;
    recording::ReadError error;
    ASSERT_TRUE(
        recording::parseRecording(recording::toText(recorded.session->record()), script, error))
        << "line " << error.line << ": " << error.what;
    InteractiveWaterApp::Settings replayed;
    replayed.session = std::make_shared<PlaySession>(script, PlaySession::Mode::Replay);
    std::vector<std::string> notices;
    int ends = 0;
    replayed.session->setNotice([&](const std::string& line) { notices.push_back(line); });
    replayed.session->setEndReport([&] { ++ends; });
    KeyingHeadless replayBackend(commands);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(runInteractive(replayBackend, options, replayed), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the notice went elsewhere";
    EXPECT_TRUE(replayed.session->replayEnded());
    EXPECT_TRUE(replayed.session->digestMatches()) << "commands changed the replay";
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(notices, std::vector<std::string>{
                           "replaying: input is refused until the recording ends at frame 9"});
}
