// The mean time of one of the demo's surface frames, in a plain loop that both the desktop
// build and the web build (under Node) run, so that the two can be compared on one machine.
// Usage: surface-frame-time <frames>
#include "DemoStirring.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
    char* end = nullptr;
    const long frames = argc == 2 ? std::strtol(argv[1], &end, 10) : -1;
    if (argc != 2 || end == argv[1] || *end != '\0' || frames < 1) {
        std::fprintf(stderr, "usage: surface-frame-time <frames>\n");
        return 2;
    }
    auto f = std::make_unique<dmFlotte>(0);
    for (int i = 0; i < 300; ++i)
        runDemoFrame(*f); // warm up on a stirred surface
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < frames; ++i)
        runDemoFrame(*f);
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    // The state is printed so that no frame can be optimised away.
    std::printf("%.2f us per frame over %ld frames (height %d)\n", spent.count() / double(frames),
                frames, int(f->smoothHeight[25][25]));
    return 0;
}
