/*
 * Fingerprints a dmFlotte with 64-bit FNV-1a over its raw bytes as laid out in memory: the loaded
 * textures, the whole computed frame, or only the phase and height buffers. The state and heights
 * digests both start with the phase and which buffer is current, so a heights digest equals the
 * first part of the state hash.
 */
#include "SurfaceDigest.h"

#include <cstddef>

namespace {

class Fnv1a {
  public:
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= bytes[i];
            hash_ *= 0x100000001b3u;
        }
    }
    template <class T> void add(const T& value) { add(&value, sizeof value); }
    std::uint64_t value() const { return hash_; }

  private:
    std::uint64_t hash_ = 0xcbf29ce484222325u;
};

void addHeights(Fnv1a& h, const dmFlotte& f) {
    h.add(f.wavePhase);
    // The address in oldHeight changes from run to run, so only which of the two buffers it names,
    // 0 or 1, goes into the hash.
    const std::int32_t old = f.oldHeight == &f.heightBuf[0] ? 0 : 1;
    h.add(old);
    h.add(f.heightBuf);
}

} // namespace

std::uint64_t surfaceTexturesDigest(const dmFlotte& f) {
    Fnv1a h;
    for (int slot = 0; slot < 2; ++slot) {
        // Slot 0 is RGBA and slot 1 is RGB, matching the sizes the constructor allocates.
        const int bpp = slot == 0 ? 4 : 3;
        h.add(f.texImage[slot],
              std::size_t(f.texWidth[slot]) * std::size_t(f.texHeight[slot]) * bpp);
    }
    return h.value();
}

std::uint64_t surfaceStateDigest(const dmFlotte& f) {
    Fnv1a h;
    addHeights(h, f);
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

std::uint64_t surfaceHeightsDigest(const dmFlotte& f) {
    Fnv1a h;
    addHeights(h, f);
    return h.value();
}
