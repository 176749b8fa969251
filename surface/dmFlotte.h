// The animated water surface: ripple simulation, mesh, textures and drawing in one object.
//
// All state is public and laid out in a fixed order so that tests and tools can read it.
// The object is large (about 1.2 MB) and is always created with new.
#pragma once

#include <cstdint>

struct dmVec3 {
    float x, y, z;
};

struct dmTexCoord {
    float s, t;
};

class dmFlotte {
  public:
    static constexpr int kGrid = 52;      // height field side, including the one-cell border
    static constexpr int kMeshRoom = 100; // row stride of the mesh arrays
    static constexpr int kMesh = 50;      // vertices per side of the mesh that is built and drawn

    using HeightGrid = int32_t[kGrid][kGrid];

    explicit dmFlotte(int mode);
    ~dmFlotte();
    dmFlotte(const dmFlotte&) = delete;
    dmFlotte& operator=(const dmFlotte&) = delete;

    // Period timer.
    bool bench(float period);
    void nexttime();

    // Ripple simulation.
    void init_Flot();
    void setWave(float x, float y, int depth);
    void runWave(float startAngle, float rowRate, float colRate, int depth);
    void randomWave();
    void update();
    void _new_Flot();
    void _Lisse_Flot();

    // Mesh.
    void build();
    void _prebuild_Flot();
    void _build_Flot();

    // Textures.
    void _load_tex(int slot, const char* path);
    void _reduce_tex(int slot, unsigned char* image);
    void _init_GfxContext();

    // Drawing.
    void display();

    bool fineMesh = false;
    bool drawStrips = false;
    float benchStart = 0;
    float benchLast = 0;
    int32_t texWidth[2] = {};
    int32_t texHeight[2] = {};
    int32_t texturing = 0;
    unsigned char* texImage[2] = {};
    HeightGrid heightBuf[2] = {};
    int16_t smoothHeight[kGrid][kGrid] = {};
    HeightGrid* oldHeight = nullptr;
    HeightGrid* newHeight = nullptr;
    int32_t wavePhase = 0;
    dmVec3 vertexPos[kMeshRoom][kMeshRoom] = {};
    dmVec3 slope[kMeshRoom][kMeshRoom] = {};
    dmVec3 slopeSum[kMeshRoom][kMeshRoom] = {};
    dmVec3 normal[kMeshRoom][kMeshRoom] = {};
    dmTexCoord gridTexCoord[kMeshRoom][kMeshRoom] = {};
    dmTexCoord shiftedTexCoord[kMeshRoom][kMeshRoom] = {};
    dmTexCoord normalTexCoord[kMeshRoom][kMeshRoom] = {};
};

// Processor time in milliseconds at 10 ms resolution, as the period timer and the constructor take
// it.
float dmFlotteTimeStamp();

// The time stamp for a processor-time reading in hundredths of a second: the tick count times 1000
// wraps modulo 2^32 before it is divided by 100, so the stamp falls back toward 0 after 4,294,968
// ticks (about 11.9 hours of processor time).
float dmFlotteStampFromTicks(uint32_t ticks);
