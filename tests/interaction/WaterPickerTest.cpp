// The screen point to water cell picker on matrices whose answers are known.
#include "WaterPicker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// No perspective: window points map to world x, y = ndc / scale (and z = ndc z), with the
// viewport 100 × 100.
FrameProjection flat(float scale) {
    FrameProjection f;
    f.projection[0] = scale;
    f.projection[5] = scale;
    f.projection[10] = 1;
    f.projection[15] = 1;
    for (int i = 0; i < 16; i += 5)
        f.modelview[i] = 1;
    f.viewport[2] = 100;
    f.viewport[3] = 100;
    return f;
}

TEST(WaterPicker, CellUnderAPointOfKnownMatrices) {
    // World x = 0 is mesh row 23 (height row 24), world y = 0 mesh column 23; a world unit is
    // 6.5 rows and 7.5 columns. Window y runs down from the top, world y up.
    struct PickCase {
        const char* what;
        float scale, x, y;
        int row, column; // 0: beside the water
    };
    const PickCase table[] = {
        {"the middle", 1, 50, 50, 24, 24},
        {"right and up", 1, 80, 30, 28, 27},         // world (0.6, 0.4): mesh (26.9, 26)
        {"left and down", 1, 10, 90, 19, 18},        // world (-0.8, -0.8): mesh (17.8, 17)
        {"last drawn row", 0.25f, 98, 50, 49, 24},   // world (3.84, 0): mesh (47.96, 23)
        {"beside the first row", 0.2f, 0, 50, 0, 0}, // world (-5, 0): mesh row -9.5
        {"beside the last row", 0.2f, 99, 50, 0, 0}, // world (4.9, 0): mesh row 54.85
        {"in the undrawn columns 0 and 1", 0.25f, 50, 87, 0, 0}, // world y -2.96: column 0.8
        {"past the last drawn column", 0.25f, 50, 7, 0, 0},      // world y 3.44: column 48.8
    };
    for (const PickCase& c : table) {
        SCOPED_TRACE(c.what);
        const std::optional<WaterCell> cell = waterCellUnder(flat(c.scale), c.x, c.y);
        if (c.row == 0) {
            EXPECT_FALSE(cell.has_value());
            continue;
        }
        ASSERT_TRUE(cell.has_value());
        EXPECT_EQ(cell->row, c.row);
        EXPECT_EQ(cell->column, c.column);
    }
}

TEST(WaterPicker, UnusableInputsPickNothing) {
    FrameProjection zeroViewport = flat(1);
    zeroViewport.viewport[2] = 0;
    FrameProjection singular = flat(1);
    singular.projection[0] = 0;
    FrameProjection nothing; // all zero, as before any frame
    // A depth range that holds only z 4..6: the water lies outside it.
    FrameProjection outOfDepth = flat(1);
    outOfDepth.projection[10] = -1;
    outOfDepth.modelview[14] = -5;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        FrameProjection frame;
        float x, y;
    } cases[] = {
        {"no viewport", zeroViewport, 50, 50},
        {"singular", singular, 50, 50},
        {"no frame yet", nothing, 50, 50},
        {"not a number", flat(1), nan, 50},
        {"water outside the depth range", outOfDepth, 50, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(waterCellUnder(c.frame, c.x, c.y).has_value());
    }
}

} // namespace
