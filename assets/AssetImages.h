// The four images the demo reads, drawn procedurally. Each is deterministic; all but the sky tile.
#pragma once

#include "Image.h"

namespace assets {

constexpr int kPoolWaterSize = 1024;
// kPoolWaterSize x kPoolWaterSize RGB: a tiled pool seen through turquoise water, with caustic
// light lines. Drawn by the surface's opaque pass.
Image makePoolWater();
// Rows first .. first + count - 1 of the same picture, the largest by far: drawn in bands side by
// side, they join into exactly makePoolWater()'s pixels.
Image makePoolWaterRows(int first, int count);
// 256 x 256 RGBA: sky reflected on water, laid out for normal-derived texture coordinates
// (the centre is what flat water reflects, the rim what steep slopes reflect). Alpha is the
// strength of the reflection: weak where the water is flat, strong on steep slopes and in the
// sun's glint. Drawn by the surface's blended pass.
Image makeReflection();
// 128 x 128 RGB: the sky dome seen from below, used as a reflection map indexed by the surface
// normal (the blended pass samples 0.5 + 0.45 * normal). The middle is the zenith, a deep blue
// that flat water shows; it lightens outwards to a pale hazy horizon at the edges, with scattered
// clouds and a small sun off the middle, so that ripple flanks catch shading and glints.
// It does not tile: lookups stay within 0.05..0.95.
Image makeSky();
// 128 x 128 RGB: a floor of rounded stones in mortar.
Image makeStone();

} // namespace assets
