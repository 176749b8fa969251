// water-capture: runs the water demo headless and writes chosen frames as PNG files or as a
// clip, playing a script (the command line's drops, rain and clear water, or a recording).
#include "CaptureOptions.h"
#include "InteractiveWaterApp.h"
#include "PlaySession.h"
#include "PngDump.h"
#include "PngWriter.h"
#include "ProgramFolders.h"
#include "RecordingFile.h"
#include "SceneImageFiles.h"
#include "ScenePictureFiles.h"
#include "StandardOutput.h"
#include "clips/ClipWriter.h"
#include "platform/NSObject.h"
#include "platform/Pixel565.h"
#include "platform/QuitSignalScope.h"
#include "platform/UIApplication.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The command line's drops, rain and clear water as the script a recording would hold.
recording::Recording scriptOf(const CaptureOptions& options) {
    using recording::Event;
    recording::Recording script;
    script.width = options.width;
    script.height = options.height;
    const auto at0 = [&](Event::Kind kind) {
        Event e;
        e.kind = kind;
        script.events.push_back(e);
    };
    if (options.rain) at0(Event::Kind::RainOn);
    if (options.clearWater) at0(Event::Kind::ClearWaterOn);
    for (const CaptureOptions::Drop& d : options.drops) {
        Event e;
        e.frame = d.frame;
        e.kind = Event::Kind::Drop;
        e.x = d.x;
        e.y = d.y;
        script.events.push_back(e);
    }
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return script;
}

