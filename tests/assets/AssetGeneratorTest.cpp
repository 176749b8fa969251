// The texture generator: the files the build wrote, their formats, and what makes the pictures
// usable as textures (they repeat without a seam; the reflection's alpha varies; the sky is a
// dome around its middle with a sun off it).
#include "AssetFiles.h"
#include "AssetImages.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes readGzip(const std::string& path) {
    Bytes out;
    gzFile f = gzopen(path.c_str(), "rb");
    if (f == nullptr) return out;
    unsigned char chunk[65536];
    int n;
    while ((n = gzread(f, chunk, sizeof chunk)) > 0)
        out.insert(out.end(), chunk, chunk + n);
    gzclose(f);
    return out;
}

Bytes readRaw(const std::string& path) {
    Bytes out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return out;
    unsigned char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        out.insert(out.end(), chunk, chunk + n);
    std::fclose(f);
    return out;
}

bool isGzip(const std::string& path) {
    const Bytes head = readRaw(path);
    return head.size() > 2 && head[0] == 0x1F && head[1] == 0x8B;
}

const std::string kData = WATER_DATA_DIR;

// The build's files are what the generator draws, in the demo's formats.
TEST(AssetGenerator, BuildWroteTheFourFilesInTheDemosFormats) {
    const struct {
        const char* name;
        assets::Image image;
        bool gzip;
        size_t header;
    } files[] = {
        {"map1.dat", assets::makePoolWater(), true, 45},
        {"map2.dat", assets::makeReflection(), true, 46},
        {"sky.raw", assets::makeSky(), false, 0},
        {"stone3.raw", assets::makeStone(), false, 0},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const std::string path = kData + "/" + f.name;
        EXPECT_EQ(isGzip(path), f.gzip);
        const Bytes content = f.gzip ? readGzip(path) : readRaw(path);
        if (f.gzip) {
            const Bytes expected = assets::textureFileContent(f.image, f.header, "");
            ASSERT_EQ(content.size(), expected.size());
            EXPECT_TRUE(std::equal(content.begin() + long(f.header), content.end(),
                                   expected.begin() + long(f.header)))
                << "pixels right after the header, blue first";
        } else {
            EXPECT_EQ(content.size(), 49152u);
            EXPECT_TRUE(content == f.image.pixels);
        }
    }
    EXPECT_EQ(readGzip(kData + "/map1.dat").size(), 45u + 1024 * 1024 * 3);
    EXPECT_EQ(readGzip(kData + "/map2.dat").size(), 46u + 256 * 256 * 4);
}

TEST(AssetGenerator, TextureFileContentPutsBlueFirstAfterTheHeader) {
    assets::Image img(2, 1, 4);
    img.pixels = {10, 20, 30, 40, 50, 60, 70, 80};
    const Bytes content = assets::textureFileContent(img, 46, "hdr");
    ASSERT_EQ(content.size(), 54u);
    EXPECT_EQ(Bytes(content.begin(), content.begin() + 4), (Bytes{'h', 'd', 'r', 0}));
    EXPECT_EQ(Bytes(content.begin() + 46, content.end()), (Bytes{30, 20, 10, 40, 70, 60, 50, 80}));
}

// Mean absolute difference between column a and column b (or rows, when `rows`).
double lineDifference(const assets::Image& img, int a, int b, bool rows) {
    const int n = rows ? img.width : img.height;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const uint8_t* p = rows ? img.at(i, a) : img.at(a, i);
        const uint8_t* q = rows ? img.at(i, b) : img.at(b, i);
        for (int c = 0; c < img.channels; ++c)
            sum += std::abs(int(p[c]) - int(q[c]));
    }
    return sum / (n * img.channels);
}

// Repeating the picture puts its last column next to its first: that pair must look like any
// neighbouring pair inside the picture, in both directions. (The sky is not repeated: its
// lookups stay inside it.)
TEST(AssetGenerator, PicturesRepeatWithoutASeam) {
    const struct {
        const char* name;
        assets::Image image;
    } pictures[] = {
        {"pool", assets::makePoolWater()},
        {"reflection", assets::makeReflection()},
        {"stone", assets::makeStone()},
    };
    for (const auto& p : pictures) {
        for (bool rows : {false, true}) {
            SCOPED_TRACE(std::string(p.name) + (rows ? " rows" : " columns"));
            const int n = rows ? p.image.height : p.image.width;
            double worstInside = 0;
            for (int i = 0; i + 1 < n; ++i)
                worstInside = std::max(worstInside, lineDifference(p.image, i, i + 1, rows));
            EXPECT_LE(lineDifference(p.image, n - 1, 0, rows), worstInside);
        }
    }
}

