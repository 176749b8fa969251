// Runs the demo's frame on one water surface a given number of times, so that an instruction
// counter can take the cost per frame as the difference of two runs of different lengths.
// Usage: surface-frames <frames>
#include "DemoStirring.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <frames>\n", argv[0]);
        return 2;
    }
    char* end = nullptr;
    const long frames = std::strtol(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0' || frames < 0) {
        std::fprintf(stderr, "%s: not a frame count: %s\n", argv[0], argv[1]);
        return 2;
    }
    auto f = std::make_unique<dmFlotte>(0);
    for (long i = 0; i < frames; ++i)
        runDemoFrame(*f);
    // Print a digest of the state so that no frame can be optimised away and runs can be
    // compared.
    long long heights = 0;
    for (const auto& row : f->smoothHeight) {
        for (int16_t v : row)
            heights += v;
    }
    double mesh = 0;
    for (int r = 0; r < dmFlotte::kMesh; ++r) {
        for (int c = 0; c < dmFlotte::kMesh; ++c) {
            mesh += f->vertexPos[r][c].z + f->normalTexCoord[r][c].s + f->shiftedTexCoord[r][c].t;
        }
    }
    std::printf("%ld frames, wavePhase %d, smoothed sum %lld, mesh digest %.9g\n", frames,
                f->wavePhase, heights, mesh);
    return 0;
}
