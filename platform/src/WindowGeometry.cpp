// Aspect-keeping fit of the screen in the window and the inverse mapping for input.
#include "WindowGeometry.h"

#include <algorithm>

namespace platform {

namespace {

// Room left for the title bar and borders that the usable desktop area still includes.
constexpr int kFrameAllowance = 64;
constexpr float kPreferredScale = 2;

} // namespace

namespace {

template <typename Pick>
CGRect centredScaled(float windowWidth, float windowHeight, float screenWidth, float screenHeight,
                     Pick pick) {
    if (!(windowWidth > 0 && windowHeight > 0 && screenWidth > 0 && screenHeight > 0))
        return CGRectMake(0, 0, 0, 0);
    const float scale = pick(windowWidth / screenWidth, windowHeight / screenHeight);
    const float w = screenWidth * scale;
    const float h = screenHeight * scale;
    return CGRectMake((windowWidth - w) / 2, (windowHeight - h) / 2, w, h);
}

} // namespace

CGRect letterbox(float windowWidth, float windowHeight, float screenWidth, float screenHeight) {
    return centredScaled(windowWidth, windowHeight, screenWidth, screenHeight,
                         [](float a, float b) { return std::min(a, b); });
}

CGRect cover(float windowWidth, float windowHeight, float screenWidth, float screenHeight) {
    return centredScaled(windowWidth, windowHeight, screenWidth, screenHeight,
                         [](float a, float b) { return std::max(a, b); });
}

CGPoint windowToScreen(CGPoint windowPoint, CGRect picture, float screenWidth, float screenHeight) {
    // An empty picture (a minimised window) has no points; say the screen's corner.
    if (!(picture.size.width > 0 && picture.size.height > 0)) return CGPoint{0, 0};
    return CGPoint{(windowPoint.x - picture.origin.x) * screenWidth / picture.size.width,
                   (windowPoint.y - picture.origin.y) * screenHeight / picture.size.height};
}

bool screenContains(CGPoint point, float screenWidth, float screenHeight) {
    return point.x >= 0 && point.y >= 0 && point.x < screenWidth && point.y < screenHeight;
}

CGPoint clampToScreen(CGPoint point, float screenWidth, float screenHeight) {
    return CGPoint{std::clamp(point.x, 0.0f, screenWidth), std::clamp(point.y, 0.0f, screenHeight)};
}

float initialWindowScale(int usableWidth, int usableHeight, int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return 1;
    // An unknown desktop (the query failed) gets the preferred size.
    if (usableWidth <= 0 || usableHeight <= 0) return kPreferredScale;
    const float fit = std::min(float(usableWidth) / float(screenWidth),
                               float(usableHeight - kFrameAllowance) / float(screenHeight));
    // A desktop smaller than the frame allowance still gets a window, a small one.
    return std::clamp(fit, 0.25f, kPreferredScale);
}

bool isWholeMultiple(int pictureWidth, int pictureHeight, int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0 || pictureWidth <= 0) return false;
    return pictureWidth % screenWidth == 0 && pictureHeight % screenHeight == 0 &&
           pictureWidth / screenWidth == pictureHeight / screenHeight;
}

} // namespace platform
