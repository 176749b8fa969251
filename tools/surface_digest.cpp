// surface-digest: a fingerprint of the water surface's whole state, to show that two builds
// (the desktop's and the web's) compute the same bits. Run in the folder that holds map1.dat
// and map2.dat; prints a 64-bit FNV-1a digest of the textures as loaded, then one of the state
// after the given number of the demo's frames.
// Usage: surface-digest <frames>
#include "DemoStirring.h"
#include "SurfaceDigest.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    char* end = nullptr;
    const long frames = argc == 2 ? std::strtol(argv[1], &end, 10) : -1;
    if (argc != 2 || end == argv[1] || *end != '\0' || frames < 0) {
        std::fprintf(stderr, "usage: surface-digest <frames>\n");
        return 2;
    }
    auto f = std::make_unique<dmFlotte>(0);
    std::printf("textures %016" PRIx64 "\n", surfaceTexturesDigest(*f));
    for (long i = 0; i < frames; ++i)
        runDemoFrame(*f);
    std::printf("surface after %ld frames %016" PRIx64 "\n", frames, surfaceStateDigest(*f));
    return 0;
}
