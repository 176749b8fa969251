// One frame of the water surface as the demo runs it.
#include "DemoStirring.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times one whole demo frame (four disturbances, the step with its smoothing, the mesh build). The
// surface starts flat and carries over from one iteration to the next, so later iterations time a
// stirred surface.
void BM_Frame(benchmark::State& state) {
    auto f = std::make_unique<dmFlotte>(0);
    for (auto _ : state) {
        runDemoFrame(*f);
        // Reading one mesh texture coordinate keeps build's output in use, and ClobberMemory makes
        // the frame's writes count.
        benchmark::DoNotOptimize(f->normalTexCoord[25][25]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Frame);

void BM_Update(benchmark::State& state) {
    auto f = std::make_unique<dmFlotte>(0);
    for (auto _ : state) {
        // Only one disturbance and the step, without build, so this times the simulation alone.
        f->runWave(0, 2, 4, 32);
        f->update();
        benchmark::DoNotOptimize(f->smoothHeight[25][25]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Update);

void BM_Build(benchmark::State& state) {
    auto f = std::make_unique<dmFlotte>(0);
    // Stirs the surface untimed so that build works on a rippled mesh.
    for (int i = 0; i < 300; ++i)
        runDemoFrame(*f); // a stirred surface, not flat water
    for (auto _ : state) {
        f->build();
        benchmark::DoNotOptimize(f->normalTexCoord[25][25]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Build);

} // namespace
