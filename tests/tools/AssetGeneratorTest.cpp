// The texture generator: the files the build wrote, their formats, and what makes the pictures
// usable as textures (they repeat without a seam; the reflection's alpha varies).
#include "AssetFiles.h"
#include "AssetImages.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Returns the decompressed bytes in 64 KiB chunks until gzread reports the end (0) or an error
// (-1), so a damaged stream yields only what was inflated before the damage, and a file gzopen
// cannot open yields an empty vector.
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

// Same loop over the plain file bytes with fread; a missing file also gives an empty vector, which
// then fails the size checks rather than crashing.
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

// Tests the two gzip magic bytes 0x1F 0x8B; the whole file is read just for them, and a file of
// two bytes or fewer counts as not gzip.
bool isGzip(const std::string& path) {
    const Bytes head = readRaw(path);
    return head.size() > 2 && head[0] == 0x1F && head[1] == 0x8B;
}

// Directory the build wrote the assets to, given as a compile-time definition.
const std::string kData = WATER_DATA_DIR;

// The build's files are what the generator draws, in the demo's formats.
TEST(AssetGenerator, BuildWroteTheFourFilesInTheDemosFormats) {
    // `header` is the number of bytes in front of the pixels; the raw files have none.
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
            // The expected content is built with an empty header text, so only the bytes after the
            // header are compared; the equal sizes still prove the header length.
            const Bytes expected = assets::textureFileContent(f.image, f.header, "");
            ASSERT_EQ(content.size(), expected.size());
            EXPECT_TRUE(std::equal(content.begin() + long(f.header), content.end(),
                                   expected.begin() + long(f.header)))
                << "pixels right after the header, blue first";
        } else {
            // Raw files are compared with the image unchanged: no channel exchange happens there.
            EXPECT_EQ(content.size(), 49152u);
            EXPECT_TRUE(content == f.image.pixels);
        }
    }
    // 45 + 3145728 = 3145773 bytes for the RGB map, and 46 + 262144 = 262190 for the RGBA map.
    EXPECT_EQ(readGzip(kData + "/map1.dat").size(), 45u + 1024 * 1024 * 3);
    EXPECT_EQ(readGzip(kData + "/map2.dat").size(), 46u + 256 * 256 * 4);
}

TEST(AssetGenerator, TextureFileContentPutsBlueFirstAfterTheHeader) {
    assets::Image img(2, 1, 4);
    img.pixels = {10, 20, 30, 40, 50, 60, 70, 80};
    // With width 2, height 1 and 4 channels: 46 header bytes plus 8 pixel bytes give 54, the text
    // zero-padded, and red and blue swapped in each pixel.
    const Bytes content = assets::textureFileContent(img, 46, "hdr");
    ASSERT_EQ(content.size(), 54u);
    EXPECT_EQ(Bytes(content.begin(), content.begin() + 4), (Bytes{'h', 'd', 'r', 0}));
    EXPECT_EQ(Bytes(content.begin() + 46, content.end()), (Bytes{30, 20, 10, 40, 70, 60, 50, 80}));
}

// Mean absolute difference between column a and column b (or rows, when `rows`).
double lineDifference(const assets::Image& img, int a, int b, bool rows) {
    // A column has `height` entries and a row `width`; at(x, y) takes the column first. The sum is
    // divided by every channel value compared, e.g. 256 × 3 for an RGB column of 256.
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
// neighbouring pair inside the picture, in both directions.
TEST(AssetGenerator, PicturesRepeatWithoutASeam) {
    const struct {
        const char* name;
        assets::Image image;
    } pictures[] = {
        {"pool", assets::makePoolWater()},
        {"reflection", assets::makeReflection()},
        {"sky", assets::makeSky()},
        {"stone", assets::makeStone()},
    };
    for (const auto& p : pictures) {
        for (bool rows : {false, true}) {
            SCOPED_TRACE(std::string(p.name) + (rows ? " rows" : " columns"));
            const int n = rows ? p.image.height : p.image.width;
            double worstInside = 0;
            // The largest of the n - 1 inner neighbour differences; the wrap-around pair (last,
            // first) may not exceed it.
            for (int i = 0; i + 1 < n; ++i)
                worstInside = std::max(worstInside, lineDifference(p.image, i, i + 1, rows));
            EXPECT_LE(lineDifference(p.image, n - 1, 0, rows), worstInside);
        }
    }
}

TEST(AssetGenerator, ReflectionAlphaIsWeakWhereWaterIsFlatAndStrongOnSlopes) {
    const assets::Image r = assets::makeReflection();
    // Starting at the opposite ends lets the first pixel set both bounds.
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

// Each image is drawn twice within one run; equal pixels show the drawing depends on no changing
// input such as time or an unseeded random source.
TEST(AssetGenerator, DrawingIsDeterministic) {
    EXPECT_TRUE(assets::makeStone().pixels == assets::makeStone().pixels);
    EXPECT_TRUE(assets::makeReflection().pixels == assets::makeReflection().pixels);
}

} // namespace
