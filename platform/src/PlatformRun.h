// The run on the machine this build is for. Each platform build links exactly one
// implementation: the desktop's (DesktopRun.cpp: a window or headless, the loop waits) or a web
// page's (web/BrowserRunner.cpp: the canvas, the browser calls the loop once per frame).
#pragma once

#include "platform/UIApplication.h"

#include <string>

namespace platform {

// Runs the application with options already checked; `programName` names the program in the
// one-line messages on standard error. Returns the exit status UIApplicationMain returns.
int runOnThisPlatform(UIApplicationClass appClass, const UIApplicationRunOptions& options,
                      const std::string& programName);

} // namespace platform
