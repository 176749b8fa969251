// fuzz_picture_seeds <folder>: seeds for the picture fuzz target, small pictures of the kinds
// the reader takes: PNG colour types, depths, palette transparency and interlacing; baseline,
// progressive, grey and CMYK JPEG, and an EXIF orientation.
#include "PictureEncoders.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using pictures::JpegImage;
using pictures::PngImage;

// Builds a 9 x 7 PNG of the given colour type and depth. The channel count follows the PNG colour
// types: 3 for RGB (2), 2 for grey with alpha (4), 4 for RGBA (6), and 1 for grey (0) and palette
// (3).
PngImage png(int colorType, int bitDepth, bool interlaced) {
    const int channels = colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1;
    PngImage image;
    image.width = 9;
    image.height = 7;
    image.colorType = colorType;
    image.bitDepth = bitDepth;
    image.interlaced = interlaced;
    // Samples stay within what the depth can hold, 1 << bitDepth values, except palette indices,
    // which stay below the four palette entries; for example sample 5 of a palette picture is 185
    // % 4 = 1.
    const int range = colorType == 3 ? 4 : 1 << bitDepth;
    for (int i = 0; i < 9 * 7 * channels; ++i)
        image.samples.push_back(uint16_t(i * 37 % range));
    if (colorType == 3) {
        image.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        // Only the first two palette entries get an alpha, so the other two stay opaque, as PNG
        // reads a short transparency list.
        image.paletteAlpha = {0, 128};
    }
    return image;
}

// Builds a 16 x 8 JPEG with 1, 3 or 4 components at quality 80. Its samples wrap modulo 256, so
// sample 24 is 264 - 256 = 8.
JpegImage jpeg(int components, int orientation, bool progressive) {
    JpegImage image;
    image.width = 16;
    image.height = 8;
    image.components = components;
    image.quality = 80;
    image.orientation = orientation;
    image.progressive = progressive;
    for (int i = 0; i < 16 * 8 * components; ++i)
        image.samples.push_back(uint8_t(i * 11));
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds = {
        {"grey1-interlaced.png", pictures::encodePng(png(0, 1, true))},
        {"grey16.png", pictures::encodePng(png(0, 16, false))},
        {"grey-alpha8.png", pictures::encodePng(png(4, 8, false))},
        {"palette2-trns.png", pictures::encodePng(png(3, 2, false))},
        {"rgb8-interlaced.png", pictures::encodePng(png(2, 8, true))},
        {"rgba16.png", pictures::encodePng(png(6, 16, false))},
        {"ycbcr.jpg", pictures::encodeJpeg(jpeg(3, 0, false))},
        {"ycbcr-turned.jpg", pictures::encodeJpeg(jpeg(3, 6, false))},
        {"progressive.jpg", pictures::encodeJpeg(jpeg(3, 0, true))},
        {"grey.jpg", pictures::encodeJpeg(jpeg(1, 3, false))},
        {"cmyk.jpg", pictures::encodeJpeg(jpeg(4, 0, false))},
    };
    // Stops at the first seed that cannot be written, returning 1; a wrong argument count returns
    // 2.
    for (const auto& [name, bytes] : seeds) {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "fuzz_picture_seeds: cannot write %s\n", name.c_str());
            return 1;
        }
    }
    return 0;
}
