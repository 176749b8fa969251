// The order the application relies on: launch once, frames, termination once, then release.
#include "ApplicationRunner.h"

#include "RunLoop.h"
#include "Screen.h"

#include "platform/NSObject.h"
#include "platform/UIHardware.h"

namespace platform {

namespace {

UIApplication* shared = nullptr;

} // namespace

UIApplication* currentApplication() {
    return shared;
}

void launchApplication(UIApplicationClass appClass, const UIApplicationRunOptions& options,
                       Backend& backend) {
    setScreenSize(options.screenWidth, options.screenHeight);
    UIHardware::_setStatusBarHeight(0);
    // Timers scheduled at launch already count on the backend's clock.
    RunLoop::main().setBackend(&backend);
    UIApplication* app = appClass();
    shared = app;
    NSAutoreleasePool* pool = (new NSAutoreleasePool)->init();
    app->applicationDidFinishLaunching(nullptr);
    pool->release();
}

void terminateApplication() {
    UIApplication* app = shared;
    if (app == nullptr) return;
    {
        NSAutoreleasePool* pool = (new NSAutoreleasePool)->init();
        app->applicationWillTerminate();
        pool->release();
    }
    // The timers point at the application (and its views); none may outlive it.
    RunLoop::main().removeAllTimers();
    RunLoop::main().setBackend(nullptr);
    shared = nullptr;
    app->release();
    setScreenSize(kDefaultScreenWidth, kDefaultScreenHeight);
}

int runApplication(UIApplicationClass appClass, const UIApplicationRunOptions& options,
                   Backend& backend) {
    launchApplication(appClass, options, backend);
    UIApplicationRunResult ended;
    ended.frames = RunLoop::main().run(backend, options, &ended.quitSignal);
    terminateApplication();
    if (options.result != nullptr) *options.result = ended;
    return 0;
}

} // namespace platform
