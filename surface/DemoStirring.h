// The demo's own stirring of the water: four drops that move along their paths, one of each a
// frame. The scene view stirs with it every frame that moves the water; the programs that run
// the surface without a view (benchmarks, the digest, the soak) stir with it too, so they run
// the demo's water and not a copy of it.
#pragma once

#include "dmFlotte.h"

// The four disturbances, in their order, as the scene adds them every frame.
void stirAsTheDemo(dmFlotte& f);

// One frame of the demo's water without drawing: the stirring, the step and smoothing, the mesh.
void runDemoFrame(dmFlotte& f);
