// What a decoder hands back to the loader: a picture, or the reason it has none (without the
// file's name, which the loader adds).
#pragma once

#include "pictures/Picture.h"

#include <string>

namespace pictures {

struct Decoded {
    Picture picture;
    std::string reason; // empty on success
};

// The reason for a picture over the pixel limit.
std::string overLimitReason(std::uint64_t width, std::uint64_t height, const Limits& limits);

} // namespace pictures
