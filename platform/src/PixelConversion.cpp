// Row by row, honouring each side's pitch.
#include "PixelConversion.h"

#include <cstddef>
#include <cstring>

namespace platform {

void convert565ToXrgb8888(const uint8_t* source, int sourcePitch, int width, int height,
                          uint8_t* destination, int destinationPitch) {
    for (int y = 0; y < height; ++y) {
        // Offsets are formed in std::ptrdiff_t so that y × pitch cannot overflow int on tall
        // frames; pitches count bytes, so a row may be padded beyond width × 2 or width × 4.
        const uint8_t* from = source + std::ptrdiff_t(y) * sourcePitch;
        uint8_t* to = destination + std::ptrdiff_t(y) * destinationPitch;
        for (int x = 0; x < width; ++x) {
            uint16_t p;
            // memcpy reads and writes pixels without requiring the rows to be aligned.
            std::memcpy(&p, from + std::ptrdiff_t(x) * 2, sizeof p);
            const uint32_t q = xrgb8888From565(p);
            std::memcpy(to + std::ptrdiff_t(x) * 4, &q, sizeof q);
        }
    }
}

} // namespace platform
