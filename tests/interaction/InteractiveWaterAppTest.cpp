// The interactive application on the headless runner: keys posted as a backend posts them
// reach the view, screenshots never overwrite a file, help is printed.
#include "InteractiveWaterApp.h"
#include "Backend.h"
#include "InteractiveSceneFixture.h"
#include "PngReader.h"

#include "platform/UIApplication.h"

#include "ScratchFolder.h"

#include "KeyPresses.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace {

namespace fs = std::filesystem;
using interaction_test::InteractiveSceneTest;
using platform::Key;
using platform::KeyEvent;

using key_presses::named;
using key_presses::typed;
using key_presses::with;

TEST_F(InteractiveSceneTest, KeysDriveTheViewAndScreenshotsTakeFreeNames) {
    writeSolidImages();
    const fs::path folder = makeScratchFolder("interactive-app-shots");
    { std::ofstream(folder / "water-0002.png") << "an earlier file"; }
    InteractiveWaterApp::Settings settings;
    settings.screenshotFolder = folder.string();

    // Keys posted after frame n, as a backend would post them during the wait that follows.
    const std::map<long, std::vector<KeyEvent>> keysAfter = {
        {1,
         {typed('s'), named(Key::F12), with(typed('s'), [](KeyEvent& k) { k.ctrl = true; }),
          typed('s')}},
        {2, {typed(' '), typed('r'), typed('c'), typed('?')}},
        {3, {typed('.')}},
    };
    bool paused = false, raining = false, clear = false;
    long steps = 0;
    UIApplicationRunOptions options;
    options.backend = UIApplicationRunOptions::Backend::Headless;
    options.realTime = false;
    options.maxFrames = 7;
    options.onFrame = [&](long frame, const CoreSurfaceBuffer&) {
        if (auto k = keysAfter.find(frame); k != keysAfter.end())
            for (const KeyEvent& key : k->second)
                platform::postKey(key);
        auto* app = static_cast<InteractiveWaterApp*>(UIApplication::sharedApplication());
        paused = app->view()->paused();
        raining = app->view()->raining();
        clear = app->view()->clearWater();
        steps = app->view()->waterSteps();
    };
    char name[] = "water-demo";
    char* argv[] = {name, nullptr};
    testing::internal::CaptureStdout();
    EXPECT_EQ(
        UIApplicationMain(1, argv, UIApplicationClassOf<InteractiveWaterApp>(settings), options),
        0);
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
    UIApplicationRunOptions options;
    options.backend = UIApplicationRunOptions::Backend::Headless;
    options.realTime = false;
    options.maxFrames = 3;
    options.onFrame = [&](long frame, const CoreSurfaceBuffer&) {
        if (frame == 0) platform::postKey(typed('s'));
    };
    char name[] = "water-demo";
    char* argv[] = {name, nullptr};
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(
        UIApplicationMain(1, argv, UIApplicationClassOf<InteractiveWaterApp>(settings), options),
        0);
    testing::internal::GetCapturedStdout();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        errors.find("screenshot not saved: cannot write /nonexistent-folder/shots/water-0001.png"),
        std::string::npos)
        << errors;
}

} // namespace
