// Saves the picture on screen as a PNG file under a name no earlier file has.
#pragma once

#include "platform/CoreSurface.h"

#include <string>

// `folder`/water-NNNN.png with the lowest NNNN (0001 to 9999) that names no file yet; empty
// when there is none, or when the folder cannot be looked into.
std::string freeScreenshotPath(const std::string& folder);

// Writes the pixels to a free name in `folder`; returns the path written, or an empty string
// with `error` saying why nothing was.
std::string saveScreenshot(const CoreSurfaceBuffer& pixels, const std::string& folder,
                           std::string& error);
