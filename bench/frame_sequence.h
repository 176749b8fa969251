// The frame the demo scene runs on the water surface: four moving disturbances, the step and the
// smoothing, the mesh.
#pragma once

#include "dmFlotte.h"

inline void runDemoFrame(dmFlotte& f) {
    f.runWave(0, 2, 4, 32);
    f.runWave(400, 5, 3, 32);
    f.runWave(800, 3, 2, 32);
    f.runWave(1000, 4, 3, 32);
    f.update();
    f.build();
}
