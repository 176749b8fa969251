// The scene gives its textures the same images every frame; the GL layer uploads an image again
// only when it differs, in any byte GL reads or in how GL reads them.
#include "TextureUploads.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using gles1::ImageDescription;

TEST(TextureUploadsTest, BytesReadFollowTheUnpackAlignment) {
    struct Case {
        ImageDescription image;
        std::size_t bytes;
    };
    const Case cases[] = {
        {{128, 128, GL_RGB, GL_UNSIGNED_BYTE, 1}, 128 * 128 * 3},
        {{3, 2, GL_RGB, GL_UNSIGNED_BYTE, 4}, 12 + 9}, // rows padded, the last one not
        {{3, 2, GL_RGB, GL_UNSIGNED_BYTE, 8}, 16 + 9},
        {{3, 3, GL_RGBA, GL_UNSIGNED_BYTE, 8}, 16 + 16 + 12},
        {{3, 2, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 4}, 8 + 6},
        {{5, 1, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 4}, 10},
        {{0, 4, GL_RGB, GL_UNSIGNED_BYTE, 4}, 0},
        {{4, 4, GL_RGB, GL_FLOAT, 4}, 0}, // no such upload in GL ES 1.x
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.image.width << "x" << c.image.height << " 0x" << std::hex
                     << c.image.format << " align " << c.image.unpackAlignment);
        EXPECT_EQ(gles1::imageBytes(c.image), c.bytes);
    }
}

TEST(TextureUploadsTest, OnlyTheSameImageAgainIsSkipped) {
    const ImageDescription image{3, 2, GL_RGB, GL_UNSIGNED_BYTE, 4};
    std::vector<unsigned char> pixels(21);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>(i);
    gles1::TextureUploads uploads;

    EXPECT_FALSE(uploads.alreadyHolds(1, image, pixels.data()));
    EXPECT_TRUE(uploads.alreadyHolds(1, image, pixels.data()));
    EXPECT_FALSE(uploads.alreadyHolds(2, image, pixels.data())); // each texture its own

    pixels.back() ^= 1; // the last byte of the last row, which has no padding
    EXPECT_FALSE(uploads.alreadyHolds(1, image, pixels.data()));
    EXPECT_TRUE(uploads.alreadyHolds(1, image, pixels.data()));

    ImageDescription packed = image;
    packed.unpackAlignment = 1; // the same bytes read as other pixels
    EXPECT_FALSE(uploads.alreadyHolds(1, packed, pixels.data()));

    uploads.forget(1);
    EXPECT_FALSE(uploads.alreadyHolds(1, packed, pixels.data()));
    EXPECT_FALSE(uploads.alreadyHolds(1, packed, nullptr)); // storage only
    EXPECT_FALSE(uploads.alreadyHolds(1, packed, pixels.data()));
}

} // namespace
