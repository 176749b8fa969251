// water-capture: runs the water demo headless and writes chosen frames as PNG files.
#include "CaptureOptions.h"
#include "InteractiveWaterApp.h"
#include "PngWriter.h"
#include "ProgramFolders.h"
#include "ScenePictureFiles.h"
#include "platform/NSObject.h"
#include "platform/UIApplication.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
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
    // A person's pictures are read where the user started it (before the data folder may become
    // the working folder); one that cannot be read ends the run before any frame.
    InteractiveWaterApp::Settings play;
    std::string pictureError;
    if (!loadStartPictures(options.floor, options.sky, options.width, options.height, play,
                           pictureError)) {
        std::fprintf(stderr, "water-capture: %s\n", pictureError.c_str());
        return 1;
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
    play.title = "water-capture";
    play.rain = options.rain;
    play.clearWater = play.clearWater || options.clearWater; // a floor picture turned it on
    for (const CaptureOptions::Drop& d : options.drops)
        play.drops.push_back({d.x, d.y, d.frame});
    long written = 0;
    std::string failure;
    run.onFrame = [&](long frame, const CoreSurfaceBuffer& pixels) {
        if (!options.keeps(frame)) return;
        failure = writePng565(pixels, options.pathFor(frame));
        if (failure.empty()) ++written;
    };
    // The first file that cannot be written ends the run: the frames after it would be lost too.
    run.stopAfterFrame = [&] { return !failure.empty(); };
    UIApplicationRunResult result;
    run.result = &result;

    const auto start = std::chrono::steady_clock::now();
    NSAutoreleasePool* pool = (new NSAutoreleasePool)->init();
    const int status =
        UIApplicationMain(argc, argv, UIApplicationClassOf<InteractiveWaterApp>(play), run);
    pool->release();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::fflush(stdout);
    if (status != 0) return status; // it could not start and said why
    if (!failure.empty()) {
        std::fprintf(stderr, "water-capture: %s\n", failure.c_str());
        return 1;
    }
    const double rate = seconds > 0 ? double(result.frames) / seconds : 0.0;
    if (result.quitSignal != 0) {
        std::fprintf(stderr,
                     "water-capture: interrupted by %s after %ld of %ld frames in %.2f s "
                     "(%.0f frames/s), %ld written\n",
                     result.quitSignal == SIGINT ? "SIGINT" : "SIGTERM", result.frames,
                     options.frames, seconds, rate, written);
        // As shells report a command that a signal ended.
        return 128 + result.quitSignal;
    }
    std::fprintf(stderr, "water-capture: %ld frames in %.2f s (%.0f frames/s), %ld written\n",
                 result.frames, seconds, rate, written);
    return 0;
}
