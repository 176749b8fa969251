// The web build's host: a page, which no key closes, and no screenshot saved as a file
// (ScreenshotInBrowser.cpp).
#include "KeyCommands.h"

KeyHost keyHost() {
    return KeyHost{.savesScreenshots = false, .quitsOnKeys = false};
}