// A clip's frame: the 5-6-5 pixels widened to 8-bit RGB.
clips::ClipFrame rgbFrame(const CoreSurfaceBuffer& pixels, std::vector<std::uint8_t>& rgb) {
    const int w = pixels.width();
    const int h = pixels.height();
    rgb.resize(std::size_t(w) * std::size_t(h) * 3);
    std::uint8_t* out = rgb.data();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint16_t p = pixels.pixel(x, y);
            *out++ = platform::red8(p);
            *out++ = platform::green8(p);
            *out++ = platform::blue8(p);
        }
    }
    clips::ClipFrame frame;
    frame.pixels = rgb.data();
    frame.width = w;
    frame.height = h;
    frame.stride = std::ptrdiff_t(w) * 3;
    return frame;
}

} // namespace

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
    // A recording is named from the start folder: settling may change the working folder.
    if (!options.replay.empty())
        options.replay = std::filesystem::absolute(options.replay).string();
    if (!options.record.empty())
        options.record = std::filesystem::absolute(options.record).string();
    recording::Recording script;
    std::map<std::string, pictures::Picture> recordedPictures; // what a replay shows
    if (!options.replay.empty()) {
        if (!recording::readRecordingFile(options.replay, script, error)) {
            std::fprintf(stderr, "water-capture: %s\n", error.c_str());
            return 1;
        }
        if (!loadRecordedPictures(script, options.replay, recordedPictures, error)) {
            std::fprintf(stderr, "water-capture: %s: %s\n", options.replay.c_str(), error.c_str());
            return 1;
        }
        options.width = script.width;
        options.height = script.height;
        options.frames = script.frames.value_or(0);
        if (options.frames < 1) {
            std::fprintf(stderr, "water-capture: %s: the recording has no frames to replay\n",
                         options.replay.c_str());
            return 1;
        }
    }
    // A person's pictures are read where the user started it, for the size the run renders at;
    // one that cannot be read ends the run before any frame.
    InteractiveWaterApp::Settings play;
    if (!loadStartPictures(options.floor, options.sky, options.width, options.height, play,
                           error)) {
        std::fprintf(stderr, "water-capture: %s\n", error.c_str());
        return 1;
    }
    // A floor of one's own is there to be seen: clear water on, as in the demo.
    if (options.replay.empty()) {
        options.clearWater = options.clearWater || play.floor.has_value();
        script = scriptOf(options);
    }
    // Pictures go where the user started it, even when it reads its data elsewhere.
    const RunFolders folders = settleRunFolders("water-capture");
    if (!folders.mapFolder.empty()) options.output = patternInFolder(options.output, folders.start);

    auto session = std::make_shared<PlaySession>(
        script, options.replay.empty() ? PlaySession::Mode::Script : PlaySession::Mode::Replay);
    session->setPictures(std::move(recordedPictures));
    std::unique_ptr<RecordingFile> recordFile;
    if (!options.record.empty()) {
        recordFile = std::make_unique<RecordingFile>(options.record);
        if (!recordFile->error().empty()) {
            std::fprintf(stderr, "water-capture: %s\n", recordFile->error().c_str());
            return 1;
        }
        session->startRecording(std::string("water-capture ") + WATER_VERSION);
    }

    // A clip keeps every frame unless --keep chooses.
    const bool clip = options.clipOutput();
    const auto keeps = [&](long frame) {
        return clip && options.keep.empty() ? true : options.keeps(frame);
    };
    std::unique_ptr<clips::ClipWriter> clipWriter;
    if (clip) {
        clips::ClipOptions clipOptions;
        if (isatty(STDERR_FILENO)) {
            clipOptions.progress = [&](const clips::ClipProgress& p) {
                if (!p.finishing && p.framesAdded % 10 != 0) return;
                std::fprintf(stderr, "\rwater-capture: %s: %ld frames encoded%s",
                             options.output.c_str(), p.framesEncoded,
                             p.finishing ? ", finishing" : "");
                std::fflush(stderr);
            };
        }
        clipWriter = clips::ClipWriter::open(options.output, options.width, options.height,
                                             options.fps, error, clipOptions);
        if (!clipWriter) {
            std::fprintf(stderr, "water-capture: %s\n", error.c_str());
            return 1;
        }
    }

    UIApplicationRunOptions run;
    run.backend = UIApplicationRunOptions::Backend::Headless;
    run.screenWidth = options.width;
    run.screenHeight = options.height;
    run.maxFrames = options.frames;
    run.realTime = options.realTime;
    play.title = "water-capture";
    play.session = session;
    long written = 0;
    std::string failure;
    std::vector<std::uint8_t> rgb;
    std::unique_ptr<PngDump> dump;
    if (!clip) dump = std::make_unique<PngDump>();
    // Without its images the scene shows no water; the application has said why. Nothing of
    // such a run is worth writing.
    bool noWater = false;
    run.onFrame = [&](long frame, const CoreSurfaceBuffer& pixels) {
        noWater = !sceneImageProblem().empty();
        if (noWater || !keeps(frame)) return;
        if (clipWriter) {
            if (clipWriter->addFrame(rgbFrame(pixels, rgb), failure)) ++written;
            return;
        }
        dump->add(pixels, options.pathFor(frame));
    };
    // The first file that cannot be written ends the run: the frames after it would be lost too.
    run.stopAfterFrame = [&] { return !failure.empty() || noWater || (dump && dump->failed()); };
    UIApplicationRunResult result;
    run.result = &result;

    const auto start = std::chrono::steady_clock::now();
    NSAutoreleasePool* pool = (new NSAutoreleasePool)->init();
    const int status =
        UIApplicationMain(argc, argv, UIApplicationClassOf<InteractiveWaterApp>(play), run);
    pool->release();
    if (clipWriter && failure.empty() && result.quitSignal == 0 && status == 0) {
        if (written == 0)
            failure = "cannot write " + options.output + ": no frame of the run was kept";
        else
            clipWriter->finish(failure);
        if (isatty(STDERR_FILENO)) std::fputc('\n', stderr); // after the progress line
    }
    clipWriter.reset(); // an unfinished clip leaves nothing
    if (dump) {
        const std::string dumped = dump->finish();
        if (failure.empty()) failure = dumped;
        written = dump->written();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    flushStandardOutput();
    if (status != 0) return status; // it could not start and said why
    if (noWater) return 1;
    if (recordFile) {
        // Even a run a signal ended keeps what was done until then.
        const std::string saved = recordFile->commit(session->record());
        if (!saved.empty()) {
            std::fprintf(stderr, "water-capture: %s\n", saved.c_str());
            return 1;
        }
    }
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
    if (!options.replay.empty()) {
        if (!session->digestMatches()) {
            std::string where;
            if (session->firstDifference())
                where = ", first seen at the checkpoint before frame " +
                        std::to_string(*session->firstDifference()) +
                        (session->lastMatch() ? " (it matched before frame " +
                                                    std::to_string(*session->lastMatch()) + ")"
                                              : std::string(" (no earlier checkpoint matched)"));
            std::fprintf(stderr,
                         "water-capture: %s: the replay differs from the recording: digest "
                         "%016" PRIx64 " after %ld frames, the recording says %016" PRIx64 "%s\n",
                         options.replay.c_str(), session->finalDigest(), result.frames,
                         script.digest.value_or(0), where.c_str());
            return 1;
        }
        std::fprintf(stderr,
                     "water-capture: %s: replayed, the surface's digest %016" PRIx64
                     " matches the recording's\n",
                     options.replay.c_str(), session->finalDigest());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Before anything is opened: a signal that comes at any moment of the run ends it as
    // planned, with the pictures whole and the summary said.
    platform::QuitSignalScope signals;
    return closeStandardOutput("water-capture", capture(argc, argv));
}
