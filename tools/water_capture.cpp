// water-capture: runs the water demo headless and writes chosen frames as PNG files.
#include "CaptureOptions.h"
#include "GLViewTestApp.h"
#include "PngWriter.h"
#include "platform/NSObject.h"
#include "platform/UIApplication.h"

#include <chrono>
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

    UIApplicationRunOptions run;
    run.backend = UIApplicationRunOptions::Backend::Headless;
    run.screenWidth = options.width;
    run.screenHeight = options.height;
    run.maxFrames = options.frames;
    run.realTime = options.realTime;
    long written = 0;
    bool failed = false;
    run.onFrame = [&](long frame, const CoreSurfaceBuffer& pixels) {
        if (failed || !options.keeps(frame)) return;
        const std::string path = options.pathFor(frame);
        if (const std::string problem = writePng565(pixels, path); !problem.empty()) {
            std::fprintf(stderr, "water-capture: %s\n", problem.c_str());
            failed = true;
            return;
        }
        ++written;
    };

    const auto start = std::chrono::steady_clock::now();
    NSAutoreleasePool* pool = (new NSAutoreleasePool)->init();
    int status = UIApplicationMain(argc, argv, UIApplicationClassOf<GLViewTestApp>(), run);
    pool->release();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::fflush(stdout);
    std::fprintf(stderr, "water-capture: %ld frames in %.2f s (%.0f frames/s), %ld written\n",
                 options.frames, seconds, seconds > 0 ? options.frames / seconds : 0.0, written);
    if (status == 0 && failed) status = 1;
    return status;
}
