// Saves the picture on screen as a PNG file under a name no earlier file has.
#pragma once

#include "platform/CoreSurface.h"

#include <string>

// Writes the pixels to `folder`/water-NNNN.png with the lowest NNNN (0001 to 9999) that names
// no file yet; returns the path written, or an empty string with `error` saying why nothing was
// (no free name, a folder that cannot be looked into or written to).
std::string saveScreenshot(const CoreSurfaceBuffer& pixels, const std::string& folder,
                           std::string& error);
