// The application's life on a given backend: launch, run loop, termination.
#pragma once

#include "Backend.h"

#include "platform/UIApplication.h"

namespace platform {

// Creates the application object, sends the launch notification, runs the run loop on
// `backend`, sends the termination notification, invalidates every timer and releases the
// application object. Returns the exit status (0).
int runApplication(UIApplicationClass appClass, const UIApplicationRunOptions& options,
                   Backend& backend);

// The application object of the run in progress; null outside a run.
UIApplication* currentApplication();

} // namespace platform
