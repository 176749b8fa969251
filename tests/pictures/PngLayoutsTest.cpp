// Every PNG layout becomes the 8-bit RGB or RGBA pixels a viewer shows: each colour type and
// bit depth, palettes with and without tRNS, 16-bit samples rounded (not cut) to 8 bits, and
// Adam7 interlacing on a size whose passes are incomplete; and a PNG read at a whole fraction
// of its size for a wanted size.
#include "PictureEncoders.h"
#include "pictures/PictureLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using pictures::PngImage;

struct Layout {
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced;
};

constexpr int kWidth = 13; // odd sizes leave Adam7's passes incomplete
constexpr int kHeight = 11;

int samplesPerPixel(int colorType) {
    return colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1;
}

// A sample within the bit depth that differs from pixel to pixel and channel to channel. The
// 16-bit ones sit just past a rounding boundary (v / 257 = k + 0.502), where cutting the low
// byte off gives one less than rounding.
uint16_t sampleAt(int pixel, int channel, int bitDepth) {
    const int max = (1 << bitDepth) - 1;
    const int k = (pixel * 7 + channel * 5 + 3) % (bitDepth == 16 ? 255 : max + 1);
    return bitDepth == 16 ? uint16_t(257 * k + 129) : uint16_t(k);
}

uint8_t to8(int value, int bitDepth) {
    return uint8_t(std::lround(double(value) * 255.0 / ((1 << bitDepth) - 1)));
}

// A palette of distinct colours; its first five entries have alpha, the rest are opaque.
std::vector<std::array<uint8_t, 3>> palette(int entries) {
    std::vector<std::array<uint8_t, 3>> colours;
    for (int i = 0; i < entries; ++i)
        colours.push_back({uint8_t(i * 13), uint8_t(255 - i * 7), uint8_t(i * 29 % 256)});
    return colours;
}
const std::vector<uint8_t> kPaletteAlpha = {0, 40, 128, 200, 255};

// What a viewer shows for pixel `pixel`, from the samples written.
std::vector<uint8_t> expectedPixel(const Layout& layout, const PngImage& image, int pixel,
                                   bool withAlpha) {
    const int n = samplesPerPixel(layout.colorType);
    auto s = [&](int c) { return int(image.samples[std::size_t(pixel * n + c)]); };
    if (!image.transparent.empty()) {
        // The tRNS colour is transparent, every other colour opaque.
        std::vector<uint8_t> rgba;
        bool match = true;
        for (int c = 0; c < n; ++c)
            match = match && s(c) == image.transparent[std::size_t(c)];
        for (int c = 0; c < 3; ++c)
            rgba.push_back(to8(s(n == 1 ? 0 : c), layout.bitDepth));
        rgba.push_back(match ? 0 : 255);
        return rgba;
    }
    std::vector<uint8_t> rgba;
    switch (layout.colorType) {
    case 0:
    case 4:
        rgba = {to8(s(0), layout.bitDepth), to8(s(0), layout.bitDepth), to8(s(0), layout.bitDepth)};
        if (layout.colorType == 4) rgba.push_back(to8(s(1), layout.bitDepth));
        break;
    case 3: {
        const auto& entry = image.palette[std::size_t(s(0))];
        rgba = {entry[0], entry[1], entry[2]};
        if (withAlpha)
            rgba.push_back(std::size_t(s(0)) < kPaletteAlpha.size() ? kPaletteAlpha[s(0)] : 255);
        break;
    }
    default:
        for (int c = 0; c < n; ++c)
            rgba.push_back(to8(s(c), layout.bitDepth));
    }
    return rgba;
}

// The layout, and whether it has a tRNS chunk (palette alpha, or a transparent colour).
class PngLayouts : public ::testing::TestWithParam<std::tuple<Layout, bool>> {};

TEST_P(PngLayouts, DecodeToTheColoursWritten) {
    const auto& [layout, withTrns] = GetParam();
    const bool paletteAlpha = withTrns && layout.colorType == 3;
    PngImage image;
    image.width = kWidth;
    image.height = kHeight;
    image.colorType = layout.colorType;
    image.bitDepth = layout.bitDepth;
    image.interlaced = layout.interlaced;
    const int n = samplesPerPixel(layout.colorType);
    const int paletteSize = layout.colorType == 3 ? 1 << std::min(layout.bitDepth, 4) : 0;
    for (int p = 0; p < kWidth * kHeight; ++p)
        for (int c = 0; c < n; ++c)
            image.samples.push_back(paletteSize > 0 ? uint16_t(p % paletteSize)
                                                    : sampleAt(p, c, layout.bitDepth));
    if (paletteSize > 0) image.palette = palette(paletteSize);
    if (paletteAlpha)
        image.paletteAlpha.assign(kPaletteAlpha.begin(),
                                  kPaletteAlpha.begin() + std::min(paletteSize, 5));
    if (withTrns && !paletteAlpha) // the colour of pixel 4, which recurs further on
        image.transparent.assign(image.samples.begin() + 4 * n, image.samples.begin() + 5 * n);
    const std::vector<uint8_t> file = pictures::encodePng(image);

    const pictures::PictureResult result =
        pictures::decodePicture(file.data(), file.size(), "layout.png");
    ASSERT_TRUE(result) << result.error().message;
    const pictures::Picture& picture = result.value();
    const bool alpha = layout.colorType == 4 || layout.colorType == 6 || withTrns;
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);
    ASSERT_EQ(picture.channels, alpha ? 4 : 3);
    ASSERT_EQ(picture.pixels.size(), std::size_t(kWidth * kHeight * picture.channels));
    for (int p = 0; p < kWidth * kHeight; ++p) {
        const std::vector<uint8_t> shown(picture.pixels.begin() + p * picture.channels,
                                         picture.pixels.begin() + (p + 1) * picture.channels);
        ASSERT_EQ(shown, expectedPixel(layout, image, p, alpha))
            << "pixel " << p % kWidth << "," << p / kWidth;
    }
}

