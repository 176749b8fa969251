// A person's floor picture on the interactive view, on Mesa: swapping it while the water runs
// leaves the water exactly as it would have been and changes only what the floor shows.
#include "InteractiveSceneFixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using interaction_test::InteractiveSceneTest;
using interaction_test::WaterState;

pictures::Picture solid(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    pictures::Picture p;
    p.width = width;
    p.height = height;
    for (int i = 0; i < width * height; ++i)
        p.pixels.insert(p.pixels.end(), {r, g, b});
    return p;
}

// The share of the screen's pixels whose strongest channel is red or blue, and of those with
// some green (the stone under the blue sky's reflection).
struct Shares {
    double red = 0, green = 0, blue = 0;
};
Shares shares(const std::vector<uint16_t>& pixels) {
    Shares s;
    for (uint16_t p : pixels) {
        const int r = (p >> 11) * 255 / 31, g = ((p >> 5) & 63) * 255 / 63, b = (p & 31) * 255 / 31;
        if (r > g + 40 && r > b + 40) s.red += 1;
        if (g > 80) s.green += 1;
        if (b > r + 40 && b > g + 40) s.blue += 1;
    }
    s.red /= double(pixels.size());
    s.green /= double(pixels.size());
    s.blue /= double(pixels.size());
    return s;
}

TEST_F(InteractiveSceneTest, SwappingTheFloorLeavesTheWaterAsItWouldBeAndChangesThePicture) {
    writeSolidImages(); // sky blue, stone green
    InteractiveWaterView* view = makeInteractiveView();
    view->setClearWater(true);
    frame(view);
    const WaterState start = WaterState::of(*gFlotte);
    for (int i = 0; i < 12; ++i)
        frame(view);
    const WaterState untouched = WaterState::of(*gFlotte);
    EXPECT_GT(shares(pixels(view)).green, 0.9) << "the stone does not show through";

    start.restoreInto(*gFlotte);
    for (int i = 0; i < 12; ++i) {
        if (i == 4) view->setFloor(solid(640, 480, 255, 0, 0));
        if (i == 8) view->setFloor(solid(300, 900, 0, 0, 0)); // a dark floor: the sky shows
        frame(view);
        const Shares now = shares(pixels(view));
        if (i == 7) {
            EXPECT_GT(now.red, 0.9) << "the red floor does not show";
            EXPECT_EQ(now.green, 0) << "the stone still shows";
        }
        if (i == 11) {
            EXPECT_GT(now.blue, 0.9) << "the second floor did not replace the first";
        }
    }
    EXPECT_EQ(WaterState::of(*gFlotte), untouched) << "the floor changed the water";
    // A texture of the screen's order: the next power of two above 480.
    EXPECT_EQ(view->pictureTextures().floorSide(), 512);
}

} // namespace
