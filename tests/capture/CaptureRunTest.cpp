// water-capture end to end: the whole demo headless, pictures on disk.
#include "PngReader.h"
#include "Subprocess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;

class CaptureRun : public ::testing::Test {
  protected:
    void SetUp() override {
        out_ = fs::path(::testing::TempDir()) /
               ("capture-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(out_);
        fs::create_directories(out_);
    }
    void TearDown() override { fs::remove_all(out_); }

    int capture(const std::vector<std::string>& args, std::string* output) {
        std::vector<std::string> argv{WATER_CAPTURE};
        argv.insert(argv.end(), args.begin(), args.end());
        subprocess::Options options;
        options.workingDirectory = WATER_DATA_DIR;
        return subprocess::run(argv, options, 120, output);
    }

    fs::path out_;
};

// How many different colours a picture holds.
size_t colours(const RgbPicture& p) {
    std::set<uint32_t> seen;
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3)
        seen.insert(uint32_t(p.rgb[i]) << 16 | uint32_t(p.rgb[i + 1]) << 8 | p.rgb[i + 2]);
    return seen.size();
}

// Pixels that are not the clear colour (0.3, 0.3, 0.4) as a 5-6-5 frame shows it.
size_t notClearColour(const RgbPicture& p) {
    size_t n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* c = p.at(x, y);
            n += !(c[0] == 74 && c[1] == 77 && c[2] == 99);
        }
    return n;
}

TEST_F(CaptureRun, WritesTheChosenFramesAsPicturesThatShowMovingWater) {
    std::string output;
    ASSERT_EQ(
        capture({"--frames", "60", "--keep", "30,59", "--output", (out_ / "f-%02d.png").string()},
                &output),
        0)
        << output;
    EXPECT_NE(output.find("60 frames"), std::string::npos) << output;
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(out_))
        written.push_back(entry.path().filename());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"f-30.png", "f-59.png"}));

    const RgbPicture a = readRgbPng((out_ / "f-30.png").string());
    const RgbPicture b = readRgbPng((out_ / "f-59.png").string());
    ASSERT_EQ(a.width, 320);
    ASSERT_EQ(a.height, 480);
    ASSERT_EQ(b.width, 320);
    // The water covers most of the view, and its ripples reflect the sky in many shades.
    for (const RgbPicture* p : {&a, &b}) {
        EXPECT_GT(colours(*p), 8u);
        EXPECT_GT(notClearColour(*p), size_t(p->width * p->height / 2));
    }
    size_t changed = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        changed += a.rgb[i] != b.rgb[i];
    EXPECT_GT(changed, a.rgb.size() / 100) << "the water does not move between the frames";
}

TEST_F(CaptureRun, SizeOptionSetsThePictureSize) {
    std::string output;
    ASSERT_EQ(capture({"-n", "3", "-s", "200x150", "-o", (out_ / "s%d.png").string()}, &output), 0)
        << output;
    const RgbPicture p = readRgbPng((out_ / "s2.png").string());
    EXPECT_EQ(p.width, 200);
    EXPECT_EQ(p.height, 150);
}

TEST_F(CaptureRun, ReportsWhatItCannotDo) {
    std::string output;
    EXPECT_EQ(capture({"--frames", "none"}, &output), 2);
    EXPECT_NE(output.find("--frames"), std::string::npos) << output;
    EXPECT_NE(output.find("Usage:"), std::string::npos) << output;

    EXPECT_EQ(capture({"-n", "2", "-o", (out_ / "missing-folder" / "f%d.png").string()}, &output),
              1);
    EXPECT_NE(output.find("cannot write"), std::string::npos) << output;

    EXPECT_EQ(capture({"--help"}, &output), 0);
    EXPECT_EQ(output.rfind("Usage: water-capture", 0), 0u) << output;
}

} // namespace
