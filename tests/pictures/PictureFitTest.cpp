// Cropping to the target's proportions and scaling: exact area averages on small cases (whole
// and fractional pixel coverage, centred crops), bilinear enlarging, alpha weighting, and
// pictures of either orientation keeping their proportions.
#include "pictures/PictureFit.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using pictures::Picture;

// A grey picture (equal channels) from one value per pixel.
Picture grey(int width, int height, const std::vector<int>& values) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    for (int v : values)
        picture.pixels.insert(picture.pixels.end(), 3, uint8_t(v));
    return picture;
}

std::vector<int> greyValues(const Picture& picture) {
    std::vector<int> values;
    for (std::size_t i = 0; i < picture.pixels.size(); i += 3) {
        EXPECT_EQ(picture.pixels[i], picture.pixels[i + 1]);
        EXPECT_EQ(picture.pixels[i], picture.pixels[i + 2]);
        values.push_back(picture.pixels[i]);
    }
    return values;
}

struct FitCase {
    const char* name;
    int width, height;
    std::vector<int> values;
    int toWidth, toHeight;
    std::vector<int> expected;
};

class FitCases : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitCases, GiveTheExactValues) {
    const FitCase& c = GetParam();
    const Picture fitted =
        pictures::fitPicture(grey(c.width, c.height, c.values), c.toWidth, c.toHeight);
    ASSERT_EQ(fitted.width, c.toWidth);
    ASSERT_EQ(fitted.height, c.toHeight);
    ASSERT_EQ(fitted.channels, 3);
    EXPECT_EQ(greyValues(fitted), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FitCases,
    ::testing::Values(
        // Each output pixel the mean of a 2 x 2 block.
        FitCase{"halved", 4, 2, {10, 20, 30, 40, 50, 60, 70, 80}, 2, 1, {35, 55}},
        // 1.5 source pixels an output pixel: the middle row and column count half in each.
        // (0 + 10/2 + 30/2 + 40/4) / 2.25 = 13.3 and (80 + 70/2 + 50/2 + 40/4) / 2.25 = 66.7.
        FitCase{
            "one_and_a_half", 3, 3, {0, 10, 20, 30, 40, 50, 60, 70, 80}, 2, 2, {13, 27, 53, 67}},
        // Too wide: the centred square is kept whole, the sides cut off.
        FitCase{
            "landscape_centre", 6, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 2, 2, {3, 4, 9, 10}},
        // Too tall: the centred rows.
        FitCase{"portrait_centre", 1, 5, {0, 50, 100, 150, 200}, 1, 1, {100}},
        // The centred crop's edges fall halfway into pixels: [0.5, 2.5) of 3.
        FitCase{"half_pixel_crop", 3, 1, {0, 100, 200}, 2, 1, {50, 150}},
        // Enlarging interpolates between centres and holds the edge pixels' values outside.
        FitCase{"doubled", 2, 1, {0, 200}, 4, 2, {0, 50, 150, 200, 0, 50, 150, 200}},
        FitCase{"one_pixel_everywhere", 1, 1, {77}, 3, 2, {77, 77, 77, 77, 77, 77}}),
    [](const auto& info) { return std::string(info.param.name); });

// Area averaging keeps the mean brightness, for whole and fractional ratios.
TEST(PictureFit, ShrinkingKeepsTheMean) {
    std::mt19937 random(7);
    std::vector<int> values(120 * 90);
    for (int& v : values)
        v = int(random() % 256);
    const Picture picture = grey(120, 90, values);
    double mean = 0;
    for (int v : values)
        mean += v;
    mean /= double(values.size());
    for (auto [w, h] : {std::pair{40, 30}, std::pair{37, 28}, std::pair{12, 9}}) {
        const std::vector<int> shrunk = greyValues(pictures::fitPicture(picture, w, h));
        double shrunkMean = 0;
        for (int v : shrunk)
            shrunkMean += v;
        shrunkMean /= double(shrunk.size());
        EXPECT_NEAR(shrunkMean, mean, 0.5) << w << "x" << h;
    }
}

// A transparent pixel's colour adds nothing: half red and half nothing is red, half opaque.
TEST(PictureFit, AlphaWeightsTheColours) {
    Picture picture;
    picture.width = 2;
    picture.height = 1;
    picture.channels = 4;
    picture.pixels = {255, 0, 0, 255, 0, 255, 0, 0};
    const Picture fitted = pictures::fitPicture(picture, 1, 1);
    EXPECT_EQ(fitted.channels, 4);
    EXPECT_EQ(fitted.pixels, (std::vector<uint8_t>{255, 0, 0, 128}));

    picture.pixels = {255, 0, 0, 0, 0, 255, 0, 0};
    EXPECT_EQ(pictures::fitPicture(picture, 1, 1).pixels, (std::vector<uint8_t>{0, 0, 0, 0}));

    const Picture flat = pictures::flattenOnto(fitted, {0, 0, 255});
    EXPECT_EQ(flat.channels, 3);
    EXPECT_EQ(flat.pixels, (std::vector<uint8_t>{128, 0, 127}));
}

// A square in the middle of the picture stays a square in the middle, whatever the shapes of
// the picture and the target: nothing is squashed.
struct Shapes {
    int width, height, toWidth, toHeight;
};

class KeepsProportions : public ::testing::TestWithParam<Shapes> {};

TEST_P(KeepsProportions, ACentredSquareStaysASquare) {
    const Shapes& s = GetParam();
    const int side = std::min(s.width, s.height) / 3;
    std::vector<int> values;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            values.push_back(std::abs(2 * x + 1 - s.width) < side &&
                                     std::abs(2 * y + 1 - s.height) < side
                                 ? 0
                                 : 255);
    const std::vector<int> fitted =
        greyValues(pictures::fitPicture(grey(s.width, s.height, values), s.toWidth, s.toHeight));
    // The dark square's extent along the middle row and column, counting half-dark as dark.
    int across = 0, down = 0, left = s.toWidth, top = s.toHeight;
    for (int x = 0; x < s.toWidth; ++x)
        if (fitted[std::size_t(s.toHeight / 2 * s.toWidth + x)] < 128)
            ++across, left = std::min(left, x);
    for (int y = 0; y < s.toHeight; ++y)
        if (fitted[std::size_t(y * s.toWidth + s.toWidth / 2)] < 128)
            ++down, top = std::min(top, y);
    const double scale = std::max(double(s.toWidth) / s.width, double(s.toHeight) / s.height);
    EXPECT_NEAR(across, side * scale, 1.0);
    EXPECT_NEAR(down, side * scale, 1.0);
    EXPECT_NEAR(left + across / 2.0, s.toWidth / 2.0, 1.0);
    EXPECT_NEAR(top + down / 2.0, s.toHeight / 2.0, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, KeepsProportions,
                         ::testing::Values(Shapes{300, 600, 64, 64}, Shapes{600, 300, 64, 64},
                                           Shapes{300, 300, 80, 40}, Shapes{300, 300, 40, 80},
                                           Shapes{90, 60, 200, 200}, Shapes{60, 90, 320, 480}));

} // namespace
