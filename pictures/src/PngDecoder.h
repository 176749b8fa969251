#pragma once

#include "ByteSource.h"
#include "Decoded.h"

namespace pictures {

// Decodes a PNG whose 8-byte signature has already been read from `source` and checked. With
// a wanted size, a picture that is not interlaced is read row by row into the smallest whole
// fraction 1/k that still covers it, each pixel the average of k x k (fewer at the right and
// bottom edges when the size is not a multiple of k): the full picture is never held.
Decoded decodePng(ByteSource& source, const Limits& limits, WantedSize wanted);

} // namespace pictures
