// water-capture with a person's pictures: a floor of known colour blocks shows its colours at
// their places under clear water, PNG and JPEG, portrait and landscape, cropped and never
// squashed; a picture that cannot be read stops the run before any frame with one line.
#include "BadPictureFiles.h"
#include "PictureEncoders.h"
#include "PngReader.h"
#include "Subprocess.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Colour = std::array<int, 3>;

constexpr int kScreenWidth = 320, kScreenHeight = 480;
// Clear water over a person's floor reflects this much of the sky; the sky here is black.
constexpr double kReflection = 0.3;
// Screen pixels kept clear of a block's edges: the ripples shift the floor by up to this much.
constexpr double kMargin = 30;

const Colour kPalette[] = {{230, 30, 30},  {30, 200, 40},  {40, 60, 230},   {240, 230, 40},
                           {30, 220, 220}, {220, 40, 220}, {250, 250, 250}, {120, 60, 10},
                           {250, 140, 20}, {20, 120, 100}, {140, 140, 140}, {90, 20, 120}};

struct Blocks {
    int width, height, columns, rows;
    Colour at(double x, double y) const {
        const int column = std::clamp(int(x * columns / width), 0, columns - 1);
        const int row = std::clamp(int(y * rows / height), 0, rows - 1);
        return kPalette[(row * columns + column) % std::size(kPalette)];
    }
};

Bytes encodeBlocks(const Blocks& b, bool jpeg) {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            for (int c : b.at(x + 0.5, y + 0.5))
                rgb.push_back(uint8_t(c));
    if (jpeg) {
        pictures::JpegImage image;
        image.width = b.width;
        image.height = b.height;
        image.samples = rgb;
        image.quality = 90;
        return pictures::encodeJpeg(image);
    }
    pictures::PngImage image;
    image.width = b.width;
    image.height = b.height;
    image.samples.assign(rgb.begin(), rgb.end());
    return pictures::encodePng(image);
}

void writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class CapturePictures : public ::testing::Test {
  protected:
    void SetUp() override {
        out_ = makeScratchFolder(
            "capture-pictures-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override { fs::remove_all(out_); }

    int capture(const std::vector<std::string>& extra, std::string& output,
                bool obeyPermissions = false) {
        std::vector<std::string> argv{WATER_CAPTURE, "-n", "3", "-o",
                                      (out_ / "frame-%d.png").string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        subprocess::Options options;
        options.workingDirectory = WATER_DATA_DIR;
        options.obeyPermissions = obeyPermissions;
        return subprocess::run(argv, options, 120, &output);
    }

    fs::path out_;
};

struct BlockCase {
    const char* name;
    Blocks blocks;
    bool jpeg;
    int tolerance; // per channel, over the 5-6-5 rounding (and JPEG's own losses)
};

// The screen shows the picture cropped to its proportions and centred ("cover"): the picture
// point under screen pixel (x, y).
void pictureUnder(const Blocks& b, double x, double y, double& px, double& py) {
    const double scale = std::max(double(kScreenWidth) / b.width, double(kScreenHeight) / b.height);
    px = b.width / 2.0 + (x - kScreenWidth / 2.0) / scale;
    py = b.height / 2.0 + (y - kScreenHeight / 2.0) / scale;
}

// Whether the screen pixel lies at least kMargin screen pixels inside one block.
bool wellInsideABlock(const Blocks& b, double x, double y) {
    double px0, py0, px1, py1;
    pictureUnder(b, x - kMargin, y - kMargin, px0, py0);
    pictureUnder(b, x + kMargin, y + kMargin, px1, py1);
    return b.at(px0, py0) == b.at(px1, py1) && b.at(px0, py1) == b.at(px1, py0) &&
           b.at(px0, py0) == b.at(px0, py1);
}

TEST_F(CapturePictures, AFloorOfColourBlocksShowsThemAtTheirPlaces) {
    const BlockCase cases[] = {
        {"same_proportions_png", {300, 450, 2, 3}, false, 12},
        {"same_proportions_jpeg", {300, 450, 2, 3}, true, 24},
        {"portrait_png", {200, 800, 2, 4}, false, 12},
        {"landscape_jpeg", {1200, 400, 6, 2}, true, 24},
        {"large_landscape_png", {2400, 900, 8, 3}, false, 12},
    };
    pictures::PngImage black;
    black.width = 4;
    black.height = 4;
    black.samples.assign(48, 0);
    writeFile(out_ / "black.png", pictures::encodePng(black));
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path floor = out_ / (std::string(c.name) + (c.jpeg ? ".jpg" : ".png"));
        writeFile(floor, encodeBlocks(c.blocks, c.jpeg));
        std::string output;
        ASSERT_EQ(
            capture({"--floor", floor.string(), "--sky", (out_ / "black.png").string()}, output), 0)
            << output;
        EXPECT_NE(output.find("floor picture: " + floor.string()), std::string::npos) << output;
        const RgbPicture frame = readRgbPng((out_ / "frame-2.png").string());
        ASSERT_EQ(frame.width, kScreenWidth);
        int checked = 0;
        for (int y = 10; y < kScreenHeight; y += 20)
            for (int x = 10; x < kScreenWidth; x += 20) {
                if (!wellInsideABlock(c.blocks, x, y)) continue;
                double px, py;
                pictureUnder(c.blocks, x, y, px, py);
                const Colour block = c.blocks.at(px, py);
                const uint8_t* shown = frame.at(x, y);
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(shown[k], (1 - kReflection) * block[k], 8 + c.tolerance)
                        << "at " << x << "," << y << " channel " << k;
                ++checked;
            }
        EXPECT_GT(checked, 20) << "too few points inside blocks to tell";
    }
}

TEST_F(CapturePictures, ABadPictureStopsTheRunBeforeAnyFrameWithOneLine) {
    for (const BadPictureFile& bad : makeBadPictureFiles(out_)) {
        if (bad.name == "unreadable" && !subprocess::canObeyPermissions()) continue;
        for (const char* option : {"--floor", "--sky"}) {
            SCOPED_TRACE(bad.name + " as " + option);
            std::string output;
            EXPECT_EQ(capture({option, bad.path.string()}, output, true), 1);
            const std::string line = "water-capture: cannot read " + bad.path.string() + ": ";
            EXPECT_EQ(output.rfind(line, 0), 0u) << output;
            EXPECT_NE(output.find(bad.reason), std::string::npos) << output;
            EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
            EXPECT_FALSE(fs::exists(out_ / "frame-2.png")) << "a frame was written";
        }
    }
}

// A run with a floor is recorded with its picture and its clear water, so that the recording
// alone replays to the same picture; a recording whose picture is gone is refused before any
// frame, naming the file.
TEST_F(CapturePictures, ARecordedRunWithAFloorReplaysToTheSamePicture) {
    const fs::path floor = out_ / "blocks of colour.png";
    writeFile(floor, encodeBlocks({300, 450, 2, 3}, false));
    const fs::path recording = out_ / "run.rec";
    std::string output;
    ASSERT_EQ(capture({"--floor", floor.string(), "--record", recording.string()}, output), 0)
        << output;
    std::stringstream text;
    text << std::ifstream(recording).rdbuf();
    const std::string floorLine = "\n0 floor " + out_.string() + "/blocks%20of%20colour.png\n";
    EXPECT_NE(text.str().find(floorLine), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("\n0 clear-water on\n"), std::string::npos) << text.str();

    const auto replay = [&](const fs::path& file, std::string& said) {
        subprocess::Options options;
        options.workingDirectory = WATER_DATA_DIR;
        return subprocess::run(
            {WATER_CAPTURE, "--replay", file.string(), "-o", (out_ / "replay-%d.png").string()},
            options, 120, &said);
    };
    ASSERT_EQ(replay(recording, output), 0) << output;
    EXPECT_EQ(readRgbPng((out_ / "replay-2.png").string()).rgb,
              readRgbPng((out_ / "frame-2.png").string()).rgb);

    fs::remove(out_ / "replay-0.png");
    fs::rename(floor, out_ / "moved.png");
    EXPECT_EQ(replay(recording, output), 1);
    EXPECT_EQ(output, "water-capture: " + recording.string() + ": cannot read " + floor.string() +
                          ": No such file or directory (the floor from frame 0)\n");
    EXPECT_FALSE(fs::exists(out_ / "replay-0.png")) << "a frame was written";
}

} // namespace
