// What recording and replaying cost beside the frames themselves: 300 demo frames at 320 × 480
// on headless Mesa with rain and four drops, played four ways in one run:
//   plain      - the view alone, the drops scheduled on it (what water-capture does without a
//                recording, less its script)
//   script     - the same input played from a script (water-capture's --drop and --rain)
//   recording  - the script played and recorded: a checkpoint digest every 30 frames, each
//                input noted, the final digest
//   replay     - that recording replayed: its input, its checkpoints checked, its end compared
// Each iteration is a fresh surface and view (made outside the timing). Run it from anywhere:
// it works in the generated data folder. On a shared machine compare processor times, with
// the ways interleaved and llvmpipe on the main thread:
//   LP_NUM_THREADS=0 bench-recording --benchmark_enable_random_interleaving=true
#include "ImageFolder.h"
#include "InteractiveWaterView.h"
#include "PlaySession.h"
#include "SurfaceDigest.h"
#include "dmFlotte.h"
#include "platform/NSObject.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <unistd.h>
#include <utility>

namespace {

constexpr long kFrames = 300;
constexpr CGPoint kDrops[] = {{160, 240}, {80, 120}, {240, 380}, {100, 400}};
constexpr long kDropEvery = 60;

enum class Way { Plain, Script, Recording, Replay };

recording::Recording sessionScript() {
    using recording::Event;
    recording::Recording script;
    script.rainSeed = 42;
    script.events.push_back({.frame = 0, .kind = Event::Kind::RainOn});
    long frame = kDropEvery;
    for (const CGPoint drop : kDrops) {
        script.events.push_back(
            {.frame = frame, .kind = Event::Kind::Drop, .x = drop.x, .y = drop.y});
        frame += kDropEvery;
    }
    return script;
}

// One run of kFrames frames; the session when there is one, finished. Only the frames and the
// session's end are timed, when there is a timing.
std::shared_ptr<PlaySession> run(Way way, const recording::Recording& replayed,
                                 benchmark::State* timing) {
    const auto pause = [timing] {
        if (timing != nullptr) timing->PauseTiming();
    };
    const auto resume = [timing] {
        if (timing != nullptr) timing->ResumeTiming();
    };
    pause();
    delete gFlotte;
    gFlotte = nullptr;
    auto* view = new InteractiveWaterView;
    std::shared_ptr<PlaySession> session;
    if (way == Way::Plain) {
        view->setRainSeed(42);
        view->setRaining(true);
        long frame = kDropEvery;
        for (const CGPoint drop : kDrops) {
            view->scheduleDrop(drop, frame);
            frame += kDropEvery;
        }
    } else if (way == Way::Replay) {
        session = std::make_shared<PlaySession>(replayed, PlaySession::Mode::Replay);
    } else {
        session = std::make_shared<PlaySession>(sessionScript(), PlaySession::Mode::Script);
        if (way == Way::Recording) session->startRecording("bench-recording");
    }
    if (session) session->attach(*view);
    view->initWithFrame(CGRectMake(0, 0, 320, 480));
    resume();
    for (long i = 0; i < kFrames; ++i)
        view->drawRect(view->frame());
    if (session && gFlotte != nullptr) session->finish(kFrames, *gFlotte);
    pause();
    view->release();
    resume();
    return session;
}

void BM_Frames(benchmark::State& state, Way way) {
    if (chdir(WATER_DATA_DIR) != 0) {
        state.SkipWithError("cannot enter the data folder " WATER_DATA_DIR);
        return;
    }
    setImageFolder(WATER_DATA_DIR);
    NSAutoreleasePool* pool = (new NSAutoreleasePool)->init();
    // The recording the replay plays, made before the timing.
    recording::Recording recorded;
    if (way == Way::Replay) recorded = run(Way::Recording, {}, nullptr)->record();
    for (auto _ : state) {
        const std::shared_ptr<PlaySession> session = run(way, recorded, &state);
        if (gFlotte == nullptr) {
            state.SkipWithError("the scene images did not load");
            break;
        }
        if (way == Way::Replay && !session->digestMatches()) {
            state.SkipWithError("the replay did not match its recording");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    delete gFlotte;
    gFlotte = nullptr;
    pool->release();
}

// What a recording adds on its own: a checkpoint's digest of the heights (every 30 frames) and
// the final digest of the whole state, on a surface in motion.
void BM_Digest(benchmark::State& state, bool wholeState) {
    dmFlotte surface(0);
    for (int i = 0; i < 60; ++i) {
        surface.update();
        surface.build();
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(wholeState ? surfaceStateDigest(surface)
                                            : surfaceHeightsDigest(surface));
}

// Processor time of the whole process: llvmpipe draws on threads of its own unless
// LP_NUM_THREADS=0 keeps it on this one.
const bool registered = [] {
    const std::pair<const char*, Way> ways[] = {{"BM_Frames/plain", Way::Plain},
                                                {"BM_Frames/script", Way::Script},
                                                {"BM_Frames/recording", Way::Recording},
                                                {"BM_Frames/replay", Way::Replay}};
    for (const auto& [name, way] : ways)
        benchmark::RegisterBenchmark(name, BM_Frames, way)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("BM_Digest/checkpoint", BM_Digest, false);
    benchmark::RegisterBenchmark("BM_Digest/final", BM_Digest, true);
    return true;
}();

} // namespace
