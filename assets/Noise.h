// Deterministic, tileable noise for the texture generator. Every field is periodic over the
// unit square: coordinates are texture coordinates and a lattice of `period` cells spans
// 0..1, so the images built from them repeat without a seam. Only integer hashing, + - * /
// and sqrt are used, so the results are the same on every IEEE machine.
//
// A picture samples a field a million times on the same few lattices, so a field hashes its
// lattice points once when it is made and looks them up afterwards.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace assets {

// A 32-bit integer hash of a lattice point and a seed (a few rounds of multiply-xorshift).
uint32_t hash(int32_t x, int32_t y, uint32_t seed);
// The hash mapped to [0, 1).
float hashUnit(int32_t x, int32_t y, uint32_t seed);

// Hermite smoothstep of x between edges a and b, clamped.
float smoothstep(float a, float b, float x);

// Sum of `octaves` layers of value noise (smoothly interpolated lattice values in [0, 1]), the
// first with `period` cells across the unit square, each next one of twice the frequency and
// half the amplitude, normalised to [0, 1]. At most kMaxOctaves octaves.
class Fbm {
  public:
    static constexpr int kMaxOctaves = 8;

    // Where one coordinate falls on each octave's lattice: the two lattice lines around it
    // and the smoothed fraction between them. A picture's column or row is the same for every
    // pixel in it, so it is placed once.
    struct Place {
        size_t low, high;
        float t;
    };
    using Axis = std::array<Place, kMaxOctaves>;

    Fbm(int period, int octaves, uint32_t seed);
    Axis axis(float coordinate) const;
    float operator()(const Axis& u, const Axis& v) const;
    float operator()(float u, float v) const { return (*this)(axis(u), axis(v)); }

  private:
    struct Octave {
        int32_t period;
        std::vector<float> values; // hashUnit of each lattice point, row after row
    };
    std::vector<Octave> octaves_;
};

// Cellular noise: one jittered feature point per cell of a period x period grid; f1 and f2
// are the distances (in cells) to the nearest and second nearest point, cell the index of
// the nearest point's cell (row * period + column).
struct Cellular {
    float f1;
    float f2;
    int32_t cell;
};
class CellularNoise {
  public:
    CellularNoise(int period, uint32_t seed);
    Cellular operator()(float u, float v) const;

  private:
    int32_t period_;
    // Each cell's point as offsets from the cell's corner, row after row.
    std::vector<float> offsetX_, offsetY_;
};

} // namespace assets
