// Which cell of the water lies under a point of the screen, found from the projection and
// model-view matrices a frame was drawn with.
#pragma once

#include <optional>

struct WaterCell {
    int row;    // height-field row, 1..50
    int column; // height-field column, 1..50
};

// The matrices and viewport as GL reports them (column by column; x, y, width, height).
struct FrameProjection {
    float projection[16] = {};
    float modelview[16] = {};
    int viewport[4] = {};
};

// The height-field cell whose mesh vertex is nearest to where the ray through the window
// point (origin top left, y down, in surface pixels) meets the plane of still water, z = 0.
// Nothing when the ray misses the drawn part of the water or the matrices are unusable.
std::optional<WaterCell> waterCellUnder(const FrameProjection& frame, float x, float y);
