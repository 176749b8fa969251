// JPEG pictures read from files: grey, YCbCr (baseline and progressive) and Adobe CMYK show
// their colour blocks within JPEG's tolerance, and each EXIF orientation turns the picture as
// a photo viewer does.
#include "PictureEncoders.h"
#include "ScratchFolder.h"
#include "pictures/PictureLoader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Rgb = std::array<int, 3>;
constexpr int kBlock = 16; // one JPEG block and then some: the centre pixel is clean
constexpr int kTolerance = 6;

const Rgb kRed{220, 30, 30}, kGreen{30, 200, 40}, kBlue{20, 40, 210}, kWhite{250, 250, 250};

// A picture of 2 x 2 blocks of blockWidth x blockHeight pixels, coloured top left, top right,
// bottom left, bottom right.
pictures::JpegImage blocks(const std::array<Rgb, 4>& colours, int blockWidth, int blockHeight) {
    pictures::JpegImage image;
    image.width = 2 * blockWidth;
    image.height = 2 * blockHeight;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int v : colours[std::size_t((y >= blockHeight) * 2 + (x >= blockWidth))])
                image.samples.push_back(uint8_t(v));
    return image;
}

std::string writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path.string();
}

Rgb pixelAt(const pictures::Picture& picture, int x, int y) {
    const uint8_t* p =
        picture.pixels.data() + (std::size_t(y) * std::size_t(picture.width) + std::size_t(x)) *
                                    std::size_t(picture.channels);
    return {p[0], p[1], p[2]};
}

// The centre pixels of the four quarters: top left, top right, bottom left, bottom right.
std::array<Rgb, 4> quarters(const pictures::Picture& picture) {
    const int w = picture.width, h = picture.height;
    return {pixelAt(picture, w / 4, h / 4), pixelAt(picture, 3 * w / 4, h / 4),
            pixelAt(picture, w / 4, 3 * h / 4), pixelAt(picture, 3 * w / 4, 3 * h / 4)};
}

void expectNear(const std::array<Rgb, 4>& shown, const std::array<Rgb, 4>& expected) {
    for (std::size_t q = 0; q < 4; ++q)
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(shown[q][c], expected[q][c], kTolerance)
                << "quarter " << q << " channel " << c;
}

class JpegPictures : public ::testing::Test {
  protected:
    pictures::Picture load(const pictures::JpegImage& image, const char* name,
                           pictures::WantedSize wanted = {}) {
        const std::string path = writeFile(folder_ / name, pictures::encodeJpeg(image));
        pictures::PictureResult result = pictures::loadPicture(path, {}, wanted);
        EXPECT_TRUE(result) << result.error().message;
        return result ? std::move(result.value()) : pictures::Picture{};
    }
    std::filesystem::path folder_ = makeScratchFolder("jpeg-pictures");
    void TearDown() override { std::filesystem::remove_all(folder_); }
};

TEST_F(JpegPictures, ColourBlocksShowTheirColours) {
    for (bool progressive : {false, true}) {
        pictures::JpegImage image = blocks({kRed, kGreen, kBlue, kWhite}, kBlock, kBlock);
        image.progressive = progressive;
        const pictures::Picture picture = load(image, "blocks.jpg");
        ASSERT_EQ(picture.width, 2 * kBlock);
        ASSERT_EQ(picture.height, 2 * kBlock);
        EXPECT_EQ(picture.channels, 3);
        expectNear(quarters(picture), {kRed, kGreen, kBlue, kWhite});
    }
}

TEST_F(JpegPictures, GreyBecomesEqualChannels) {
    pictures::JpegImage image;
    image.width = 2 * kBlock;
    image.height = 2 * kBlock;
    image.components = 1;
    const int levels[4] = {10, 90, 170, 240};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.samples.push_back(uint8_t(levels[(y >= kBlock) * 2 + (x >= kBlock)]));
    const pictures::Picture picture = load(image, "grey.jpg");
    ASSERT_EQ(picture.channels, 3);
    const auto shown = quarters(picture);
    for (std::size_t q = 0; q < 4; ++q) {
        EXPECT_NEAR(shown[q][0], levels[q], kTolerance);
        EXPECT_EQ(shown[q][0], shown[q][1]);
        EXPECT_EQ(shown[q][0], shown[q][2]);
    }
}

