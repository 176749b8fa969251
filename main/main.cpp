// water-demo: an animated water surface in a window, to watch and to play with.
#include "InteractiveWaterApp.h"
#include "KeyCommands.h"
#include "platform/NSObject.h"
#include "platform/UIApplication.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kUsage =
    "Usage: water-demo [--help] [--version]\n"
    "Shows an animated water surface in a window, redrawn about 30 times a second.\n"
    "Run it in the folder that holds map1.dat and map2.dat; sky.raw and stone3.raw are read\n"
    "from the folder WATER_IMAGE_DIR names, when set, else from the one chosen at build time.\n"
    "Drag with the left mouse button (one finger) to orbit, the right button (two fingers)\n"
    "to zoom and the middle button (three fingers) to pan; on a touchpad Shift+left zooms\n"
    "and Ctrl+left or Alt+left pans. Double-click resets the camera. Esc or Ctrl+Q quits.\n"
    "Click the water to drop a ripple there. The window title shows the frame rate.\n"
    "Without a display, water-capture renders the same frames to PNG files.\n"
    "\n";

void printUsage(std::FILE* to) {
    std::fputs(kUsage, to);
    std::fputs(keyAndMouseHelp().c_str(), to);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
            printUsage(stdout);
            return 0;
        }
        if (std::strcmp(argv[1], "--version") == 0) {
            std::printf("water-demo %s\n", WATER_VERSION);
            return 0;
        }
        std::fprintf(stderr, "water-demo: unknown option '%s'\n", argv[1]);
        printUsage(stderr);
        return 2;
    }
    NSAutoreleasePool* pool = (new NSAutoreleasePool)->init();
    const int status = UIApplicationMain(argc, argv, UIApplicationClassOf<InteractiveWaterApp>());
    pool->release();
    return status;
}
