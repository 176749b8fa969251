// Where the screen's picture lies in a desktop window, and how window points map back to
// screen points.
#pragma once

#include "platform/CGGeometry.h"

namespace platform {

// The largest rectangle of the screen's aspect that fits the window, centred in it.
CGRect letterbox(float windowWidth, float windowHeight, float screenWidth, float screenHeight);
// The smallest rectangle of the screen's aspect that covers the window, centred on it: no bars,
// the screen's edges cut off instead.
CGRect cover(float windowWidth, float windowHeight, float screenWidth, float screenHeight);

// A point in window coordinates as a point on the screen of the given size, whose picture
// lies at `picture` in the window.
CGPoint windowToScreen(CGPoint windowPoint, CGRect picture, float screenWidth, float screenHeight);

bool screenContains(CGPoint point, float screenWidth, float screenHeight);
CGPoint clampToScreen(CGPoint point, float screenWidth, float screenHeight);

// The scale of the window that first opens: twice the screen when that fits the usable
// desktop with room for the window's frame, otherwise as large as fits.
float initialWindowScale(int usableWidth, int usableHeight, int screenWidth, int screenHeight);

// Whether a picture of this size shows each screen point as whole window pixels.
bool isWholeMultiple(int pictureWidth, int pictureHeight, int screenWidth, int screenHeight);

} // namespace platform
