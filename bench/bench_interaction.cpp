// What playing with the water costs beside a frame (about 3 ms at 320 × 480): picking the cell
// under a click, which happens once per click, and looking a key up in the key table, once per
// key press. Frames without a click or key do neither.
#include "KeyCommands.h"
#include "WaterPicker.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// The demo's camera looking straight down from 7 units: perspective of 50 degrees on
// 320 × 480, the Z-up turn, and the model-view as the frame loads them (column by column).
FrameProjection demoCamera() {
    FrameProjection f;
    const float t = std::tan(25.0f * float(M_PI) / 180.0f);
    const float proj[16] = {1 / t / (320.0f / 480.0f),
                            0,
                            0,
                            0,
                            0,
                            0,
                            -1.0002f,
                            -1,
                            0,
                            -1 / t,
                            0,
                            0,
                            0,
                            0,
                            -0.20002f,
                            0};
    const float model[16] = {0, 0, 1, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 7, 0, 1};
    for (int i = 0; i < 16; ++i) {
        f.projection[i] = proj[i];
        f.modelview[i] = model[i];
    }
    f.viewport[2] = 320;
    f.viewport[3] = 480;
    return f;
}

void BM_PickTheCellUnderAClick(benchmark::State& state) {
    const FrameProjection frame = demoCamera();
    float x = 0;
    for (auto _ : state) {
        x = x >= 319 ? 0 : x + 1;
        benchmark::DoNotOptimize(waterCellUnder(frame, x, 240));
    }
}
BENCHMARK(BM_PickTheCellUnderAClick);

void BM_LookAKeyUp(benchmark::State& state) {
    platform::KeyEvent key;
    const char32_t keys[] = {U' ', U'.', U'r', U'c', U's', U'f', U'h', U'x'};
    size_t i = 0;
    for (auto _ : state) {
        key.character = keys[i++ % 8];
        benchmark::DoNotOptimize(commandForKey(key));
    }
}
BENCHMARK(BM_LookAKeyUp);

} // namespace
