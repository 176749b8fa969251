// The application object's defaults and the runner's entry: the program's name and the
// options checked, then the run on the platform this build is for.
#include "platform/UIApplication.h"

#include "platform/ScreenLimits.h"

#include "ApplicationRunner.h"
#include "PlatformRun.h"

#include <cstdio>
#include <cstring>
#include <string>

void UIApplication::applicationDidFinishLaunching(NSObject* /*notification*/) {}
void UIApplication::applicationWillTerminate() {}
void UIApplication::setStatusBarMode(int /*mode*/, int /*orientation*/, float /*duration*/,
                                     int /*fenceID*/) {}

UIApplication* UIApplication::sharedApplication() {
    return platform::currentApplication();
}

namespace {

std::string programName(int argc, char** argv) {
    // The name falls back to this when argv gives nothing usable.
    if (argc < 1 || argv == nullptr || argv[0] == nullptr || argv[0][0] == '\0')
        return "water-demo";
    // Only the part after the last slash is kept: "/usr/bin/demo" gives "demo"; a name without a
    // slash is used whole.
    const char* slash = std::strrchr(argv[0], '/');
    return slash != nullptr ? slash + 1 : argv[0];
}

const char* invalidOption(const UIApplicationRunOptions& o) {
    // Width and height must each lie between 1 and kLargestScreenSide.
    constexpr int kLargest = platform::kLargestScreenSide;
    if (o.screenWidth < 1 || o.screenWidth > kLargest || o.screenHeight < 1 ||
        o.screenHeight > kLargest) {
        // The string is static, so the pointer returned stays valid after this function returns.
        static const std::string why =
            "the screen size must be 1 to " + std::to_string(kLargest) + " points each way";
        return why.c_str();
    }
    // Zero is allowed: the run loop stops by frame count only when maxFrames is above zero.
    if (o.maxFrames < 0) return "the frame count must not be negative";
    return nullptr;
}

} // namespace

int UIApplicationMain(int argc, char** argv, UIApplicationClass appClass) {
    // The short form runs with default-constructed options, which are checked like any others.
    return UIApplicationMain(argc, argv, appClass, UIApplicationRunOptions{});
}

int UIApplicationMain(int argc, char** argv, UIApplicationClass appClass,
                      const UIApplicationRunOptions& options) {
    const std::string name = programName(argc, argv);
    // Both failures print one line prefixed with the program's name and return 1 without starting
    // a run.
    if (appClass == nullptr) {
        std::fprintf(stderr, "%s: no application class to run\n", name.c_str());
        return 1;
    }
    if (const char* why = invalidOption(options)) {
        std::fprintf(stderr, "%s: invalid run options: %s\n", name.c_str(), why);
        return 1;
    }
    return platform::runOnThisPlatform(appClass, options, name);
}