TEST(AssetGenerator, ReflectionAlphaIsWeakWhereWaterIsFlatAndStrongOnSlopes) {
    const assets::Image r = assets::makeReflection();
    int lowest = 255, highest = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            lowest = std::min(lowest, int(r.at(x, y)[3]));
            highest = std::max(highest, int(r.at(x, y)[3]));
        }
    EXPECT_LT(lowest, 100);
    EXPECT_GT(highest, 200);
    // Flat water looks at the middle; steep slopes at the rim.
    EXPECT_LT(r.at(128, 128)[3], r.at(128, 20)[3]);
    EXPECT_LT(r.at(128, 128)[3], r.at(20, 128)[3]);
}

// Mean red, green and blue of the sky's texels whose centres lie within half a texel of a
// circle of `radius` texels around the middle.
struct Rgb {
    double r, g, b;
    double sum() const { return r + g + b; }
};
Rgb ringMean(const assets::Image& sky, double radius) {
    Rgb m{0, 0, 0};
    int n = 0;
    for (int y = 0; y < sky.height; ++y)
        for (int x = 0; x < sky.width; ++x) {
            const double d = std::hypot(x + 0.5 - sky.width / 2.0, y + 0.5 - sky.height / 2.0);
            if (std::abs(d - radius) > 0.5) continue;
            const uint8_t* p = sky.at(x, y);
            m = {m.r + p[0], m.g + p[1], m.b + p[2]};
            ++n;
        }
    return {m.r / n, m.g / n, m.b / n};
}

// The blended pass looks the sky up at 0.5 + 0.45 * normal: flat water sees the four middle
// texels, steeper slopes lie further out, the steepest near the edges.
TEST(AssetGenerator, SkyIsADeepBlueZenithInTheMiddleBrighteningToAPaleHorizon) {
    const assets::Image sky = assets::makeSky();
    ASSERT_EQ(sky.pixels.size(), 49152u);
    Rgb flat{0, 0, 0};
    for (int y : {63, 64})
        for (int x : {63, 64}) {
            const uint8_t* p = sky.at(x, y);
            flat = {flat.r + p[0] / 4.0, flat.g + p[1] / 4.0, flat.b + p[2] / 4.0};
        }
    EXPECT_GT(flat.b, 2 * flat.r) << "flat water shows a clear deep blue";
    EXPECT_GT(flat.b, flat.g);

    // Outwards, every ring is brighter and less saturated than the one inside it.
    Rgb inner = flat;
    for (double radius : {8.0, 16.0, 32.0, 48.0, 60.0}) {
        SCOPED_TRACE("radius " + std::to_string(radius));
        const Rgb ring = ringMean(sky, radius);
        EXPECT_GT(ring.sum(), inner.sum());
        EXPECT_LT(ring.b - ring.r, inner.b - inner.r);
        inner = ring;
    }
    // A 5-6-5 frame buffer keeps 32 or 64 levels: the way from zenith to horizon must cross
    // many of them in each channel, or the ripples show a few flat bands.
    EXPECT_GT(inner.r - flat.r, 16 * 8) << "red levels of 5 bits";
    EXPECT_GT(inner.g - flat.g, 24 * 4) << "green levels of 6 bits";
}

// Ripples catch glints: the brightest spot is a small white sun off the middle (flat water must
// not show it), within the reach of ordinary crests, and nothing else comes near its brightness.
TEST(AssetGenerator, SkyHasASmallSunOffTheMiddle) {
    const assets::Image sky = assets::makeSky();
    auto brightness = [&](int x, int y) {
        const uint8_t* p = sky.at(x, y);
        return int(p[0]) + int(p[1]) + int(p[2]);
    };
    int sunX = 0, sunY = 0;
    for (int y = 0; y < sky.height; ++y)
        for (int x = 0; x < sky.width; ++x)
            if (brightness(x, y) > brightness(sunX, sunY)) {
                sunX = x;
                sunY = y;
            }
    for (int c = 0; c < 3; ++c)
        EXPECT_GE(sky.at(sunX, sunY)[c], 240) << "channel " << c;
    const double offMiddle = std::hypot(sunX + 0.5 - 64, sunY + 0.5 - 64);
    EXPECT_GT(offMiddle, 6.0);
    EXPECT_LT(offMiddle, 0.2 * 128) << "normals rarely tilt further";

    int brightestElsewhere = 0;
    for (int y = 0; y < sky.height; ++y)
        for (int x = 0; x < sky.width; ++x)
            if (std::hypot(x - sunX, y - sunY) > 6.0)
                brightestElsewhere = std::max(brightestElsewhere, brightness(x, y));
    EXPECT_LT(brightestElsewhere, brightness(sunX, sunY) - 30);
}

TEST(AssetGenerator, DrawingIsDeterministic) {
    EXPECT_TRUE(assets::makeStone().pixels == assets::makeStone().pixels);
    EXPECT_TRUE(assets::makeReflection().pixels == assets::makeReflection().pixels);
    EXPECT_TRUE(assets::makeSky().pixels == assets::makeSky().pixels);
}

} // namespace
