// Tileable value noise and cellular noise.
#include "Noise.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace assets {
namespace {

// i modulo period, in 0..period-1. Lattice indices lie within a period of the range nearly
// always, and a division costs more than the rest of a lookup.
int32_t wrap(int32_t i, int32_t period) {
    // Fast paths cover indices at most one period outside the range, which is what the lookups
    // here produce (ix + 1 reaching period, cx - 1 reaching -1). Any other index pays for %, and a
    // negative remainder is shifted up: wrap(-9, 8) gives 7.
    if (i >= 0 && i < period) return i;
    if (i < 0 && i >= -period) return i + period;
    if (i >= period && i - period < period) return i - period;
    const int32_t m = i % period;
    return m < 0 ? m + period : m;
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

} // namespace

uint32_t hash(int32_t x, int32_t y, uint32_t seed) {
    // Each input is multiplied in and folded with xor-shifts. The result depends only on the three
    // arguments, which keeps every image deterministic.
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

// The result lies in 0 up to but not including 1: the top 24 bits divided by 2^24.
float hashUnit(int32_t x, int32_t y, uint32_t seed) {
    // 24 bits fit a float exactly.
    return static_cast<float>(hash(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float smoothstep(float a, float b, float x) {
    // The value is clamped to 0..1, then eased with 3t² - 2t³: x = a gives 0, x = b gives 1 and
    // the midpoint gives 0.5.
    float t = (x - a) / (b - a);
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return t * t * (3.0f - 2.0f * t);
}

// Octave o has period period << o and its own seed, seed + 101 o, and stores period² values row by
// row. Fbm(8, 3, s) holds 8×8, 16×16 and 32×32 lattices, each periodic over the unit square.
Fbm::Fbm(int period, int octaves, uint32_t seed) {
    if (octaves < 0 || octaves > kMaxOctaves)
        throw std::invalid_argument("Fbm: " + std::to_string(octaves) + " octaves");
    for (int o = 0; o < octaves; ++o) {
        Octave octave{period << o, {}};
        const uint32_t octaveSeed = seed + static_cast<uint32_t>(o) * 101u;
        octave.values.reserve(size_t(octave.period) * size_t(octave.period));
        for (int32_t y = 0; y < octave.period; ++y)
            for (int32_t x = 0; x < octave.period; ++x)
                octave.values.push_back(hashUnit(x, y, octaveSeed));
        octaves_.push_back(std::move(octave));
    }
}

// Computes, per octave, the two lattice columns around the coordinate and the eased fraction
// between them. For 0.99 at period 8, x = 7.92 gives low 7, high wrap(8) = 0 and t =
// smoothstep(0.92), so the last cell blends back into the first.
Fbm::Axis Fbm::axis(float coordinate) const {
    Axis places{};
    for (size_t o = 0; o < octaves_.size(); ++o) {
        const int32_t period = octaves_[o].period;
        const float x = coordinate * static_cast<float>(period);
        const float fx = std::floor(x);
        const auto ix = static_cast<int32_t>(fx);
        places[o] = {size_t(wrap(ix, period)), size_t(wrap(ix + 1, period)),
                     smoothstep(0.0f, 1.0f, x - fx)};
    }
    return places;
}

// Both Axis arguments must come from this Fbm's axis, because their indices belong to its octave
// periods. Each octave blends four lattice values bilinearly, weighted 1, 0.5, 0.25 and so on.
// Dividing by the weight sum (1.75 for three octaves) keeps the result within the 0..1 range of
// the values.
float Fbm::operator()(const Axis& u, const Axis& v) const {
    float sum = 0.0f;
    float amplitude = 1.0f;
    float total = 0.0f;
    for (size_t o = 0; o < octaves_.size(); ++o) {
        const Octave& octave = octaves_[o];
        const Place& x = u[o];
        const Place& y = v[o];
        const float* row0 = octave.values.data() + y.low * size_t(octave.period);
        const float* row1 = octave.values.data() + y.high * size_t(octave.period);
        const float a = lerp(row0[x.low], row0[x.high], x.t);
        const float b = lerp(row1[x.low], row1[x.high], x.t);
        sum += amplitude * lerp(a, b, y.t);
        total += amplitude;
        amplitude *= 0.5f;
    }
    return sum / total;
}

// Holds one feature point per cell, offset from the cell corner by 0..0.8 on each axis. The y
// offset uses a different seed from the x offset.
CellularNoise::CellularNoise(int period, uint32_t seed) : period_(period) {
    const size_t cells = size_t(period) * size_t(period);
    offsetX_.reserve(cells);
    offsetY_.reserve(cells);
    for (int32_t y = 0; y < period; ++y) {
        for (int32_t x = 0; x < period; ++x) {
            // Points stay in the middle 80 % of their cell so that no cell is squeezed away.
            offsetX_.push_back(0.8f * hashUnit(x, y, seed));
            offsetY_.push_back(0.8f * hashUnit(x, y, seed ^ 0xA5A5u));
        }
    }
}

// Finds the nearest (f1) and second nearest (f2) feature points among the 3×3 cells around the
// sample, in cell units, and the wrapped index of the nearest cell. Corners use unwrapped
// positions while offsets come from wrapped indices. At u = 0.01 with period 7, the column to the
// left is cell 6 placed at -0.9, so distances are measured across the seam.
Cellular CellularNoise::operator()(float u, float v) const {
    const int32_t period = period_;
    const float x = u * static_cast<float>(period);
    const float y = v * static_cast<float>(period);
    const auto cx = static_cast<int32_t>(std::floor(x));
    const auto cy = static_cast<int32_t>(std::floor(y));
    // The three columns and rows of cells around (x, y): wrapped indices, and the corners'
    // coordinates moved in by the 10 % margin.
    int32_t columns[3], rows[3];
    float left[3], top[3];
    for (int32_t k = 0; k < 3; ++k) {
        columns[k] = wrap(cx + k - 1, period);
        rows[k] = wrap(cy + k - 1, period);
        left[k] = static_cast<float>(cx + k - 1) + 0.1f;
        top[k] = static_cast<float>(cy + k - 1) + 0.1f;
    }
    // Both distances start far above any candidate, so the first point always becomes f1.
    Cellular out{1e9f, 1e9f, 0};
    for (int32_t j = 0; j < 3; ++j) {
        const int32_t wy = rows[j];
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t wx = columns[i];
            const size_t at = size_t(wy) * size_t(period) + size_t(wx);
            const float px = left[i] + offsetX_[at];
            const float py = top[j] + offsetY_[at];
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
