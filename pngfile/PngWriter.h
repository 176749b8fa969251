// Writes a 5-6-5 pixel buffer as an 8-bit RGB PNG file, whole or not at all.
#pragma once

#include "platform/CoreSurface.h"

#include <cstdint>
#include <string>
#include <vector>

class WholeFile;

// Writes `pixels` as the PNG file `path` through a temporary file in the same folder, renamed
// into place only when complete (see WholeFile.h): a reader never sees a partial picture, and
// an earlier file of that name stays intact until the new one is whole. Returns an empty string
// on success, otherwise one line naming the path and the reason, such as
// "cannot write out/f-20.png: No space left on device"; nothing is left behind then.
std::string writePng565(const CoreSurfaceBuffer& pixels, const std::string& path);

// A frame's pixels copied out of the buffer, so that another thread can encode them while the
// next frame renders into it.
struct Picture565 {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> pixels; // rows top to bottom
    static Picture565 of(const CoreSurfaceBuffer& pixels);
};

// Encodes the picture as PNG into `file` at zlib's `compressionLevel` (0-9; -1 libpng's
// default) without committing it; "" or the file's error.
std::string encodePng565(const Picture565& picture, WholeFile& file, int compressionLevel);
