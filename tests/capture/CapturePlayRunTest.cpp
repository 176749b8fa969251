// water-capture scripting the interactive demo: scripted drops show as rings around their
// points, rain and clear water change the pictures.
#include "PngReader.h"
#include "Subprocess.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

class CapturePlayRun : public ::testing::Test {
  protected:
    void SetUp() override {
        out_ = makeScratchFolder(
            "capture-play-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override { fs::remove_all(out_); }

    // The last of `frames` frames, rendered with the extra options.
    RgbPicture lastFrame(long frames, const std::vector<std::string>& extra,
                         const std::string& name) {
        std::vector<std::string> argv{WATER_CAPTURE, "-n", std::to_string(frames), "-o",
                                      (out_ / (name + "-%d.png")).string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        subprocess::Options options;
        options.workingDirectory = WATER_DATA_DIR;
        std::string output;
        EXPECT_EQ(subprocess::run(argv, options, 120, &output), 0) << output;
        return readRgbPng((out_ / (name + "-" + std::to_string(frames - 1) + ".png")).string());
    }

    fs::path out_;
};

bool differs(const RgbPicture& a, const RgbPicture& b, int x, int y) {
    const uint8_t* p = a.at(x, y);
    const uint8_t* q = b.at(x, y);
    return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24;
}

size_t differingPixels(const RgbPicture& a, const RgbPicture& b) {
    size_t n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            n += differs(a, b, x, y);
    return n;
}

TEST_F(CapturePlayRun, AScriptedDropShowsAsARingAroundItsPoint) {
    constexpr float kReach = 125; // pixels a ring spreads in seven frames, and some
    const struct { float x, y; } drops[] = {{90, 130}, {235, 350}};
    const RgbPicture still = lastFrame(48, {}, "still");
    const RgbPicture dropped =
        lastFrame(48, {"--drop", "90,130@40", "--drop", "235,350@40"}, "dropped");
    ASSERT_EQ(still.width, 320);
    ASSERT_EQ(dropped.width, 320);

    // Seven frames after the drops, every pixel that changed belongs to a ring around one of
    // them: its changes are centred on the point and reach out on all four sides.
    for (const auto& drop : drops) {
        SCOPED_TRACE(std::to_string(int(drop.x)) + "," + std::to_string(int(drop.y)));
        double sumX = 0, sumY = 0;
        long n = 0;
        int sides[4] = {};
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 320; ++x) {
                const float dx = float(x) - drop.x, dy = float(y) - drop.y;
                if (std::hypot(dx, dy) > kReach || !differs(still, dropped, x, y)) continue;
                sumX += x;
                sumY += y;
                ++n;
                if (std::hypot(dx, dy) > 15)
                    ++sides[std::fabs(dx) > std::fabs(dy) ? (dx > 0 ? 0 : 1) : (dy > 0 ? 2 : 3)];
            }
        ASSERT_GT(n, 300) << "no ring";
        EXPECT_NEAR(sumX / double(n), drop.x, 6);
        EXPECT_NEAR(sumY / double(n), drop.y, 6);
        for (int side : sides)
            EXPECT_GT(side, n / 10) << "the ring does not reach round the point";
    }
    // Nothing changed far from both drops.
    size_t elsewhere = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 320; ++x)
            if (std::hypot(x - 90.f, y - 130.f) > kReach &&
                std::hypot(x - 235.f, y - 350.f) > kReach)
                elsewhere += differs(still, dropped, x, y);
    EXPECT_EQ(elsewhere, 0u);
}

TEST_F(CapturePlayRun, RainAndClearWaterChangeThePicture) {
    const RgbPicture plain = lastFrame(40, {}, "plain");
    const RgbPicture rain = lastFrame(40, {"--rain"}, "rain");
    const RgbPicture clear = lastFrame(40, {"--clear-water"}, "clear");
    const size_t pixels = 320 * 480;
    EXPECT_GT(differingPixels(plain, rain), pixels / 50) << "no rain to be seen";
    EXPECT_GT(differingPixels(plain, clear), pixels / 2) << "the floor does not show";
}

} // namespace
