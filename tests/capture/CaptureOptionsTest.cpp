// water-capture's command line.
#include "CaptureOptions.h"

#include "platform/ScreenLimits.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

bool parse(std::vector<const char*> args, CaptureOptions& options, std::string& error) {
    args.insert(args.begin(), "water-capture");
    return parseCaptureOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(CaptureOptions, DefaultsRenderThreeHundredFramesAndKeepTheLast) {
    CaptureOptions o;
    std::string error;
    ASSERT_TRUE(parse({}, o, error));
    EXPECT_EQ(o.frames, 300);
    EXPECT_EQ(o.width, 320);
    EXPECT_EQ(o.height, 480);
    EXPECT_FALSE(o.realTime);
    EXPECT_TRUE(o.keeps(299));
    EXPECT_FALSE(o.keeps(298));
    EXPECT_EQ(o.pathFor(7), "frame-0007.png");
}

TEST(CaptureOptions, KeepListsRangesAndSteps) {
    CaptureOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--frames", "100", "-k", "3,10-12,40-90/25"}, o, error)) << error;
    std::vector<long> kept;
    for (long f = 0; f < o.frames; ++f)
        if (o.keeps(f)) kept.push_back(f);
    EXPECT_EQ(kept, (std::vector<long>{3, 10, 11, 12, 40, 65, 90}));
}

struct PathCase {
    const char* pattern;
    long frame;
    const char* path;
};

TEST(CaptureOptions, OutputPatternTakesOneNumberField) {
    const PathCase cases[] = {
        {"f%d.png", 5, "f5.png"},
        {"out/%03d.png", 5, "out/005.png"},
        {"%02d", 123, "123"},
        {"100%%-%d.png", 9, "100%-9.png"},
    };
    for (const PathCase& c : cases) {
        CaptureOptions o;
        std::string error;
        ASSERT_TRUE(parse({"-o", c.pattern}, o, error)) << c.pattern << ": " << error;
        EXPECT_EQ(o.pathFor(c.frame), c.path) << c.pattern;
    }
}

TEST(CaptureOptions, RejectsWhatCannotBeHonoured) {
    const std::vector<std::vector<const char*>> cases = {
        {"--frames"},
        {"--frames", "0"},
        {"--frames", "-3"},
        {"--frames", "12x"},
        {"--frames", "99999999999999999999"},
        {"--keep", ""},
        {"--keep", "5-2"},
        {"--keep", "1,,2"},
        {"--keep", "0-9/0"},
        {"--keep", "-1"},
        {"--output", "plain.png"},
        {"--output", "%d-%d"},
        {"--output", "%s.png"},
        {"--output", "%n%d"},
        {"--size", "320"},
        {"--size", "0x480"},
        {"--size", "99999x2"},
        {"--size", "8193x1"}, // one past the largest
        {"--size", "1x8193"},
        {"--size", "320x-480"},
        {"--bogus"},
    };
    for (const auto& args : cases) {
        CaptureOptions o;
        std::string error;
        EXPECT_FALSE(parse(args, o, error)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(error.empty());
    }
}

TEST(CaptureOptions, SizeAndRealTime) {
    CaptureOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--size", "640x360", "--realtime"}, o, error)) << error;
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 360);
    EXPECT_TRUE(o.realTime);
    // The largest the option takes is the largest the run accepts.
    const std::string largest = std::to_string(platform::kLargestScreenSide);
    const std::string side = largest + "x" + largest;
    ASSERT_TRUE(parse({"--size", side.c_str()}, o, error)) << error;
    EXPECT_EQ(o.width, platform::kLargestScreenSide);
    EXPECT_EQ(o.height, platform::kLargestScreenSide);
}

} // namespace
