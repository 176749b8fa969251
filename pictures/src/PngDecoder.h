#pragma once

#include "ByteSource.h"
#include "Decoded.h"

namespace pictures {

// Decodes a PNG whose 8-byte signature has already been read from `source` and checked.
Decoded decodePng(ByteSource& source, const Limits& limits);

} // namespace pictures
