// clip-encode: the time and size of a clip in each format, over frames of the demo's water
// (the capture's headless run with rain, 320 × 480) rendered into memory first, so that only
// the encoding is timed: open, every frame, finish (the file flushed to disk).
//
//   clip-encode [FOLDER [FRAMES]]   writes FOLDER/clip-encode.webp and .mp4 (default /tmp, 300)
#include "ImageFolder.h"
#include "InteractiveWaterApp.h"
#include "PlaySession.h"
#include "clips/ClipWriter.h"
#include "platform/NSObject.h"
#include "platform/Pixel565.h"
#include "platform/UIApplication.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Frames are rendered at this size and the writer is opened at the same size, so every frame fits
// the clip; at 30 frames a second the default 300 frames make a 10 second clip.
constexpr int kWidth = 320;
constexpr int kHeight = 480;
constexpr int kFps = 30;

using Rgb = std::vector<std::uint8_t>;

// Runs the app headless and not in real time for `frames` frames, with a script whose only event
// turns the rain on, and collects each frame as packed RGB.
std::vector<Rgb> renderWater(long frames) {
    std::vector<Rgb> pictures;
    UIApplicationRunOptions run;
    run.backend = UIApplicationRunOptions::Backend::Headless;
    run.screenWidth = kWidth;
    run.screenHeight = kHeight;
    run.maxFrames = frames;
    run.realTime = false;
    InteractiveWaterApp::Settings settings;
    settings.title = "clip-encode";
    recording::Recording rain;
    rain.events.push_back({.kind = recording::Event::Kind::RainOn});
    settings.session = std::make_shared<PlaySession>(rain, PlaySession::Mode::Script);
    run.onFrame = [&](long, const CoreSurfaceBuffer& pixels) {
        Rgb& rgb = pictures.emplace_back();
        // Three bytes a pixel, top row first: a 320 × 480 frame is 460800 bytes, reserved up front
        // so that the row loop never regrows it.
        rgb.reserve(std::size_t{kWidth} * kHeight * 3);
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                const std::uint16_t p = pixels.pixel(x, y);
                rgb.insert(rgb.end(), {platform::red8(p), platform::green8(p), platform::blue8(p)});
            }
        }
    };
    // UIApplicationMain takes a mutable argv, so the program name sits in a writable array.
    char name[] = "clip-encode";
    char* argv[] = {name, nullptr};
    NSAutoreleasePool* pool = (new NSAutoreleasePool)->init();
    const int status =
        UIApplicationMain(1, argv, UIApplicationClassOf<InteractiveWaterApp>(settings), run);
    pool->release();
    // A failed run gives back no frames, so main's frame count check reports it.
    if (status != 0) pictures.clear();
    return pictures;
}

// Processor time of the whole process, which includes any threads an encoder starts, so it can
// exceed the wall time.
double processorSeconds() {
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Opening, every frame and finishing are timed together; the first failing step ends the run and
// its error is printed.
bool encode(const std::string& path, const std::vector<Rgb>& pictures) {
    const auto start = std::chrono::steady_clock::now();
    const double processorStart = processorSeconds();
    std::string error;
    std::unique_ptr<clips::ClipWriter> writer =
        clips::ClipWriter::open(path, kWidth, kHeight, kFps, error);
    bool ok = writer != nullptr;
    for (const Rgb& rgb : pictures) {
        if (!ok) break;
        const clips::ClipFrame frame{rgb.data(), kWidth, kHeight, kWidth * 3,
                                     clips::ClipFrame::Layout::Rgb};
        ok = writer->addFrame(frame, error);
    }
    // finish runs only if every frame went in; it renames the file into place, so the stat below
    // sees the finished clip.
    if (ok) ok = writer->finish(error);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double processor = processorSeconds() - processorStart;
    if (!ok) {
        std::fprintf(stderr, "clip-encode: %s\n", error.c_str());
        return false;
    }
    struct stat file;
    if (stat(path.c_str(), &file) != 0) {
        std::perror(path.c_str());
        return false;
    }
    // Frames per second is frames over wall time: 300 frames in 2 s give 150.
    std::printf("%-32s %5zu frames  %6.2f s wall  %6.2f s processor  %8.1f KiB  %5.1f frames/s\n",
                path.c_str(), pictures.size(), seconds, processor, double(file.st_size) / 1024,
                double(pictures.size()) / seconds);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "/tmp";
    // A count that is not a number reads as 0 and gets the usage line.
    const long frames = argc > 2 ? std::atol(argv[2]) : 300;
    if (frames < 1 || chdir(WATER_DATA_DIR) != 0) {
        std::fprintf(stderr, "usage: clip-encode [FOLDER [FRAMES]] (data in %s)\n", WATER_DATA_DIR);
        return 2;
    }
    setImageFolder(WATER_DATA_DIR);
    const std::vector<Rgb> pictures = renderWater(frames);
    if (pictures.size() != std::size_t(frames)) {
        std::fprintf(stderr, "clip-encode: rendered %zu of %ld frames\n", pictures.size(), frames);
        return 1;
    }
    bool ok = encode(folder + "/clip-encode.webp", pictures);
    // encode is called before `&& ok` is tested, so the MP4 is made even when the WebP failed.
    ok = encode(folder + "/clip-encode.mp4", pictures) && ok;
    return ok ? 0 : 1;
}
