// Writes a 5-6-5 pixel buffer as an 8-bit RGB PNG file, whole or not at all.
#pragma once

#include "platform/CoreSurface.h"

#include <string>

// Writes `pixels` as the PNG file `path` through a temporary file in the same folder, renamed
// into place only when complete (see WholeFile.h): a reader never sees a partial picture, and
// an earlier file of that name stays intact until the new one is whole. Returns an empty string
// on success, otherwise one line naming the path and the reason, such as
// "cannot write out/f-20.png: No space left on device"; nothing is left behind then.
std::string writePng565(const CoreSurfaceBuffer& pixels, const std::string& path);
