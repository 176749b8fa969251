/*
 * Tests the CoreSurface buffer functions: creating a buffer from a description checked against
 * pitch, size and format; zero-filled pixel storage addressed by pitch; lock and unlock pairing;
 * and null handling. describe() builds an unpadded 565L description at two bytes a pixel, with
 * pitch = width * 2 and allocSize = pitch * height. The Buffer alias hands each created buffer to
 * CoreSurfaceBufferRelease, so every test frees what it creates, even when an ASSERT returns
 * early.
 */
#include "platform/CoreSurface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

// For example, describe(320, 480) gives pitch 640 and allocSize 640 * 480 = 307200, the numbers
// the next test checks.
CoreSurfaceBufferDescription describe(int32_t width, int32_t height) {
    return {true,
            "PurpleGFXMem",
            width * 2,
            width,
            height,
            kCoreSurfacePixelFormat565L,
            width * 2 * height};
}

// Lets unique_ptr free buffers through CoreSurfaceBufferRelease instead of delete.
struct BufferDeleter {
    void operator()(CoreSurfaceBuffer* b) const { CoreSurfaceBufferRelease(b); }
};
using Buffer = std::unique_ptr<CoreSurfaceBuffer, BufferDeleter>;

// Checking the bytes in memory as well as the integer value pins down the constant's byte order,
// not only its value.
TEST(CoreSurfaceBuffer, PixelFormatIsTheBytes565L) {
    char bytes[4];
    std::memcpy(bytes, &kCoreSurfacePixelFormat565L, 4);
    EXPECT_EQ(std::string(bytes, 4), "565L");
    EXPECT_EQ(kCoreSurfacePixelFormat565L, 1278555701);
}

TEST(CoreSurfaceBuffer, KeepsItsDescriptionAndStartsZeroFilledAndUnlocked) {
    Buffer b(CoreSurfaceBufferCreate(describe(320, 480)));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width(), 320);
    EXPECT_EQ(b->height(), 480);
    EXPECT_EQ(b->pitch(), 640);
    EXPECT_EQ(b->description().allocSize, 307200);
    EXPECT_EQ(b->description().memoryRegion, "PurpleGFXMem");
    EXPECT_TRUE(b->description().global);
    EXPECT_FALSE(b->isLocked());
    // Only the four corner pixels are sampled, which covers the first and last row and the first
    // and last column.
    for (int y : {0, 479})
        for (int x : {0, 319})
            EXPECT_EQ(b->pixel(x, y), 0);
}

TEST(CoreSurfaceBuffer, PixelAddressesRowsByPitchTopRowFirst) {
    // A padded pitch shows whether rows are found by pitch rather than by width.
    CoreSurfaceBufferDescription d = describe(3, 2);
    // A pitch of 8 bytes holds four pixels, one more than the width of 3, so row 1 starts at byte
    // 8, not 6. An allocSize of 16 is that pitch times the height of 2.
    d.pitch = 8;
    d.allocSize = 16;
    Buffer b(CoreSurfaceBufferCreate(d));
    ASSERT_NE(b, nullptr);
    const uint16_t value = 0xF81F;
    // The offset is 8 + 2 * 2 = 12: the row starts at byte 8 and each pixel takes two bytes.
    std::memcpy(b->baseAddress() + 8 + 2 * 2, &value, 2); // row 1, column 2
    EXPECT_EQ(b->pixel(2, 1), 0xF81F);
    EXPECT_EQ(b->pixel(2, 0), 0);
    // Bounds follow width and height, not pitch: column 3 lies inside the padded row but is still
    // refused.
    EXPECT_THROW(b->pixel(3, 0), std::out_of_range);
    EXPECT_THROW(b->pixel(0, 2), std::out_of_range);
    EXPECT_THROW(b->pixel(-1, 0), std::out_of_range);
}

struct DescriptionCase {
    const char* what;
    CoreSurfaceBufferDescription description;
    bool accepted;
};

TEST(CoreSurfaceBuffer, CreateRefusesDescriptionsItCannotHonour) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // The accepted cases show that pitch may exceed width * 2 and allocSize may exceed pitch *
    // height (16 * 2 = 32, under 40). Each rejected case breaks one rule: pitch 199 under 200,
    // allocSize 399 under 400, a negative field, or a format other than 565L.
    const DescriptionCase cases[] = {
        {"exact 320x480", describe(320, 480), true},
        {"odd width, no padding", describe(101, 3), true},
        {"empty", describe(0, 0), true},
        {"padded pitch and spare memory",
         {true, "PurpleGFXMem", 16, 7, 2, kCoreSurfacePixelFormat565L, 40},
         true},
        {"pitch below two bytes a pixel",
         {true, "PurpleGFXMem", 199, 100, 2, kCoreSurfacePixelFormat565L, 400},
         false},
        {"allocation below pitch x height",
         {true, "PurpleGFXMem", 200, 100, 2, kCoreSurfacePixelFormat565L, 399},
         false},
        {"negative width", {true, "PurpleGFXMem", 0, -1, 2, kCoreSurfacePixelFormat565L, 0}, false},
        {"negative height",
         {true, "PurpleGFXMem", 200, 100, -2, kCoreSurfacePixelFormat565L, 0},
         false},
        {"negative allocation",
         {true, "PurpleGFXMem", 0, 0, 0, kCoreSurfacePixelFormat565L, -1},
         false},
        {"other pixel format", {true, "PurpleGFXMem", 200, 100, 2, 0x4C353636, 400}, false},
        // pitch x height exceeds 32 bits; a 32-bit product would wrap to a small number.
        {"size past 32 bits",
         {true, "PurpleGFXMem", kMax, kMax / 2, 65536, kCoreSurfacePixelFormat565L, kMax},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A refused description must give null, and unique_ptr never calls the deleter on null.
        Buffer b(CoreSurfaceBufferCreate(c.description));
        EXPECT_EQ(b != nullptr, c.accepted);
    }
}

TEST(CoreSurfaceBuffer, LockAndUnlockPairUpAndANullBufferIsHarmless) {
    Buffer b(CoreSurfaceBufferCreate(describe(4, 4)));
    ASSERT_NE(b, nullptr);
    // Unlock without a held lock fails with a nonzero result.
    EXPECT_NE(CoreSurfaceBufferUnlock(b.get()), 0); // not locked
    EXPECT_EQ(CoreSurfaceBufferLock(b.get(), 3), 0);
    EXPECT_TRUE(b->isLocked());
    // A second lock while the buffer is held fails instead of nesting, and the buffer stays
    // locked.
    EXPECT_NE(CoreSurfaceBufferLock(b.get(), 3), 0); // already held
    EXPECT_TRUE(b->isLocked());
    EXPECT_EQ(CoreSurfaceBufferUnlock(b.get()), 0);
    EXPECT_FALSE(b->isLocked());
    // Null buffers give failure codes to lock and unlock, and Release accepts null.
    EXPECT_NE(CoreSurfaceBufferLock(nullptr, 3), 0);
    EXPECT_NE(CoreSurfaceBufferUnlock(nullptr), 0);
    CoreSurfaceBufferRelease(nullptr);
}

} // namespace
