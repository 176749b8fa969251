// The EXIF orientation tag (1 to 8) and turning decoded pixels the way it says.
#pragma once

#include "pictures/Picture.h"

#include <cstddef>
#include <cstdint>

namespace pictures {

// The orientation an APP1 EXIF block states, "Exif\0\0" header included; 1 (as stored) when
// the block is not EXIF, is broken or says nothing valid.
int exifOrientation(const uint8_t* data, std::size_t size);

// The picture as a viewer shows it, for an orientation of 1 to 8 (others leave it as it is):
// 2 mirrored, 3 turned half round, 4 flipped upside down, 5 transposed, 6 turned a quarter
// clockwise, 7 transverse, 8 turned a quarter anticlockwise.
void applyOrientation(Picture& picture, int orientation);

} // namespace pictures
