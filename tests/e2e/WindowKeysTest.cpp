// water-demo's keys in a real window on a virtual X server, pressed through XTest: the title
// shows the frame rate, Space pauses, the period steps, R and C answer, S saves the picture
// and F and F11 switch full screen.
#include "Eventually.h"
#include "PngReader.h"
#include "Subprocess.h"
#include "XScreen.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The sum of the three channels' differences between two screen pixels (0xRRGGBB).
double colourDistance(uint32_t a, uint32_t b) {
    double sum = 0;
    for (int shift : {16, 8, 0})
        sum += std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff));
    return sum;
}

// Whether the screen shows anything but black in row y at the middle column.
bool pictureInRow(const VirtualDisplay& display, const std::vector<uint32_t>& screen, int y) {
    return screen.size() == size_t(display.width()) * size_t(display.height()) &&
           screen[size_t(y) * size_t(display.width()) + size_t(display.width() / 2)] != 0;
}

// The middle of the screen, inside the picture wherever the window manager put the window: its
// title bar, which shows the changing frame rate, stays out.
std::vector<uint32_t> middle(const VirtualDisplay& display, const std::vector<uint32_t>& screen) {
    std::vector<uint32_t> part;
    const int w = display.width(), h = display.height();
    if (screen.size() != size_t(w) * size_t(h)) return part;
    for (int y = h / 2 - 420; y < h / 2 + 420; ++y)
        for (int x = w / 2 - 280; x < w / 2 + 280; ++x)
            part.push_back(screen[size_t(y) * size_t(w) + size_t(x)]);
    return part;
}

// "water-demo - N frames/s" with N a positive whole number. (std::regex would trip a false
// maybe-uninitialized warning in the sanitizer build.)
bool showsARate(const std::string& title) {
    const std::string before = "water-demo - ", after = " frames/s";
    if (title.size() <= before.size() + after.size() || title.rfind(before, 0) != 0 ||
        title.compare(title.size() - after.size(), after.size(), after) != 0)
        return false;
    const std::string number =
        title.substr(before.size(), title.size() - before.size() - after.size());
    return number[0] != '0' && number.find_first_not_of("0123456789") == std::string::npos;
}

class WindowKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        // A working folder of its own, for the screenshots, with the texture files linked in.
        folder_ = makeScratchFolder("window-keys");
        for (const char* name : {"map1.dat", "map2.dat"})
            fs::create_symlink(fs::path(WATER_DATA_DIR) / name, folder_ / name);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

TEST_F(WindowKeys, EveryKeyAnswersInTheWindow) {
    VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb did not start: " << display.serverOutput();
    // Full screen is the window manager's to grant, as on any desktop.
    ASSERT_TRUE(std::string(OPENBOX) != "") << "the window tests need openbox";
    subprocess::Process manager(
        {OPENBOX, "--sm-disable"},
        {.workingDirectory = "", .environment = {"DISPLAY=" + display.name()}, .unset = {}});
    ASSERT_TRUE(eventually(10, [&] { return display.hasWindowManager(); }))
        << manager.outputSoFar();
    subprocess::Process demo({WATER_DEMO}, {.workingDirectory = folder_.string(),
                                            .environment = {"DISPLAY=" + display.name()},
                                            .unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}});
    ASSERT_TRUE(demo.started());
    const int middleX = display.width() / 2, middleY = display.height() / 2;
    auto said = [&](const std::string& line) {
        return eventually(
            5, [&] { return demo.outputSoFar().find(line + "\n") != std::string::npos; });
    };

    // The title shows the frame rate once a second.
    std::string title;
    ASSERT_TRUE(eventually(20,
                           [&] {
                               title = display.windowName("water-demo");
                               return showsARate(title);
                           }))
        << "title: '" << title << "'\n"
        << demo.outputSoFar();
    // Keys go to the window under the pointer.
    display.movePointer(middleX, middleY);

    display.pressKey("space");
    ASSERT_TRUE(said("water paused")) << demo.outputSoFar();
    std::this_thread::sleep_for(300ms); // a frame drawn before the key may still be on screen
    const std::vector<uint32_t> paused = middle(display, display.screenshot());
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(middle(display, display.screenshot()) == paused) << "the water moves while paused";
    display.pressKey("period");
    EXPECT_TRUE(eventually(3, [&] { return middle(display, display.screenshot()) != paused; }))
        << "a step did not move the water";

    display.pressKey("r");
    EXPECT_TRUE(said("rain on")) << demo.outputSoFar();
    display.pressKey("c");
    EXPECT_TRUE(said("clear water on")) << demo.outputSoFar();

    display.pressKey("s");
    const fs::path shot = folder_ / "water-0001.png";
    ASSERT_TRUE(said("screenshot saved to ./water-0001.png")) << demo.outputSoFar();
    const RgbPicture picture = readRgbPng(shot.string());
    EXPECT_EQ(picture.width, 320);
    EXPECT_EQ(picture.height, 480);

    // Full screen: the picture, in its aspect, reaches the top and bottom of the screen.
    std::vector<uint32_t> screen = display.screenshot();
    ASSERT_FALSE(pictureInRow(display, screen, 0)) << "the window already fills the screen";
    display.pressKey("f");
    EXPECT_TRUE(eventually(5, [&] {
        screen = display.screenshot();
        return pictureInRow(display, screen, 0) &&
               pictureInRow(display, screen, display.height() - 1);
    })) << "no full screen";
    EXPECT_EQ(screen[0], 0u) << "the picture lost its aspect";
    display.pressKey("F11");
    EXPECT_TRUE(eventually(5, [&] { return !pictureInRow(display, display.screenshot(), 0); }))
        << "still full screen";

    demo.signal(SIGTERM);
    EXPECT_EQ(demo.wait(10), 0) << demo.output();
}

