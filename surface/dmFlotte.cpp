// The water surface object: construction, destruction and the period timer.
#include "dmFlotte.h"

#include <GLES/gl.h>

#include <ctime>
#include <memory>

namespace {

constexpr std::size_t kSlot0Bytes = 256 * 256 * 4;   // RGBA
constexpr std::size_t kSlot1Bytes = 1024 * 1024 * 3; // RGB

} // namespace

float dmFlotteStampFromTicks(uint32_t ticks) {
    // Unsigned 32-bit on purpose: the product wraps and the division truncates.
    return static_cast<float>(ticks * 1000u / 100u);
}

float dmFlotteTimeStamp() {
    // clock() counts in CLOCKS_PER_SEC; read it in hundredths of a second. The conversion to
    // uint32_t is modular, so a long-running process wraps instead of overflowing.
    const std::clock_t now = std::clock();
    const auto hundredths = static_cast<uint32_t>(now / (CLOCKS_PER_SEC / 100));
    return dmFlotteStampFromTicks(hundredths);
}

dmFlotte::dmFlotte(int mode) {
    // 1. The image buffers, cleared so that a missing or short texture file shows black.
    //    The second allocation may throw; the first buffer must not leak then.
    auto slot0 = std::make_unique<unsigned char[]>(kSlot0Bytes);
    auto slot1 = std::make_unique<unsigned char[]>(kSlot1Bytes);
    texImage[0] = slot0.release();
    texImage[1] = slot1.release();

    // 2. Fixed texture sizes; the files carry none.
    texWidth[0] = 256;
    texWidth[1] = 1024;
    texHeight[0] = 256;
    texHeight[1] = 1024;

    // 3. and 4. Flat water.
    wavePhase = 0;
    oldHeight = &heightBuf[0];
    newHeight = &heightBuf[1];
    init_Flot();

    // 5. Drawing style. Modes 0 and 1 only restate the defaults; no mode selects the fine mesh.
    drawStrips = true;
    fineMesh = false;
    if (mode == 0) {
        drawStrips = true;
    } else if (mode == 1) {
        fineMesh = false;
    }

    // 6. Fixed mesh data; depends on fineMesh, so it comes after the mode.
    _prebuild_Flot();

    // 7. to 9. Textures. Loading reports nothing; texturing is on regardless.
    _load_tex(0, "map2.dat");
    _load_tex(1, "map1.dat");
    texturing = 1;
    _init_GfxContext();

    // 10. Start the period timer 100 ms in the past so that the first bench(100) succeeds.
    const float t = dmFlotteTimeStamp();
    benchStart = t - 100.0f;
    benchLast = benchStart + 100.0f;
}

dmFlotte::~dmFlotte() {
    if (texturing != 0) {
        static const GLuint kNames[2] = {1, 2};
        glDeleteTextures(2, kNames);
    }
    delete[] texImage[0];
    delete[] texImage[1];
}

bool dmFlotte::bench(float period) {
    const float t = dmFlotteTimeStamp();
    benchLast = t;
    return t - benchStart >= period;
}

void dmFlotte::nexttime() {
    benchStart = benchLast;
}
