// 5-6-5 pixels as 8-bit-per-channel pixels for a desktop window.
#pragma once

#include <cstdint>

namespace platform {

// 0x00RRGGBB, each channel widened by repeating its top bits, so that full intensity stays
// full (31 → 255, 63 → 255) and zero stays zero.
constexpr uint32_t xrgb8888From565(uint16_t p) {
    const uint32_t r = (p >> 11) & 0x1F;
    const uint32_t g = (p >> 5) & 0x3F;
    const uint32_t b = p & 0x1F;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// Rows of native-endian 16-bit pixels into rows of native-endian 32-bit pixels.
void convert565ToXrgb8888(const uint8_t* source, int sourcePitch, int width, int height,
                          uint8_t* destination, int destinationPitch);

} // namespace platform
