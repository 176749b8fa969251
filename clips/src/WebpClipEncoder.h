// Animated WebP through libwebp's animation encoder: lossy frames, each shown for 1/fps s
// (rounded to the format's milliseconds), looping for ever. The encoder keeps the clip in
// memory and the whole file is written at the end.
#pragma once

#include "ClipEncoder.h"

#include <memory>

namespace clips {

std::unique_ptr<ClipEncoder> makeWebpClipEncoder(int width, int height, int fps, float quality,
                                                 std::string& error);

} // namespace clips
