// The cost of one complete demo frame at 320 × 480 on Mesa's llvmpipe, headless: drawRect
// with the simulation, both image uploads, both passes and the copy into the pixel buffer.
// Run it from anywhere: it works in the generated data folder.
#include "ImageFolder.h"
#include "TestGLView.h"
#include "dmFlotte.h"
#include "platform/NSObject.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>

namespace {

void BM_SceneFrame(benchmark::State& state) {
    if (chdir(WATER_DATA_DIR) != 0) {
        state.SkipWithError("cannot enter the data folder " WATER_DATA_DIR);
        return;
    }
    setImageFolder(WATER_DATA_DIR);
    NSAutoreleasePool* pool = (new NSAutoreleasePool)->init();
    auto* view = new TestGLView;
    view->initWithFrame(CGRectMake(0, 0, 320, 480));
    if (gFlotte == nullptr) {
        state.SkipWithError("the scene images did not load");
    } else {
        for (int i = 0; i < 60; ++i)
            view->drawRect(view->frame()); // ripples everywhere
        for (auto _ : state)
            view->drawRect(view->frame());
    }
    view->release();
    pool->release();
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
