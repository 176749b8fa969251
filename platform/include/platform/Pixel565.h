// 5-6-5 pixels and 8-bit channels, both ways. Header only, so that the views, the window
// backends and the capture program share one rule without depending on each other.
#pragma once

#include <cstdint>

namespace platform {

// 5 or 6 bits to 8 by repeating the top bits, so that full intensity stays full
// (31 → 255, 63 → 255) and zero stays zero.
constexpr uint8_t widened5(unsigned v) {
    return static_cast<uint8_t>((v << 3) | (v >> 2));
}
constexpr uint8_t widened6(unsigned v) {
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}

constexpr uint8_t red8(uint16_t p) {
    return widened5((p >> 11) & 0x1Fu);
}
constexpr uint8_t green8(uint16_t p) {
    return widened6((p >> 5) & 0x3Fu);
}
constexpr uint8_t blue8(uint16_t p) {
    return widened5(p & 0x1Fu);
}

// 0x00RRGGBB.
constexpr uint32_t xrgb8888From565(uint16_t p) {
    return uint32_t{red8(p)} << 16 | uint32_t{green8(p)} << 8 | uint32_t{blue8(p)};
}

// An 8-bit channel to 5 or 6 bits (maxValue 31 or 63), rounded to nearest: the inverse of
// GL's expansion, so that a 5-6-5 frame read back as bytes comes out as the pixels it held.
constexpr uint16_t narrowed(uint8_t channel, unsigned maxValue) {
    return static_cast<uint16_t>((channel * maxValue + 127u) / 255u);
}

constexpr uint16_t rgb565From8(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>(narrowed(r, 31) << 11 | narrowed(g, 63) << 5 | narrowed(b, 31));
}

} // namespace platform
