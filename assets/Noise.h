// Deterministic, tileable noise for the texture generator. Every function is periodic over
// the unit square: coordinates are texture coordinates and a lattice of `period` cells spans
// 0..1, so the images built from them repeat without a seam. Only integer hashing, + - * /
// and sqrt are used, so the results are the same on every IEEE machine.
#pragma once

#include <cstdint>

namespace assets {

// A 32-bit integer hash of a lattice point and a seed (a few rounds of multiply-xorshift).
uint32_t hash(int32_t x, int32_t y, uint32_t seed);
// The hash mapped to [0, 1).
float hashUnit(int32_t x, int32_t y, uint32_t seed);

// Smoothly interpolated lattice values in [0, 1] with `period` cells across the unit square.
float valueNoise(float u, float v, int period, uint32_t seed);
// Sum of `octaves` value-noise layers, each of twice the frequency and half the amplitude of
// the one before, normalised to [0, 1].
float fbm(float u, float v, int period, int octaves, uint32_t seed);

// Cellular noise: one jittered feature point per cell of a period x period grid; f1 and f2
// are the distances (in cells) to the nearest and second nearest point, cell the index of
// the nearest point's cell (row * period + column).
struct Cellular {
    float f1;
    float f2;
    int32_t cell;
};
Cellular cellular(float u, float v, int period, uint32_t seed);

// Hermite smoothstep of x between edges a and b, clamped.
float smoothstep(float a, float b, float x);

} // namespace assets
