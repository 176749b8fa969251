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

// runApplication's parts, for hosts that drive the run loop themselves (a browser): the
// application object and its launch on `backend`'s clock, and the termination with the
// release of every timer and of the application object.
void launchApplication(UIApplicationClass appClass, const UIApplicationRunOptions& options,
                       Backend& backend);
void terminateApplication();

// The application object of the run in progress; null outside a run.
UIApplication* currentApplication();

} // namespace platform
