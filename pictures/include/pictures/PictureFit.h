// Scaling a picture to a texture's size without squashing it ("cover"): the largest centred
// part of the picture with the target's proportions is cut out and scaled to fill the target.
//
// Shrinking averages every source pixel over the exact area it covers of an output pixel (a
// box filter with fractional edges); enlarging interpolates bilinearly between pixel centres.
// A picture with alpha is averaged with its colours weighted by alpha (premultiplied), so a
// transparent pixel's colour never bleeds into its neighbours; the result has straight alpha.
#pragma once

#include "pictures/Picture.h"

#include <array>
#include <cstdint>

namespace pictures {

// The picture cropped and scaled to width x height (each at least 1), with the picture's own
// channels (3 or 4).
Picture fitPicture(const Picture& picture, int width, int height);

// An RGB picture: RGBA pixels laid over an opaque background colour; RGB pixels unchanged.
Picture flattenOnto(const Picture& picture, std::array<uint8_t, 3> background);

} // namespace pictures
