// A session played in a real window on a virtual X server (XTest input: a click, a zoom drag,
// a double click, pause and steps, rain, clear water, at a chosen size) is recorded by
// water-demo --record and replayed headless by water-capture: the same digest, the same last
// picture, and a replay's own recording is the same file each time.
#include "Eventually.h"
#include "PngReader.h"
#include "Subprocess.h"
#include "XScreen.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text after the header line, which names the program that wrote it.
std::string afterHeader(const std::string& text) {
    return text.substr(text.find('\n') + 1);
}

TEST(WindowRecord, ASessionInTheWindowReplaysHeadlessToTheSameDigestAndPicture) {
    const fs::path folder = makeScratchFolder("window-record");
    for (const char* name : {"map1.dat", "map2.dat"})
        fs::create_symlink(fs::path(WATER_DATA_DIR) / name, folder / name);
    VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb did not start: " << display.serverOutput();
    const fs::path recorded = folder / "session.rec";
    subprocess::Process demo({WATER_DEMO, "--size", "240x360", "--record", recorded.string()},
                             {.workingDirectory = folder.string(),
                              .environment = {"DISPLAY=" + display.name()},
                              .unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}});
    ASSERT_TRUE(demo.started());
    const auto said = [&](const std::string& line) {
        return eventually(
            5, [&] { return demo.outputSoFar().find(line + "\n") != std::string::npos; });
    };
    ASSERT_TRUE(eventually(20, [&] { return !display.windowName("water-demo - ").empty(); }))
        << demo.outputSoFar();
    const int x = display.width() / 2, y = display.height() / 2;
    display.movePointer(x, y);
    std::this_thread::sleep_for(300ms);

    display.click(x - 40, y - 60); // a drop
    std::this_thread::sleep_for(300ms);
    display.drag(3, x, y, x + 60, y - 80, 8); // right button: zoom
    std::this_thread::sleep_for(300ms);
    display.click(x + 30, y + 30); // a drop under the zoomed camera
    std::this_thread::sleep_for(300ms);
    display.click(x, y); // a double click: a drop, then the camera reset
    display.click(x, y);
    std::this_thread::sleep_for(300ms);
    display.pressKey("r");
    ASSERT_TRUE(said("rain on")) << demo.outputSoFar();
    display.pressKey("c");
    ASSERT_TRUE(said("clear water on")) << demo.outputSoFar();
    std::this_thread::sleep_for(500ms);
    display.pressKey("space");
    ASSERT_TRUE(said("water paused")) << demo.outputSoFar();
    display.pressKey("period");
    std::this_thread::sleep_for(200ms);
    display.pressKey("period");
    std::this_thread::sleep_for(300ms);
    // Paused and still: the screenshot is the picture the last frame shows.
    display.pressKey("s");
    ASSERT_TRUE(said("screenshot saved to ./water-0001.png")) << demo.outputSoFar();
    std::this_thread::sleep_for(200ms);
    demo.signal(SIGTERM);
    ASSERT_EQ(demo.wait(10), 0) << demo.output();
    EXPECT_NE(demo.output().find("recording saved to " + recorded.string()), std::string::npos)
        << demo.output();

    const std::string text = contents(recorded);
    for (const char* line :
         {"size 240x360\n", " touch down ", " touch drag ", "fingers 2\n", "taps 2 fingers 1\n",
          " rain on\n", " clear-water on\n", " pause\n", " step\n", " checkpoint ", "\nend "})
        EXPECT_NE(text.find(line), std::string::npos) << "'" << line << "' not in\n" << text;
    EXPECT_NE(text.find(" step\n"), text.rfind(" step\n")) << "two steps";

    // Headless, twice: the digest matches, and the same file and picture come out.
    subprocess::Options inData;
    inData.workingDirectory = WATER_DATA_DIR;
    for (const char* name : {"first", "second"}) {
        std::string printed;
        ASSERT_EQ(subprocess::run({WATER_CAPTURE, "--replay", recorded.string(), "-o",
                                   (folder / (std::string(name) + "-%d.png")).string(), "--record",
                                   (folder / (std::string(name) + ".rec")).string()},
                                  inData, 240, &printed),
                  0)
            << printed;
        EXPECT_NE(printed.find("matches the recording's"), std::string::npos) << printed;
    }
    EXPECT_EQ(contents(folder / "first.rec"), contents(folder / "second.rec"));
    EXPECT_EQ(afterHeader(contents(folder / "first.rec")), afterHeader(text));

    const RgbPicture shot = readRgbPng((folder / "water-0001.png").string());
    long frames = 0;
    ASSERT_EQ(std::sscanf(text.c_str() + text.rfind("\nend ") + 5, "%ld", &frames), 1);
    const RgbPicture last =
        readRgbPng((folder / ("first-" + std::to_string(frames - 1) + ".png")).string());
    ASSERT_EQ(shot.width, 240);
    ASSERT_EQ(last.width, 240);
    ASSERT_EQ(last.height, 360);
    EXPECT_TRUE(shot.rgb == last.rgb) << "the replay's last picture differs from the window's";
    fs::remove_all(folder);
}

} // namespace
