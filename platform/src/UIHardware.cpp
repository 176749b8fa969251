// The screen's size and status bar, as the application asks for them.
#include "platform/UIHardware.h"

#include "Screen.h"

#include <algorithm>
#include <cmath>

namespace {

int screenWidth = platform::kDefaultScreenWidth;
int screenHeight = platform::kDefaultScreenHeight;
float statusBar = 0;

} // namespace

namespace platform {

void setScreenSize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
    statusBar = std::min(statusBar, float(screenHeight));
}

} // namespace platform

void UIHardware::_setStatusBarHeight(float height) {
    // NaN and negative heights leave no status bar; the bar cannot cover more than the screen.
    if (!(height > 0)) height = 0;
    statusBar = std::min(height, float(screenHeight));
}

float UIHardware::statusBarHeight() {
    return statusBar;
}

CGRect UIHardware::fullScreenApplicationContentRect() {
    return CGRectMake(0, statusBar, float(screenWidth), float(screenHeight) - statusBar);
}
