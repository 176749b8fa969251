// Tileable value noise and cellular noise.
#include "Noise.h"

#include <cmath>

namespace assets {
namespace {

int32_t wrap(int32_t i, int32_t period) {
    const int32_t m = i % period;
    return m < 0 ? m + period : m;
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

} // namespace

uint32_t hash(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h = (h ^ (h >> 13)) * 0x297A2D39u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    return h;
}

float hashUnit(int32_t x, int32_t y, uint32_t seed) {
    // 24 bits fit a float exactly.
    return static_cast<float>(hash(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float smoothstep(float a, float b, float x) {
    float t = (x - a) / (b - a);
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return t * t * (3.0f - 2.0f * t);
}

float valueNoise(float u, float v, int period, uint32_t seed) {
    const float x = u * static_cast<float>(period);
    const float y = v * static_cast<float>(period);
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const auto ix = static_cast<int32_t>(fx);
    const auto iy = static_cast<int32_t>(fy);
    const float tx = smoothstep(0.0f, 1.0f, x - fx);
    const float ty = smoothstep(0.0f, 1.0f, y - fy);
    const int32_t x0 = wrap(ix, period), x1 = wrap(ix + 1, period);
    const int32_t y0 = wrap(iy, period), y1 = wrap(iy + 1, period);
    const float a = lerp(hashUnit(x0, y0, seed), hashUnit(x1, y0, seed), tx);
    const float b = lerp(hashUnit(x0, y1, seed), hashUnit(x1, y1, seed), tx);
    return lerp(a, b, ty);
}

float fbm(float u, float v, int period, int octaves, uint32_t seed) {
    float sum = 0.0f;
    float amplitude = 1.0f;
    float total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * valueNoise(u, v, period << o, seed + static_cast<uint32_t>(o) * 101u);
        total += amplitude;
        amplitude *= 0.5f;
    }
    return sum / total;
}

Cellular cellular(float u, float v, int period, uint32_t seed) {
    const float x = u * static_cast<float>(period);
    const float y = v * static_cast<float>(period);
    const auto cx = static_cast<int32_t>(std::floor(x));
    const auto cy = static_cast<int32_t>(std::floor(y));
    Cellular out{1e9f, 1e9f, 0};
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const int32_t gx = cx + dx, gy = cy + dy;
            const int32_t wx = wrap(gx, period), wy = wrap(gy, period);
            // Points stay in the middle 80 % of their cell so that no cell is squeezed away.
            const float px = static_cast<float>(gx) + 0.1f + 0.8f * hashUnit(wx, wy, seed);
            const float py =
                static_cast<float>(gy) + 0.1f + 0.8f * hashUnit(wx, wy, seed ^ 0xA5A5u);
            const float ddx = px - x, ddy = py - y;
            const float d = std::sqrt(ddx * ddx + ddy * ddy);
            if (d < out.f1) {
                out.f2 = out.f1;
                out.f1 = d;
                out.cell = wy * period + wx;
            } else if (d < out.f2) {
                out.f2 = d;
            }
        }
    }
    return out;
}

} // namespace assets
