/*
 * Encodes a PngImage into PNG bytes through libpng, with write callbacks that append to a vector
 * instead of a file. Each sample sits in its own uint16_t and is laid out as two big-endian bytes
 * at depth 16, or as one byte otherwise; libpng packs depths below 8. No error callbacks are
 * given, so libpng's defaults handle any failure.
 */
#include "PictureEncoders.h"

#include <png.h>

namespace pictures {
namespace {

// The io pointer is the output vector set by png_set_write_fn, and each write libpng makes is
// appended to it.
extern "C" void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// extern "C" names are global even in an unnamed namespace: this one must not meet PngWriter's.
extern "C" void flushEncodedBytes(png_structp) {}

// Samples per pixel for a colour type; a palette pixel is one index.
int channelsOf(int colorType) {
    switch (colorType) {
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 1; // grey, palette
    }
}

} // namespace

std::vector<uint8_t> encodePng(const PngImage& image) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendBytes, flushEncodedBytes);
    png_set_compression_level(png, image.compression);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), image.bitDepth,
                 image.colorType, image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (const auto& entry : image.palette)
        palette.push_back({entry[0], entry[1], entry[2]});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    std::vector<uint8_t> alpha = image.paletteAlpha;
    if (!alpha.empty()) png_set_tRNS(png, info, alpha.data(), int(alpha.size()), nullptr);
    if (!image.transparent.empty()) {
        // The first value fills both grey and red, so one struct serves a grey picture (one value)
        // and an RGB picture (three).
        png_color_16 colour{};
        colour.gray = image.transparent[0];
        colour.red = image.transparent[0];
        if (image.transparent.size() == 3) {
            colour.green = image.transparent[1];
            colour.blue = image.transparent[2];
        }
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    if (image.bitDepth < 8) png_set_packing(png); // one sample a byte in, packed out

    // For a 3-pixel-wide RGBA picture at depth 16, perRow is 12 samples and each row takes 24
    // bytes.
    const std::size_t perRow = std::size_t(image.width) * std::size_t(channelsOf(image.colorType));
    const std::size_t sampleBytes = image.bitDepth == 16 ? 2 : 1;
    std::vector<uint8_t> rows(perRow * sampleBytes * std::size_t(image.height));
    // Samples past width × height × channels are dropped, and missing ones leave zero bytes.
    for (std::size_t i = 0; i < image.samples.size() && i < perRow * std::size_t(image.height);
         ++i) {
        if (sampleBytes == 2) {
            rows[2 * i] = uint8_t(image.samples[i] >> 8); // PNG is big-endian
            rows[2 * i + 1] = uint8_t(image.samples[i]);
        } else {
            rows[i] = uint8_t(image.samples[i]);
        }
    }
    std::vector<png_bytep> pointers(std::size_t(image.height));
    for (std::size_t y = 0; y < pointers.size(); ++y)
        pointers[y] = rows.data() + y * perRow * sampleBytes;
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace pictures
