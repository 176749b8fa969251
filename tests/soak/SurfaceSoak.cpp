// surface_soak: runs the water surface for many frames, each stirred by the demo's four drops
// plus, at random, a randomWave and a setWave at a random point with a random depth up to 127,
// then update and build. After every frame it checks that no height left the bound the damping
// guarantees and that the mesh is finite, and at the end it reports the largest heights seen.
//
// The bound: one step computes, per cell, new = 15/16 * (half the four neighbours - old) plus a
// rounding term in [-15/32, 15/16], plus 15/16 of the depth subtracted from the cell in that
// frame. The linear part decays (every mode of the step shrinks by sqrt(15/16) per frame), so a
// height is at most kGain times the largest per-frame term, where kGain is the sum over k of the
// max-row-sum norms of the step's k-frame response (computed by wave_gain: 1237.09 at most; see
// docs/reliability.md). Here a cell receives at most 4 * 32 + 127 + 127 per frame.
#include "DemoStirring.h"
#include "dmFlotte.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr double kGain = 1237.09;
constexpr int kMaxDepthPerFrame = 4 * 32 + 127 + 127;
constexpr double kDamping = 15.0 / 16.0;
const int64_t kBound = static_cast<int64_t>(kGain * (kDamping * kMaxDepthPerFrame + kDamping)) + 1;

struct Options {
    long frames = 1000000;
    unsigned seed = 1;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--frames" || arg == "--seed") && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < 0) return false;
            if (arg == "--frames")
                options.frames = value;
            else
                options.seed = static_cast<unsigned>(value);
        } else {
            return false;
        }
    }
    return true;
}

bool finite(const float* values, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (!std::isfinite(values[i])) return false;
    return true;
}

// The drawn block of a mesh array: 50 rows of 50 elements, row stride 100 elements.
template <typename T> bool meshFinite(const T (&array)[dmFlotte::kMeshRoom][dmFlotte::kMeshRoom]) {
    constexpr size_t floatsPerElement = sizeof(T) / sizeof(float);
    for (int r = 0; r < dmFlotte::kMesh; ++r)
        if (!finite(reinterpret_cast<const float*>(array[r]), dmFlotte::kMesh * floatsPerElement))
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--frames N] [--seed S]\n", argv[0]);
        return 2;
    }

    auto surface = std::make_unique<dmFlotte>(0);
    dmFlotte& f = *surface;
    std::mt19937 random(options.seed);
    std::bernoulli_distribution half(0.5);
    std::uniform_real_distribution<float> point(-1.0f, 2.0f); // wraps and reaches the border
    std::uniform_int_distribution<int> depth(0, 127);

    int64_t maxHeight = 0;
    long maxHeightFrame = -1;
    int maxSmooth = 0;
    long extraDrops = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long frame = 0; frame < options.frames; ++frame) {
        stirAsTheDemo(f);
        if (half(random)) {
            f.randomWave();
            ++extraDrops;
        }
        if (half(random)) {
            const float x = point(random);
            const float y = point(random);
            f.setWave(x, y, depth(random));
            ++extraDrops;
        }
        f.update();
        f.build();

        for (const auto& grid : f.heightBuf) {
            for (const auto& row : grid) {
                for (const int32_t h : row) {
                    const int64_t size = std::llabs(int64_t{h});
                    if (size > maxHeight) {
                        maxHeight = size;
                        maxHeightFrame = frame;
                    }
                }
            }
        }
        for (const auto& row : f.smoothHeight)
            for (const int16_t s : row)
                maxSmooth = std::max(maxSmooth, std::abs(int{s}));
        if (maxHeight > kBound) {
            std::printf("frame %ld: |height| %lld is above the bound %lld\n", frame,
                        static_cast<long long>(maxHeight), static_cast<long long>(kBound));
            return 1;
        }
        if (!meshFinite(f.vertexPos) || !meshFinite(f.normal) || !meshFinite(f.shiftedTexCoord) ||
            !meshFinite(f.normalTexCoord)) {
            std::printf("frame %ld: the mesh holds a value that is not finite\n", frame);
            return 1;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%ld frames (seed %u, %ld extra drops) in %.1f s: max |height| %lld (frame %ld), "
                "max |smoothed| %d, bound %lld\n",
                options.frames, options.seed, extraDrops, seconds,
                static_cast<long long>(maxHeight), maxHeightFrame, maxSmooth,
                static_cast<long long>(kBound));
    return 0;
}
