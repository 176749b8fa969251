// The application's life in a web page.
#pragma once

#include "platform/UIApplication.h"

namespace platform {

// Launches the application on the page's canvas and hands the run loop to the browser, which
// turns it once for each of its frames; returns at once (0), or 1 when the page cannot host
// the demo (the page then says why). The page's `?frames=N` option runs N frames on a virtual
// clock, one per browser frame, and then holds the last picture: a reproducible run.
int runInBrowser(UIApplicationClass appClass, const UIApplicationRunOptions& options);

} // namespace platform
