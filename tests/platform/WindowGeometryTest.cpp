// The screen's picture in a desktop window, and window points back on the screen.
#include "WindowGeometry.h"
#include "PixelConversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace platform;

TEST(WindowGeometry, PictureKeepsTheScreensAspectCentredInTheWindow) {
    const struct {
        bool cover;
        float windowWidth, windowHeight;
        CGRect picture;
    } cases[] = {
        {false, 640, 960, CGRectMake(0, 0, 640, 960)},   // exact fit
        {false, 640, 480, CGRectMake(160, 0, 320, 480)}, // wider: bars left and right
        {false, 320, 960, CGRectMake(0, 240, 320, 480)}, // taller: bars above and below
        {false, 0, 960, CGRectMake(0, 0, 0, 0)},         // minimised
        {true, 640, 960, CGRectMake(0, 0, 640, 960)},    // exact fit
        {true, 640, 480, CGRectMake(0, -240, 640, 960)}, // wider: cut above and below
        {true, 320, 960, CGRectMake(-160, 0, 640, 960)}, // taller: cut left and right
        {true, 0, 960, CGRectMake(0, 0, 0, 0)},          // minimised
    };
    for (const auto& c : cases) {
        const CGRect r = c.cover ? cover(c.windowWidth, c.windowHeight, 320, 480)
                                 : letterbox(c.windowWidth, c.windowHeight, 320, 480);
        EXPECT_EQ(r.origin.x, c.picture.origin.x);
        EXPECT_EQ(r.origin.y, c.picture.origin.y);
        EXPECT_EQ(r.size.width, c.picture.size.width);
        EXPECT_EQ(r.size.height, c.picture.size.height);
    }
}

TEST(WindowGeometry, WindowPointsMapBackOntoTheScreen) {
    const CGRect picture = letterbox(640, 480, 320, 480); // bars of 160 at each side
    const struct {
        CGPoint window, screen;
        bool inside;
    } cases[] = {
        {{160, 0}, {0, 0}, true},        {{320, 240}, {160, 240}, true},
        {{479, 479}, {319, 479}, true},  {{100, 240}, {-60, 240}, false},
        {{480, 100}, {320, 100}, false},
    };
    for (const auto& c : cases) {
        const CGPoint p = windowToScreen(c.window, picture, 320, 480);
        EXPECT_EQ(p.x, c.screen.x);
        EXPECT_EQ(p.y, c.screen.y);
        EXPECT_EQ(screenContains(p, 320, 480), c.inside);
    }
    const CGPoint scaled = windowToScreen({321, 3}, letterbox(640, 960, 320, 480), 320, 480);
    EXPECT_EQ(scaled.x, 160.5f);
    EXPECT_EQ(scaled.y, 1.5f);
    const CGPoint clamped = clampToScreen({-5, 900}, 320, 480);
    EXPECT_EQ(clamped.x, 0);
    EXPECT_EQ(clamped.y, 480);
}

TEST(WindowGeometry, FirstWindowIsTwiceTheScreenWhenTheDesktopHasRoom) {
    const struct {
        int usableWidth, usableHeight;
        float scale;
    } cases[] = {
        {1920, 1050, 2},           // a full-HD desktop with a panel
        {1280, 1024, 2},           // 960 + 64 fits exactly
        {1024, 768, 704.0f / 480}, // a small laptop: as large as fits
        {0, 0, 2},                 // desktop unknown
        {200, 100, 0.25f},         // smaller than the frame allowance
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(initialWindowScale(c.usableWidth, c.usableHeight, 320, 480), c.scale)
            << c.usableWidth << "x" << c.usableHeight;
}

TEST(WindowGeometry, WholeMultiplesAreRecognised) {
    EXPECT_TRUE(isWholeMultiple(640, 960, 320, 480));
    EXPECT_TRUE(isWholeMultiple(320, 480, 320, 480));
    EXPECT_FALSE(isWholeMultiple(640, 480, 320, 480)); // stretched
    EXPECT_FALSE(isWholeMultiple(469, 704, 320, 480));
    EXPECT_FALSE(isWholeMultiple(0, 0, 320, 480));
}

TEST(PixelConversion, ChannelsWidenSoThatFullStaysFullAndZeroStaysZero) {
    const struct {
        uint16_t in;
        uint32_t out;
    } cases[] = {
        {0x0000, 0x000000}, {0xFFFF, 0xFFFFFF}, {0xF800, 0xFF0000}, {0x07E0, 0x00FF00},
        {0x001F, 0x0000FF}, {0x8410, 0x848284}, {0x0821, 0x080408},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xrgb8888From565(c.in), c.out) << std::hex << c.in;
}

TEST(PixelConversion, RowsFollowEachSidesPitch) {
    // Two rows of two pixels, the source padded to 6 bytes a row, the destination to 12.
    const uint8_t source[] = {0x1F, 0x00, 0x00, 0xF8, 0xEE, 0xEE, //
                              0xE0, 0x07, 0xFF, 0xFF, 0xEE, 0xEE};
    std::vector<uint8_t> destination(24, 0xAA);
    convert565ToXrgb8888(source, 6, 2, 2, destination.data(), 12);
    auto at = [&](int x, int y) {
        uint32_t v;
        std::memcpy(&v, destination.data() + y * 12 + x * 4, 4);
        return v;
    };
    EXPECT_EQ(at(0, 0), 0x0000FFu);
    EXPECT_EQ(at(1, 0), 0xFF0000u);
    EXPECT_EQ(at(0, 1), 0x00FF00u);
    EXPECT_EQ(at(1, 1), 0xFFFFFFu);
    EXPECT_EQ(destination[8], 0xAA); // padding untouched
    EXPECT_EQ(destination[20], 0xAA);
}

} // namespace
