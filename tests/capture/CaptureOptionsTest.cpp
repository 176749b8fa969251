// water-capture's command line.
#include "CaptureOptions.h"

#include "platform/ScreenLimits.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Puts the program name in front because parseCaptureOptions reads argc and argv as main gets
// them, so each test's list holds only the options. The list is taken by value, so the caller's
// vector is left unchanged.
bool parse(std::vector<const char*> args, CaptureOptions& options, std::string& error) {
    args.insert(args.begin(), "water-capture");
    return parseCaptureOptions(static_cast<int>(args.size()), args.data(), options, error);
}

// With no options the run renders frames 0 to 299 and keeps only frame 299. pathFor pads the
// number to four digits, so frame 7 becomes frame-0007.png.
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
    // Traced: 3 alone, then 10 to 12, then 40 stepping by 25 gives 40, 65 and 90. The range end
    // counts because 40 + 2 * 25 = 90.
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

// %03d pads 5 to 005, while %02d never cuts 123 short. %% gives a literal percent sign and does
// not count as the one number field.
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
    // Covers a missing value; a frame count that is zero, negative, followed by junk or too large;
    // a keep list that is empty, reversed, has an empty item, a zero step or a negative frame; an
    // output with no field, two fields, a non-number field or %n; a size without an x, with a
    // zero, oversized or negative side; and an unknown option.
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
        // A refusal must always come with a message, not just a false return.
        EXPECT_FALSE(error.empty());
    }
}

// A kept or dropped frame must be one the run renders: frames 0 to N - 1 of --frames N, given
// before or after it. The message names the first frame past the end.
TEST(CaptureOptions, KeptAndDroppedFramesLieWithinTheRun) {
    // The run's length is checked only after every option is read, so the order of --frames and
    // --keep or --drop does not matter.
    const struct {
        std::vector<const char*> args;
        const char* refusal; // empty: accepted
    } cases[] = {
        {{"--frames", "10", "--keep", "9"}, ""},
        {{"--frames", "300", "--keep", "0-298/100"}, ""},
        {{"--frames", "120", "--keep", "100-150/100"}, ""}, // keeps frame 100 alone
        {{"--keep", "299"}, ""},                            // the default 300 frames
        {{"--frames", "5", "--drop", "10,10@4"}, ""},
        {{"--frames", "10", "--keep", "20"},
         "--keep frame 20 lies past the last frame, 9 (--frames 10)"},
        {{"--keep", "3,10", "--frames", "10"},
         "--keep frame 10 lies past the last frame, 9 (--frames 10)"},
        {{"--frames", "300", "--keep", "0-300/100"},
         "--keep frame 300 lies past the last frame, 299 (--frames 300)"},
        {{"--frames", "250", "--keep", "0-9999/100"},
         "--keep frame 300 lies past the last frame, 249 (--frames 250)"},
        {{"--keep", "300"}, "--keep frame 300 lies past the last frame, 299 (--frames 300)"},
        {{"--frames", "5", "--drop", "10,10@500"},
         "--drop 10,10@500 lies past the last frame, 4 (--frames 5)"},
        {{"--drop", "10,10@5", "--frames", "5"},
         "--drop 10,10@5 lies past the last frame, 4 (--frames 5)"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const char* a : c.args)
            line += std::string(a) + " ";
        SCOPED_TRACE(line);
        CaptureOptions o;
        std::string error;
        // Accepted exactly when no refusal is expected, and the message must match word for word,
        // so an accepted run leaves error empty.
        EXPECT_EQ(parse(c.args, o, error), c.refusal[0] == '\0');
        EXPECT_EQ(error, c.refusal);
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
    // The side is built from the constant, so this test follows the limit if it changes.
    const std::string side = largest + "x" + largest;
    ASSERT_TRUE(parse({"--size", side.c_str()}, o, error)) << error;
    EXPECT_EQ(o.width, platform::kLargestScreenSide);
    EXPECT_EQ(o.height, platform::kLargestScreenSide);
}

} // namespace
