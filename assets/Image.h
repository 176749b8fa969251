// An 8-bit image held row after row, first row first, channels interleaved in the order the
// generator fills them (red, green, blue and, with four channels, alpha).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assets {

struct Color {
    float r, g, b;
};

inline Color mix(Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Color scale(Color c, float k) {
    return Color{c.r * k, c.g * k, c.b * k};
}

struct Image {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<uint8_t> pixels;

    Image(int w, int h, int c)
        : width(w), height(h), channels(c), pixels(size_t(w) * size_t(h) * size_t(c)) {}

    uint8_t* at(int x, int y) {
        return pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * size_t(channels);
    }
    const uint8_t* at(int x, int y) const {
        return pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * size_t(channels);
    }
};

// A channel value in 0..1 rounded to a byte, clamped.
inline uint8_t toByte(float v) {
    const float s = v * 255.0f + 0.5f;
    return s <= 0.0f ? 0 : (s >= 255.0f ? 255 : static_cast<uint8_t>(s));
}

} // namespace assets
