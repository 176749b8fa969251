// water-demo in a real window on a virtual X server (Xvfb): the water shows and moves, and
// the program ends cleanly when asked to.
#include "BadPictureFiles.h"
#include "ScratchFolder.h"
#include "Subprocess.h"
#include "XScreen.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Screen pixels that show the water: not the black screen, not the clear colour.
size_t waterPixels(const std::vector<uint32_t>& screen) {
    const uint32_t clear = 74u << 16 | 77u << 8 | 99u;
    size_t n = 0;
    for (uint32_t p : screen)
        n += p != 0 && p != clear;
    return n;
}

TEST(Window, ShowsMovingWaterAndQuitsCleanly) {
    VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb did not start: " << display.serverOutput();

    subprocess::Process demo({WATER_DEMO}, {.workingDirectory = WATER_DATA_DIR,
                                            .environment = {"DISPLAY=" + display.name()},
                                            .unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}});
    ASSERT_TRUE(demo.started());

    // About a second in, the window shows water over a good part of the picture.
    std::vector<uint32_t> first;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    std::this_thread::sleep_for(1s);
    while (std::chrono::steady_clock::now() < deadline && demo.running()) {
        first = display.screenshot();
        if (waterPixels(first) > 320 * 480 / 2) break;
        std::this_thread::sleep_for(200ms);
    }
    ASSERT_TRUE(demo.running()) << demo.output();
    ASSERT_GT(waterPixels(first), 320u * 480 / 2) << "no water on the screen";

    std::this_thread::sleep_for(500ms);
    const std::vector<uint32_t> second = display.screenshot();
    size_t changed = 0;
    for (size_t i = 0; i < first.size() && i < second.size(); ++i)
        changed += first[i] != second[i];
    EXPECT_GT(changed, 1000u) << "the water does not move";

    demo.signal(SIGTERM);
    EXPECT_EQ(demo.wait(10), 0) << demo.output();
    EXPECT_NE(demo.output().find("GL version"), std::string::npos) << demo.output();
}

// Without its images the scene shows only the clear colour, as it always did; the demo now says
// which file it tried and why, on the terminal and in the title (after the frame rate, which
// keeps changing).
TEST(Window, WithoutItsImagesItShowsTheClearColourAndSaysWhyInItsTitle) {
    VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb did not start: " << display.serverOutput();
    const std::string folder = "/nonexistent-water-images";
    subprocess::Process demo(
        {WATER_DEMO}, {.workingDirectory = WATER_DATA_DIR,
                       .environment = {"DISPLAY=" + display.name(), "WATER_IMAGE_DIR=" + folder},
                       .unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}});
    ASSERT_TRUE(demo.started());
    const std::string why = "cannot read " + folder + "/sky.raw: No such file or directory";

    // The title carries the reason from the start and still after the frame rate comes in.
    std::string title;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline && demo.running()) {
        title = display.windowName("water-demo");
        if (title.find("frames/s") != std::string::npos) break;
        std::this_thread::sleep_for(200ms);
    }
    ASSERT_TRUE(demo.running()) << demo.output();
    EXPECT_TRUE(title.ends_with(" frames/s: " + why)) << title;

    const uint32_t clear = 74u << 16 | 77u << 8 | 99u;
    size_t clearPixels = 0;
    for (uint32_t p : display.screenshot())
        clearPixels += p == clear;
    EXPECT_GT(clearPixels, 320u * 480 / 2) << "the clear colour does not fill the picture";
    EXPECT_EQ(waterPixels(display.screenshot()), 0u);

    demo.signal(SIGTERM);
    EXPECT_EQ(demo.wait(10), 0) << demo.output();
    EXPECT_NE(
        demo.output().find("\nCouldn't open /tmp/kelvraGL version 1.5\nwater-demo: " + why + "\n"),
        std::string::npos)
        << demo.output();
}

TEST(Window, WithoutADisplayItSaysHowToCaptureInstead) {
    std::string output;
    const int status = subprocess::run({WATER_DEMO},
                                       {.workingDirectory = WATER_DATA_DIR,
                                        .environment = {},
                                        .unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}},
                                       30, &output);
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find("water-capture"), std::string::npos) << output;
    EXPECT_EQ(output.find("GL version"), std::string::npos)
        << "the demo started anyway: " << output;
}

} // namespace

