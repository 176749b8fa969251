// Runs the demo's frame on one water surface a given number of times, so that an instruction
// counter can take the cost per frame as the difference of two runs of different lengths.
// Usage: surface-frames <frames>
#include "frame_sequence.h"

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
    // Print something that depends on the state so that no frame can be optimised away.
    std::printf("%ld frames, wavePhase %d, z(25,25) %.6f\n", frames, f->wavePhase,
                static_cast<double>(f->vertexPos[25][25].z));
    return 0;
}
