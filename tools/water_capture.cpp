// water-capture: runs the water demo headless and writes chosen frames as PNG files.
#include "CaptureOptions.h"
#include "InteractiveWaterApp.h"
#include "PngWriter.h"
#include "ProgramFolders.h"
#include "SceneImageFiles.h"
#include "StandardOutput.h"
#include "platform/NSObject.h"
#include "platform/QuitSignalScope.h"
#include "platform/UIApplication.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// "SIGINT", "SIGHUP", ...
std::string signalName(int number) {
    const char* abbreviation = sigabbrev_np(number);
    return abbreviation != nullptr ? std::string("SIG") + abbreviation
                                   : "signal " + std::to_string(number);
}

int capture(int argc, char** argv) {
    CaptureOptions options;
    std::string error;
    if (!parseCaptureOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "water-capture: %s\n%s", error.c_str(), kCaptureUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(kCaptureUsage, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("water-capture %s\n", WATER_VERSION);
        return 0;
    }
    // Pictures go where the user started it, even when it reads its data elsewhere.
    const RunFolders folders = settleRunFolders("water-capture");
    if (!folders.mapFolder.empty()) options.output = patternInFolder(options.output, folders.start);

    UIApplicationRunOptions run;
    run.backend = UIApplicationRunOptions::Backend::Headless;
    run.screenWidth = options.width;
    run.screenHeight = options.height;
    run.maxFrames = options.frames;
    run.realTime = options.realTime;
    InteractiveWaterApp::Settings play;
    play.title = "water-capture";
    play.rain = options.rain;
    play.clearWater = options.clearWater;
    for (const CaptureOptions::Drop& d : options.drops)
        play.drops.push_back({d.x, d.y, d.frame});
    long written = 0;
    std::string failure;
    // Without its images the scene shows no water; the application has said why. Nothing of
    // such a run is worth writing.
    bool noWater = false;
    run.onFrame = [&](long frame, const CoreSurfaceBuffer& pixels) {
        noWater = !sceneImageProblem().empty();
        if (noWater || !options.keeps(frame)) return;
        failure = writePng565(pixels, options.pathFor(frame));
        if (failure.empty()) ++written;
    };
    // The first file that cannot be written ends the run: the frames after it would be lost too.
    run.stopAfterFrame = [&] { return !failure.empty() || noWater; };
    UIApplicationRunResult result;
    run.result = &result;

    const auto start = std::chrono::steady_clock::now();
    NSAutoreleasePool* pool = (new NSAutoreleasePool)->init();
    const int status =
        UIApplicationMain(argc, argv, UIApplicationClassOf<InteractiveWaterApp>(play), run);
    pool->release();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    flushStandardOutput();
    if (status != 0) return status; // it could not start and said why
    if (noWater) return 1;
    if (!failure.empty()) {
        std::fprintf(stderr, "water-capture: %s\n", failure.c_str());
        return 1;
    }
    const double rate = seconds > 0 ? double(result.frames) / seconds : 0.0;
    if (result.quitSignal != 0) {
        std::fprintf(stderr,
                     "water-capture: interrupted by %s after %ld of %ld frames in %.2f s "
                     "(%.0f frames/s), %ld written\n",
                     signalName(result.quitSignal).c_str(), result.frames, options.frames, seconds,
                     rate, written);
        // As shells report a command that a signal ended.
        return 128 + result.quitSignal;
    }
    std::fprintf(stderr, "water-capture: %ld frames in %.2f s (%.0f frames/s), %ld written\n",
                 result.frames, seconds, rate, written);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Before anything is opened: a signal that comes at any moment of the run ends it as
    // planned, with the pictures whole and the summary said.
    platform::QuitSignalScope signals;
    return closeStandardOutput("water-capture", capture(argc, argv));
}
