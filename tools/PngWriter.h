// Writes a 5-6-5 pixel buffer as an 8-bit RGB PNG file.
#pragma once

#include "platform/CoreSurface.h"

#include <string>

// Returns an empty string on success, otherwise what went wrong.
std::string writePng565(const CoreSurfaceBuffer& pixels, const std::string& path);
