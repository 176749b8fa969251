// PNG and JPEG encoding of made-up pixels, for the pictures' tests, fuzz seeds and benchmark:
// every PNG layout the reader takes, and JPEG with an EXIF orientation. Inputs are trusted; an
// encoder error aborts.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace pictures {

struct PngImage {
    int width = 0;
    int height = 0;
    int colorType = 2; // PNG_COLOR_TYPE_*: 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    int bitDepth = 8;  // 1, 2, 4, 8 or 16, as the colour type allows
    bool interlaced = false;
    // The colour type's samples, pixel after pixel, row after row, each within the bit depth
    // (palette indices for colour type 3).
    std::vector<uint16_t> samples;
    std::vector<std::array<uint8_t, 3>> palette;
    std::vector<uint8_t> paletteAlpha; // tRNS of a palette picture; none when empty
    // tRNS of a grey (one sample) or RGB (three) picture: the colour shown transparent.
    std::vector<uint16_t> transparent;
    int compression = 6; // zlib level
};

struct JpegImage {
    int width = 0;
    int height = 0;
    int components = 3; // 1 grey, 3 RGB, 4 CMYK (stored inverted with Adobe's marker)
    std::vector<uint8_t> samples;
    int quality = 95;
    int orientation = 0; // 1 to 8 writes an EXIF block with that orientation; 0 none
    bool progressive = false;
};

std::vector<uint8_t> encodePng(const PngImage& image);
std::vector<uint8_t> encodeJpeg(const JpegImage& image);

} // namespace pictures