namespace {

struct OptionCase {
    std::vector<std::string> options;
    int status;
    const char* starts;              // what the output begins with
    const char* standardOutput = ""; // a file in place of the test's pipe, such as /dev/full
};

TEST(Window, OptionsAndTheirErrors) {
    const OptionCase cases[] = {
        {{"--help"}, 0, "Usage: water-demo"},
        {{"-h"}, 0, "Usage: water-demo"},
        {{"--version"}, 0, "water-demo 1."},
        {{"--fullscreen"}, 2, "water-demo: unknown option '--fullscreen'"},
        {{"--size", "0x0"},
         2,
         "water-demo: --size takes WIDTHxHEIGHT from 1x1 to 8192x8192, not '0x0'"},
        {{"--size", "99999x99999"},
         2,
         "water-demo: --size takes WIDTHxHEIGHT from 1x1 to 8192x8192, not '99999x99999'"},
        {{"-s", "abc"},
         2,
         "water-demo: --size takes WIDTHxHEIGHT from 1x1 to 8192x8192, not 'abc'"},
        {{"--size"}, 2, "water-demo: --size needs a value"},
        {{"--size", "640x960", "--help"}, 0, "Usage: water-demo"},
        // Output that did not reach standard output is a failure, as for the GNU tools.
        {{"--help"}, 1, "water-demo: write error: No space left on device\n", "/dev/full"},
        {{"--version"}, 1, "water-demo: write error: No space left on device\n", "/dev/full"},
    };
    for (const OptionCase& c : cases) {
        std::vector<std::string> argv{WATER_DEMO};
        argv.insert(argv.end(), c.options.begin(), c.options.end());
        std::string output;
        subprocess::Options options;
        options.unset = {"DISPLAY", "WAYLAND_DISPLAY"};
        options.standardOutput = c.standardOutput;
        EXPECT_EQ(subprocess::run(argv, options, 30, &output), c.status) << c.options[0];
        EXPECT_EQ(output.rfind(c.starts, 0), 0u) << c.options[0] << ": " << output;
    }
}

// --help gives one list of the keys and mouse actions, the window's own: each action once.
TEST(Window, HelpListsEachKeyAndMouseActionOnce) {
    std::string output;
    subprocess::Options options;
    options.unset = {"DISPLAY", "WAYLAND_DISPLAY"};
    ASSERT_EQ(subprocess::run({WATER_DEMO, "--help"}, options, 30, &output), 0) << output;
    for (const std::string what :
         {"orbit", "zoom", "pan\n", "reset the camera", "a drop on the water", "Esc or Ctrl+Q",
          "water-NNNN.png", "full screen"}) {
        size_t count = 0;
        for (size_t at = output.find(what); at != std::string::npos; at = output.find(what, at + 1))
            ++count;
        EXPECT_EQ(count, 1u) << what << " in\n" << output;
    }
}

} // namespace

namespace {

// A picture that cannot be read is an error before any window opens, with a display there.
TEST(Window, ABadPictureIsOneLineAndNoWindow) {
    VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb did not start: " << display.serverOutput();
    const std::filesystem::path folder = makeScratchFolder("window-bad-pictures");
    for (const BadPictureFile& bad : makeBadPictureFiles(folder)) {
        if (bad.name == "unreadable" && !subprocess::canObeyPermissions()) continue;
        for (const char* option : {"--floor", "--sky"}) {
            SCOPED_TRACE(bad.name + " as " + option);
            std::string output;
            subprocess::Options options;
            options.workingDirectory = WATER_DATA_DIR;
            options.environment = {"DISPLAY=" + display.name()};
            options.unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
            options.obeyPermissions = true;
            EXPECT_EQ(
                subprocess::run({WATER_DEMO, option, bad.path.string()}, options, 30, &output), 1);
            EXPECT_EQ(output.rfind("water-demo: cannot read " + bad.path.string() + ": ", 0), 0u)
                << output;
            EXPECT_NE(output.find(bad.reason), std::string::npos) << output;
            EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
            EXPECT_EQ(output.find("GL version"), std::string::npos) << "a window opened";
        }
    }
    std::filesystem::remove_all(folder);
}

} // namespace