const Layout kLayouts[] = {
    {"grey1", 0, 1, false},       {"grey2", 0, 2, false},        {"grey4", 0, 4, false},
    {"grey8", 0, 8, false},       {"grey16", 0, 16, false},      {"grey1_interlaced", 0, 1, true},
    {"grey_alpha8", 4, 8, false}, {"grey_alpha16", 4, 16, true}, {"palette1", 3, 1, false},
    {"palette2", 3, 2, false},    {"palette4", 3, 4, true},      {"palette8", 3, 8, false},
    {"rgb8", 2, 8, false},        {"rgb16", 2, 16, false},       {"rgb8_interlaced", 2, 8, true},
    {"rgba8", 6, 8, false},       {"rgba16", 6, 16, false},      {"rgba16_interlaced", 6, 16, true},
};

INSTANTIATE_TEST_SUITE_P(AllColourTypes, PngLayouts,
                         ::testing::Combine(::testing::ValuesIn(kLayouts),
                                            ::testing::Values(false)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name);
                         });

// tRNS turns a palette's entries, or one grey or RGB colour, transparent; the rest stays opaque.
const Layout kWithTrns[] = {
    {"palette2", 3, 2, false}, {"palette8", 3, 8, false}, {"palette4_interlaced", 3, 4, true},
    {"grey2", 0, 2, false},    {"grey8", 0, 8, false},    {"rgb8", 2, 8, false},
    {"rgb16", 2, 16, true},
};
INSTANTIATE_TEST_SUITE_P(WithTransparency, PngLayouts,
                         ::testing::Combine(::testing::ValuesIn(kWithTrns),
                                            ::testing::Values(true)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name);
                         });

// Told the size it is wanted at, a PNG that is not interlaced is read at the smallest whole
// fraction 1/k that covers it, each pixel the rounded average of its k x k block (fewer at the
// right and bottom edges), colour weighted by alpha so a transparent pixel's colour never shows.
struct Reduced {
    const char* name;
    int width, height, colorType;
    bool interlaced;
    std::vector<uint16_t> samples;
    pictures::WantedSize wanted;
    int shownWidth, shownHeight;
    std::vector<uint8_t> shown; // empty: the samples as written (read at full size)

    friend void PrintTo(const Reduced& r, std::ostream* out) { *out << r.name; }
};

class PngReadReduced : public ::testing::TestWithParam<Reduced> {};

TEST_P(PngReadReduced, AveragesWholeBlocks) {
    const Reduced& r = GetParam();
    PngImage image;
    image.width = r.width;
    image.height = r.height;
    image.colorType = r.colorType;
    image.interlaced = r.interlaced;
    image.samples = r.samples;
    const std::vector<uint8_t> file = pictures::encodePng(image);
    const pictures::PictureResult result =
        pictures::decodePicture(file.data(), file.size(), "reduced.png", {}, r.wanted);
    ASSERT_TRUE(result) << result.error().message;
    EXPECT_EQ(result->width, r.shownWidth);
    EXPECT_EQ(result->height, r.shownHeight);
    const std::vector<uint8_t> expected =
        r.shown.empty() ? std::vector<uint8_t>(r.samples.begin(), r.samples.end()) : r.shown;
    EXPECT_EQ(result->pixels, expected);
}

// Red 0..40 across, +50 a row down; green and blue fixed.
std::vector<uint16_t> ramp(int width, int height) {
    std::vector<uint16_t> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgb.insert(rgb.end(), {uint16_t(10 * x + 50 * y), 7, 200});
    return rgb;
}

INSTANTIATE_TEST_SUITE_P(
    WantedSizes, PngReadReduced,
    ::testing::Values(
        // k = min(5 / 2, 3 / 1) = 2: 2 x 2 blocks, a one-column block at the right, a one-row
        // block at the bottom. (0+10+50+60)/4 = 30, (20+30+70+80)/4 = 50, (40+90)/2 = 65,
        // (100+110)/2 = 105, (120+130)/2 = 125, 140.
        Reduced{"rgb_edges",
                5,
                3,
                2,
                false,
                ramp(5, 3),
                {2, 1},
                3,
                2,
                {30, 7, 200, 50, 7, 200, 65, 7, 200, 105, 7, 200, 125, 7, 200, 140, 7, 200}},
        // A transparent red pixel beside three opaque blue ones: blue, three quarters opaque.
        Reduced{"rgba_no_bleed",
                2,
                2,
                6,
                false,
                {255, 0, 0, 0, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255},
                {1, 1},
                1,
                1,
                {0, 0, 255, 191}},
        // Wanted more than half the picture either way: full size.
        Reduced{"rgb_more_than_half", 5, 3, 2, false, ramp(5, 3), {3, 1}, 5, 3, {}},
        // Interlaced rows come in passes: read whole.
        Reduced{"rgb_interlaced", 5, 3, 2, true, ramp(5, 3), {2, 1}, 5, 3, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