TEST_F(WindowKeys, TheSizeOptionRendersAtThatSize) {
    VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb did not start: " << display.serverOutput();
    subprocess::Process demo({WATER_DEMO, "--size", "640x960"},
                             {.workingDirectory = folder_.string(),
                              .environment = {"DISPLAY=" + display.name()},
                              .unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}});
    ASSERT_TRUE(eventually(20, [&] { return !display.windowName("water-demo - ").empty(); }))
        << demo.outputSoFar();
    display.movePointer(display.width() / 2, display.height() / 2);
    display.pressKey("F12");
    ASSERT_TRUE(eventually(5, [&] {
        return demo.outputSoFar().find("screenshot saved to ./water-0001.png\n") !=
               std::string::npos;
    })) << demo.outputSoFar();
    const RgbPicture picture = readRgbPng((folder_ / "water-0001.png").string());
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 960);
    demo.signal(SIGTERM);
    EXPECT_EQ(demo.wait(10), 0) << demo.output();
}

// Where the picture lies on the screen: the box of its non-black pixels.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Box pictureBox(const VirtualDisplay& display, const std::vector<uint32_t>& screen) {
    Box box;
    for (int y = 0; y < display.height(); ++y)
        for (int x = 0; x < display.width(); ++x)
            if (screen[size_t(y) * size_t(display.width()) + size_t(x)] != 0) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

TEST_F(WindowKeys, AClickOnThePausedWaterDropsARingThereWhenItMovesOn) {
    VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb did not start: " << display.serverOutput();
    subprocess::Process demo({WATER_DEMO}, {.workingDirectory = folder_.string(),
                                            .environment = {"DISPLAY=" + display.name()},
                                            .unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}});
    ASSERT_TRUE(eventually(20, [&] { return !display.windowName("water-demo - ").empty(); }))
        << demo.outputSoFar();
    display.movePointer(display.width() / 2, display.height() / 2);
    display.pressKey("space");
    ASSERT_TRUE(eventually(5, [&] {
        return demo.outputSoFar().find("water paused\n") != std::string::npos;
    })) << demo.outputSoFar();
    std::this_thread::sleep_for(300ms);
    const std::vector<uint32_t> before = display.screenshot();
    const Box box = pictureBox(display, before);
    ASSERT_GT(box.right - box.left, 300) << "no picture on the screen";
    // The picture point (200, 300) of the 320 × 480 screen.
    const double scale = double(box.right - box.left + 1) / 320;
    const int clickX = box.left + int(200 * scale), clickY = box.top + int(300 * scale);
    display.click(clickX, clickY);
    for (int i = 0; i < 3; ++i) {
        display.pressKey("period");
        std::this_thread::sleep_for(150ms);
    }
    std::this_thread::sleep_for(300ms);
    const std::vector<uint32_t> after = display.screenshot();

    // The steps move the water everywhere a little; the drop, ten times as deep as the
    // demo's own stirring, changes nearly everything near it, and by much more.
    const double radius = 70 * scale;
    double near = 0, nearChanged = 0, nearChange = 0, far = 0, farChange = 0;
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x) {
            const size_t i = size_t(y) * size_t(display.width()) + size_t(x);
            const double change = colourDistance(before[i], after[i]);
            if (std::hypot(x - clickX, y - clickY) < radius) {
                ++near;
                nearChanged += change > 0;
                nearChange += change;
            } else {
                ++far;
                farChange += change;
            }
        }
    EXPECT_GT(nearChanged / near, 0.3) << "no ring under the click";
    EXPECT_GT(nearChange / near, 2 * farChange / far) << "changes not centred on the click";
    demo.signal(SIGTERM);
    EXPECT_EQ(demo.wait(10), 0) << demo.output();
}

} // namespace
