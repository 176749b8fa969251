/*
 * Each demo frame adds the same four runWave disturbances, then steps the water and rebuilds its
 * mesh.
 */
#include "DemoStirring.h"

void stirAsTheDemo(dmFlotte& f) {
    f.runWave(0.0f, 2.0f, 4.0f, 32);
    f.runWave(400.0f, 5.0f, 3.0f, 32);
    f.runWave(800.0f, 3.0f, 2.0f, 32);
    f.runWave(1000.0f, 4.0f, 3.0f, 32);
}

void runDemoFrame(dmFlotte& f) {
    stirAsTheDemo(f);
    f.update();
    f.build();
}
