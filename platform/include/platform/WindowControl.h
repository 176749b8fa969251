// Operations on the window of the run in progress. Backends without a window of their own
// (headless, a web page) may accept them and do nothing; outside a run they do nothing.
#pragma once

#include <string>

namespace platform {

// Switches the window between full screen and its size before; returns whether it is now
// full screen (false where there is no window to switch).
bool toggleFullScreen();
bool isFullScreen();
void setWindowTitle(const std::string& title);

} // namespace platform
