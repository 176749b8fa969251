// water-demo: an animated water surface in a window, to watch and to play with.
#include "InteractiveWaterApp.h"
#include "KeyCommands.h"
#include "PageSession.h"
#include "PlaySession.h"
#include "ProgramFolders.h"
#include "RecordingFile.h"
#include "ScenePictureFiles.h"
#include "ScreenSizeOption.h"
#include "StandardOutput.h"
#include "platform/NSObject.h"
#include "platform/PageHost.h"
#include "platform/UIApplication.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "Usage: water-demo [--size WxH] [--floor FILE] [--sky FILE] [--record FILE | --replay FILE]\n"
    "                  [--help] [--version]\n"
    "Shows an animated water surface in a window, redrawn about 30 times a second.\n"
    "It reads map1.dat and map2.dat from the working folder, or when that holds neither from\n"
    "the data folder it was installed with; sky.raw and stone3.raw from the folder\n"
    "WATER_IMAGE_DIR names, when set, else from its data folder. S saves the picture in the\n"
    "working folder it was started in, or in the pictures folder when started from a menu.\n"
    "The window title shows the frame rate.\n"
    "Without a display, water-capture renders the same frames to PNG files.\n"
    "\n"
    "  -s, --size WxH  render the picture at this size in pixels (default 320x480), as\n"
    "                  water-capture does; the window shows it scaled, keeping its aspect\n"
    "      --floor FILE  a PNG or JPEG picture as the floor under the water (clear water\n"
    "                  then shows it); dropping a picture on the window swaps it\n"
    "      --sky FILE  a PNG or JPEG picture as the sky the ripples reflect\n"
    "      --record FILE  write what you do with the water to FILE when the demo ends,\n"
    "                  for water-capture --replay or water-demo --replay (docs/recording.md)\n"
    "      --replay FILE  show a recording; input that would change it is refused until it\n"
    "                  ends, then the water is yours again\n"
    "  -h, --help      show this help\n"
    "      --version   show the version\n"
    "\n";

// A session that starts with still water, at this size, with rain from a seed of the clock.
std::shared_ptr<PlaySession> freshSession(const UIApplicationRunOptions& run, bool floorShown) {
    recording::Recording start;
    start.width = run.screenWidth;
    start.height = run.screenHeight;
    start.rainSeed =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // A floor of one's own starts with clear water on, which the recording then holds.
    if (floorShown) start.events.push_back({.kind = recording::Event::Kind::ClearWaterOn});
    return std::make_shared<PlaySession>(start, PlaySession::Mode::Script);
}

void printUsage(std::FILE* to) {
    std::fputs(kUsage, to);
    std::fputs(keyAndMouseHelp(keyHost()).c_str(), to);
}

int runDemo(int argc, char** argv) {
    UIApplicationRunOptions run;
    std::string recordPath, replayPath;
    bool sizeGiven = false;
    std::string floor, sky;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            printUsage(stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("water-demo %s\n", WATER_VERSION);
            return 0;
        }
        if (arg == "--floor" || arg == "--sky") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "water-demo: %s needs a value\n", argv[i]);
                printUsage(stderr);
                return 2;
            }
            (arg == "--floor" ? floor : sky) = argv[++i];
            continue;
        }
        if (arg == "--size" || arg == "-s") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "water-demo: %s needs a value\n", argv[i]);
                printUsage(stderr);
                return 2;
            }
            const std::string_view value = argv[++i];
            if (!parseScreenSize(value, run.screenWidth, run.screenHeight)) {
                std::fprintf(stderr, "water-demo: %s\n", screenSizeError(value).c_str());
                printUsage(stderr);
                return 2;
            }
            sizeGiven = true;
            continue;
        }
        if (arg == "--record" || arg == "--replay") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                std::fprintf(stderr, "water-demo: %s needs a file name\n", argv[i]);
                printUsage(stderr);
                return 2;
            }
            (arg == "--record" ? recordPath : replayPath) = argv[++i];
            continue;
        }
        std::fprintf(stderr, "water-demo: unknown option '%s'\n", argv[i]);
        printUsage(stderr);
        return 2;
    }
    if (!replayPath.empty() && (!recordPath.empty() || sizeGiven)) {
        std::fprintf(stderr, "water-demo: %s cannot be combined with --replay\n",
                     sizeGiven ? "--size" : "--record");
        printUsage(stderr);
        return 2;
    }
    // Named from the start folder: settling the run's folders may change the working folder.
    if (!replayPath.empty()) replayPath = std::filesystem::absolute(replayPath).string();
    if (!recordPath.empty()) recordPath = std::filesystem::absolute(recordPath).string();
    // Everything that can be wrong with the files is said before a window opens; pictures are
    // read for the size the run renders at, a replay's own.
    InteractiveWaterApp::Settings settings;
    std::string error;
    if (!replayPath.empty()) {
        recording::Recording script;
        if (!recording::readRecordingFile(replayPath, script, error)) {
            std::fprintf(stderr, "water-demo: %s\n", error.c_str());
            return 1;
        }
        std::map<std::string, pictures::Picture> shown;
        if (!loadRecordedPictures(script, replayPath, shown, error)) {
            std::fprintf(stderr, "water-demo: %s: %s\n", replayPath.c_str(), error.c_str());
            return 1;
        }
        run.screenWidth = script.width;
        run.screenHeight = script.height;
        settings.session = std::make_shared<PlaySession>(script, PlaySession::Mode::Replay);
        settings.session->setPictures(std::move(shown));
        // A page hears of the end as its instance's event instead.
        if (!platform::hostedByPage()) settings.session->announceEnd("water-demo: " + replayPath);
    }
    // A relative picture path names a file where the user started the demo, before the data
    // folder may become the working one.
    if (!loadStartPictures(floor, sky, run.screenWidth, run.screenHeight, settings, error)) {
        std::fprintf(stderr, "water-demo: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<RecordingFile> recordFile;
    if (!recordPath.empty()) {
        // A page has no files: its script takes the recording as text.
        if (!platform::hostedByPage()) {
            recordFile = std::make_unique<RecordingFile>(recordPath);
            if (!recordFile->error().empty()) {
                std::fprintf(stderr, "water-demo: %s\n", recordFile->error().c_str());
                return 1;
            }
        }
        settings.session = freshSession(run, settings.floor.has_value());
        settings.session->startRecording(std::string("water-demo ") + WATER_VERSION);
    }
    if (platform::hostedByPage()) {
        // The page's script records, replays and asks through the session.
        if (!settings.session) settings.session = freshSession(run, false);
        offerSessionToPage(settings.session);
    }
    settings.screenshotFolder = settleRunFolders("water-demo").pictures;
    NSAutoreleasePool* pool = (new NSAutoreleasePool)->init();
    const int status =
        UIApplicationMain(argc, argv, UIApplicationClassOf<InteractiveWaterApp>(settings), run);
    pool->release();
    if (status == 0 && recordFile) {
        // Also after Ctrl+C or SIGTERM: the run loop ends and the session has its end.
        const std::string error = recordFile->commit(settings.session->record());
        if (!error.empty()) {
            std::fprintf(stderr, "water-demo: %s\n", error.c_str());
            return 1;
        }
        std::printf("recording saved to %s\n", recordPath.c_str());
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    return closeStandardOutput("water-demo", runDemo(argc, argv));
}
