#pragma once

#include "ByteSource.h"
#include "Decoded.h"

#include <cstddef>
#include <cstdint>

namespace pictures {

// Decodes a JPEG from `source`, whose first `readSize` bytes were already read into `read`.
// The picture comes turned as its EXIF orientation says, and scaled down by a power of two
// where it still covers `wanted`.
Decoded decodeJpeg(ByteSource& source, const uint8_t* read, std::size_t readSize,
                   const Limits& limits, WantedSize wanted);

} // namespace pictures
