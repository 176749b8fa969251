// A complete interactive frame at 320 × 480 on Mesa's llvmpipe, with clear water on, without
// and with a person's floor and sky pictures: the pictures go up to the GL once, so a frame
// that shows them costs what one without them does (it skips the 128 × 128 uploads they
// replace). Run it from anywhere: it works in the generated data folder.
#include "ImageFolder.h"
#include "InteractiveWaterView.h"
#include "dmFlotte.h"
#include "platform/NSObject.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <unistd.h>

namespace {

pictures::Picture pattern(int width, int height) {
    pictures::Picture p;
    p.width = width;
    p.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.pixels.insert(p.pixels.end(), {uint8_t(x), uint8_t(y), uint8_t(x ^ y)});
    return p;
}

void frames(benchmark::State& state, bool withPictures) {
    if (chdir(WATER_DATA_DIR) != 0) {
        state.SkipWithError("cannot enter the data folder " WATER_DATA_DIR);
        return;
    }
    setImageFolder(WATER_DATA_DIR);
    NSAutoreleasePool* pool = (new NSAutoreleasePool)->init();
    auto* view = new InteractiveWaterView;
    view->initWithFrame(CGRectMake(0, 0, 320, 480));
    view->setClearWater(true);
    if (withPictures) {
        view->setFloor(pattern(4000, 3000));
        view->setSky(pattern(1024, 1024));
    }
    if (gFlotte == nullptr) {
        state.SkipWithError("the scene images did not load");
    } else {
        for (int i = 0; i < 60; ++i)
            view->drawRect(view->frame()); // ripples everywhere; the pictures went up in the first
        for (auto _ : state)
            view->drawRect(view->frame());
    }
    view->release();
    pool->release();
}

void BM_FrameWithoutPictures(benchmark::State& state) {
    frames(state, false);
}
void BM_FrameWithPictures(benchmark::State& state) {
    frames(state, true);
}
BENCHMARK(BM_FrameWithoutPictures)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameWithPictures)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
