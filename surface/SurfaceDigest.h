// Fingerprints of the water surface, to show that two runs or two builds (the desktop's and the
// web's) compute the same bits: 64-bit FNV-1a over the state as it lies in memory.
#pragma once

#include "dmFlotte.h"

#include <cstdint>

// The textures as loaded.
std::uint64_t surfaceTexturesDigest(const dmFlotte& f);
// Everything a frame computes: the heights, the smoothed heights, the mesh and its coordinates.
std::uint64_t surfaceStateDigest(const dmFlotte& f);
// The part every later frame follows from (the phase and both height buffers), about 2 % of
// the state: cheap enough to take every few frames while recording.
std::uint64_t surfaceHeightsDigest(const dmFlotte& f);
