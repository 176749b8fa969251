/*
 * Splits a fuzz input into the two scene images and their missing flags, and encode writes the
 * same layout back for seeds.
 */
#include "SceneImagesInput.h"

#include <algorithm>

namespace fuzzscene {

Images decode(const uint8_t* data, size_t size) {
    Images images;
    // An empty input leaves both images present and empty.
    if (size == 0) return images;
    images.skyMissing = (data[0] & 1) != 0;
    images.stoneMissing = (data[0] & 2) != 0;
    size_t skyLength = 0;
    for (size_t i = 0; i < 4 && 1 + i < size; ++i)
        skyLength |= size_t{data[1 + i]} << (8 * i);
    const size_t begin = std::min<size_t>(size, 5);
    // Clips the length to what is there: size 10 with length 100 gives a 5-byte sky and no stone.
    skyLength = std::min(skyLength, size - begin);
    images.sky.assign(data + begin, data + begin + skyLength);
    images.stone.assign(data + begin + skyLength, data + size);
    return images;
}

std::vector<uint8_t> encode(const Images& images) {
    std::vector<uint8_t> input{
        static_cast<uint8_t>((images.skyMissing ? 1 : 0) | (images.stoneMissing ? 2 : 0))};
    // Written as decode reads it, little-endian from byte 1.
    const auto length = static_cast<uint32_t>(images.sky.size());
    for (int i = 0; i < 4; ++i)
        input.push_back(static_cast<uint8_t>(length >> (8 * i)));
    input.insert(input.end(), images.sky.begin(), images.sky.end());
    input.insert(input.end(), images.stone.begin(), images.stone.end());
    return input;
}

} // namespace fuzzscene
