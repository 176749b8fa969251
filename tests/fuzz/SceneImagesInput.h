// The input of the scene-image fuzz target, shared with the seed writer.
//
// Byte 0: bit 0 set leaves sky.raw missing, bit 1 set leaves stone3.raw missing. Bytes 1..4
// (little-endian) give the length of sky.raw, cut to what the input holds; those bytes follow,
// and the rest of the input is stone3.raw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzzscene {

struct Images {
    bool skyMissing = false;
    bool stoneMissing = false;
    std::vector<uint8_t> sky;
    std::vector<uint8_t> stone;
};

Images decode(const uint8_t* data, size_t size);
std::vector<uint8_t> encode(const Images& images);

} // namespace fuzzscene
