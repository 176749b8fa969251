// water-demo: an animated water surface in a window, to watch and to play with.
#include "InteractiveWaterApp.h"
#include "KeyCommands.h"
#include "ProgramFolders.h"
#include "ScenePictureFiles.h"
#include "ScreenSizeOption.h"
#include "platform/NSObject.h"
#include "platform/UIApplication.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "Usage: water-demo [--size WxH] [--floor FILE] [--sky FILE] [--help] [--version]\n"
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
    "  -h, --help      show this help\n"
    "      --version   show the version\n"
    "\n";

void printUsage(std::FILE* to) {
    std::fputs(kUsage, to);
    std::fputs(keyAndMouseHelp(keyHost()).c_str(), to);
}

} // namespace

int main(int argc, char** argv) {
    UIApplicationRunOptions run;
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
            continue;
        }
        std::fprintf(stderr, "water-demo: unknown option '%s'\n", argv[i]);
        printUsage(stderr);
        return 2;
    }
    // A picture that cannot be read is an error before any window opens; a relative path
    // names a file where the user started it, before the data folder may become the working one.
    InteractiveWaterApp::Settings settings;
    std::string error;
    if (!loadStartPictures(floor, sky, run.screenWidth, run.screenHeight, settings, error)) {
        std::fprintf(stderr, "water-demo: %s\n", error.c_str());
        return 1;
    }
    settings.screenshotFolder = settleRunFolders("water-demo").pictures;
    NSAutoreleasePool* pool = (new NSAutoreleasePool)->init();
    const int status =
        UIApplicationMain(argc, argv, UIApplicationClassOf<InteractiveWaterApp>(settings), run);
    pool->release();
    return status;
}
