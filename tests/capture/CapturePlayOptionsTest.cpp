// water-capture's options that script the interactive demo: drops, rain, clear water.
#include "CaptureOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The program name goes in front so the options begin at element 1, as in a real argv. args is
// taken by value, so the caller's list is not changed.
bool parse(std::vector<const char*> args, CaptureOptions& options, std::string& error) {
    args.insert(args.begin(), "water-capture");
    return parseCaptureOptions(static_cast<int>(args.size()), args.data(), options, error);
}

// With no arguments there are no drops and rain and clear water are off. Each --drop adds a drop
// in command-line order, and --rain between two drops does not disturb them. Frame 0 and y 479,
// the last row of the default 320 × 480 screen, are accepted.
TEST(CapturePlayOptions, DropsRainAndClearWater) {
    CaptureOptions o;
    std::string error;
    ASSERT_TRUE(parse({}, o, error));
    EXPECT_TRUE(o.drops.empty());
    EXPECT_FALSE(o.rain);
    EXPECT_FALSE(o.clearWater);

    ASSERT_TRUE(
        parse({"--drop", "160,240@10", "--rain", "--drop", "0,479@0", "--clear-water"}, o, error))
        << error;
    ASSERT_EQ(o.drops.size(), 2u);
    EXPECT_EQ(o.drops[0].x, 160);
    EXPECT_EQ(o.drops[0].y, 240);
    EXPECT_EQ(o.drops[0].frame, 10);
    EXPECT_EQ(o.drops[1].x, 0);
    EXPECT_EQ(o.drops[1].y, 479);
    EXPECT_EQ(o.drops[1].frame, 0);
    EXPECT_TRUE(o.rain);
    EXPECT_TRUE(o.clearWater);
}

// 639,959 passes only because --size 640x960 comes after it, so drops are checked against the
// final size. Coordinates run from 0 to size − 1.
TEST(CapturePlayOptions, DropsOnLargerScreensAndTheirLimits) {
    CaptureOptions o;
    std::string error;
    EXPECT_TRUE(parse({"--drop", "639,959@3", "--size", "640x960"}, o, error)) << error;
    const std::vector<std::vector<const char*>> refused = {
        {"--drop"},
        {"--drop", "160,240"},
        {"--drop", "160@3"},
        {"--drop", "160,240@"},
        {"--drop", "-1,240@3"},
        {"--drop", "160,240@-3"},
        {"--drop", "1.5,240@3"},
        {"--drop", "160,240@3x"},
        {"--drop", "320,240@3"}, // beside the 320 × 480 screen
        {"--drop", "639,960@3", "--size", "640x960"},
    };
    for (const auto& args : refused) {
        CaptureOptions r;
        // Each refusal gets a fresh CaptureOptions, and its message must name --drop.
        EXPECT_FALSE(parse(args, r, error)) << (args.size() > 1 ? args[1] : "");
        EXPECT_NE(error.find("--drop"), std::string::npos) << error;
    }
}

} // namespace
