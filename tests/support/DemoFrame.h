// The demo's per-frame work on the water surface, for the programs that run the surface
// without the scene: tests, the soak and the benchmarks. The scene view keeps its own copy.
#pragma once

#include "dmFlotte.h"

// The four disturbances moving along their paths, as the scene stirs the water every frame.
inline void stirAsTheDemo(dmFlotte& f) {
    f.runWave(0.0f, 2.0f, 4.0f, 32);
    f.runWave(400.0f, 5.0f, 3.0f, 32);
    f.runWave(800.0f, 3.0f, 2.0f, 32);
    f.runWave(1000.0f, 4.0f, 3.0f, 32);
}

// One frame: the stirring, the step and the smoothing, the mesh.
inline void runDemoFrame(dmFlotte& f) {
    stirAsTheDemo(f);
    f.update();
    f.build();
}