// CMYK written as Adobe's encoders do, inverted (255 = no ink): cyan ink alone is cyan, all
// ink is black, no ink is white, magenta and yellow make red.
TEST_F(JpegPictures, AdobeCmykShowsItsInks) {
    pictures::JpegImage image;
    image.width = 2 * kBlock;
    image.height = 2 * kBlock;
    image.components = 4;
    const std::array<std::array<int, 4>, 4> inks = {
        {{255, 0, 0, 0}, {255, 255, 255, 255}, {0, 0, 0, 0}, {0, 255, 255, 0}}};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int v : inks[std::size_t((y >= kBlock) * 2 + (x >= kBlock))])
                image.samples.push_back(uint8_t(255 - v));
    const pictures::Picture picture = load(image, "cmyk.jpg");
    ASSERT_EQ(picture.channels, 3);
    expectNear(quarters(picture),
               {Rgb{0, 255, 255}, Rgb{0, 0, 0}, Rgb{255, 255, 255}, Rgb{255, 0, 0}});
}

struct Orientation {
    int tag;
    bool sidewaysSize;        // width and height exchanged
    std::array<Rgb, 4> shown; // top left, top right, bottom left, bottom right
};

class JpegOrientations : public JpegPictures, public ::testing::WithParamInterface<Orientation> {};

// Stored as red, green over blue, white, three blocks wide per two high so that a sideways
// picture is also told by its size.
TEST_P(JpegOrientations, TurnThePictureAsAViewerDoes) {
    const Orientation& o = GetParam();
    pictures::JpegImage image = blocks({kRed, kGreen, kBlue, kWhite}, 3 * kBlock, 2 * kBlock);
    image.orientation = o.tag;
    const pictures::Picture picture = load(image, "turned.jpg");
    EXPECT_EQ(picture.width, o.sidewaysSize ? 4 * kBlock : 6 * kBlock);
    EXPECT_EQ(picture.height, o.sidewaysSize ? 6 * kBlock : 4 * kBlock);
    expectNear(quarters(picture), o.shown);
}

INSTANTIATE_TEST_SUITE_P(
    AllEight, JpegOrientations,
    ::testing::Values(Orientation{1, false, {kRed, kGreen, kBlue, kWhite}},
                      Orientation{2, false, {kGreen, kRed, kWhite, kBlue}}, // mirrored
                      Orientation{3, false, {kWhite, kBlue, kGreen, kRed}}, // half round
                      Orientation{4, false, {kBlue, kWhite, kRed, kGreen}}, // upside down
                      Orientation{5, true, {kRed, kBlue, kGreen, kWhite}},  // transposed
                      Orientation{6, true, {kBlue, kRed, kWhite, kGreen}},  // quarter clockwise
                      Orientation{7, true, {kWhite, kGreen, kBlue, kRed}},  // transverse
                      Orientation{8, true, {kGreen, kWhite, kRed, kBlue}},  // quarter anticlockwise
                      Orientation{9, false, {kRed, kGreen, kBlue, kWhite}}), // invalid: as stored
    [](const auto& info) { return "tag" + std::to_string(info.param.tag); });

// Given the size it is wanted at, a JPEG is decoded at the smallest power-of-two fraction of
// its size that still covers it (sideways pictures measured as shown), keeping its colours.
struct Wanted {
    int orientation;
    pictures::WantedSize wanted;
    int width, height; // decoded
};

class JpegScaledWhileDecoding : public JpegPictures,
                                public ::testing::WithParamInterface<Wanted> {};

TEST_P(JpegScaledWhileDecoding, StillCoversTheWantedSize) {
    const Wanted& w = GetParam();
    pictures::JpegImage image = blocks({kRed, kGreen, kBlue, kWhite}, 4 * kBlock, 3 * kBlock);
    image.orientation = w.orientation;
    const pictures::Picture picture = load(image, "large.jpg", w.wanted);
    EXPECT_EQ(picture.width, w.width);
    EXPECT_EQ(picture.height, w.height);
    if (w.orientation == 1) expectNear(quarters(picture), {kRed, kGreen, kBlue, kWhite});
}

INSTANTIATE_TEST_SUITE_P(
    Table, JpegScaledWhileDecoding,
    ::testing::Values(Wanted{1, {0, 0}, 128, 96},     // not given: full size
                      Wanted{1, {16, 12}, 16, 12},    // an eighth covers it exactly
                      Wanted{1, {16, 13}, 32, 24},    // one row more: a quarter
                      Wanted{1, {33, 10}, 64, 48},    // one column more than a quarter: a half
                      Wanted{1, {100, 96}, 128, 96},  // more than a half: full size
                      Wanted{1, {500, 500}, 128, 96}, // larger than the picture: full size
                      Wanted{6, {12, 16}, 12, 16},    // sideways: the wanted size as shown
                      Wanted{6, {16, 12}, 24, 32}));

} // namespace
