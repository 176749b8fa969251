// surface-digest: a fingerprint of the water surface's whole state, to show that two builds
// (the desktop's and the web's) compute the same bits. Run in the folder that holds map1.dat
// and map2.dat; prints a 64-bit FNV-1a digest of the textures as loaded, then one of the state
// after the given number of the demo's frames.
// Usage: surface-digest <frames>
#include "DemoStirring.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

class Fnv1a {
  public:
    void add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash_ ^= bytes[i];
            hash_ *= 0x100000001b3u;
        }
    }
    template <class T> void add(const T& value) { add(&value, sizeof value); }
    uint64_t value() const { return hash_; }

  private:
    uint64_t hash_ = 0xcbf29ce484222325u;
};

uint64_t texturesDigest(const dmFlotte& f) {
    Fnv1a h;
    for (int slot = 0; slot < 2; ++slot) {
        const int bpp = slot == 0 ? 4 : 3;
        h.add(f.texImage[slot], size_t(f.texWidth[slot]) * size_t(f.texHeight[slot]) * bpp);
    }
    return h.value();
}

uint64_t stateDigest(const dmFlotte& f) {
    Fnv1a h;
    h.add(f.wavePhase);
    const int32_t old = f.oldHeight == &f.heightBuf[0] ? 0 : 1;
    h.add(old);
    h.add(f.heightBuf);
    h.add(f.smoothHeight);
    h.add(f.vertexPos);
    h.add(f.slope);
    h.add(f.slopeSum);
    h.add(f.normal);
    h.add(f.gridTexCoord);
    h.add(f.shiftedTexCoord);
    h.add(f.normalTexCoord);
    return h.value();
}

} // namespace

int main(int argc, char** argv) {
    char* end = nullptr;
    const long frames = argc == 2 ? std::strtol(argv[1], &end, 10) : -1;
    if (argc != 2 || end == argv[1] || *end != '\0' || frames < 0) {
        std::fprintf(stderr, "usage: surface-digest <frames>\n");
        return 2;
    }
    auto f = std::make_unique<dmFlotte>(0);
    std::printf("textures %016" PRIx64 "\n", texturesDigest(*f));
    for (long i = 0; i < frames; ++i)
        runDemoFrame(*f);
    std::printf("surface after %ld frames %016" PRIx64 "\n", frames, stateDigest(*f));
    return 0;
}
