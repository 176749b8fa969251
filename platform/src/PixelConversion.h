// 5-6-5 pixels as 8-bit-per-channel pixels for a desktop window.
#pragma once

#include "platform/Pixel565.h"

#include <cstdint>

namespace platform {

// Rows of native-endian 16-bit pixels into rows of native-endian 32-bit pixels.
void convert565ToXrgb8888(const uint8_t* source, int sourcePitch, int width, int height,
                          uint8_t* destination, int destinationPitch);

} // namespace platform
