// A run on the desktop: quit signals, a window or the headless backend, and the loop that
// waits between its passes.
#include "PlatformRun.h"

#include "ApplicationRunner.h"
#include "Backend.h"
#include "QuitSignal.h"

#include <cstdio>
#include <memory>

namespace platform {

int runOnThisPlatform(UIApplicationClass appClass, const UIApplicationRunOptions& options,
                      const std::string& programName) {
    // Handlers first: a signal during start-up still ends the run gracefully.
    QuitSignalScope signals;
    std::unique_ptr<Backend> backend;
    if (options.backend == UIApplicationRunOptions::Backend::Headless) {
        backend = makeHeadlessBackend(options.realTime);
    } else {
        std::string error;
        backend = makeWindowBackend(programName, options.screenWidth, options.screenHeight, error);
        if (!backend) {
            // Nothing has been launched: without a screen the application has nothing to show.
            std::fprintf(stderr,
                         "%s: no display available (%s); run water-capture to render frames "
                         "headless\n",
                         programName.c_str(), error.c_str());
            return 1;
        }
    }
    return runApplication(appClass, options, *backend);
}

} // namespace platform
