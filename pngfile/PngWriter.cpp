#include "PngWriter.h"

#include "WholeFile.h"

#include "platform/Pixel565.h"

#include <png.h>

#include <vector>

namespace {

// libpng's output goes straight to the file. A failed write is remembered by the file, which
// ignores what follows; the encoder runs to its end and commit() then reports the failure.
extern "C" void writeToFile(png_structp png, png_bytep data, png_size_t length) {
    static_cast<WholeFile*>(png_get_io_ptr(png))->write(data, length);
}
extern "C" void flushNothing(png_structp) {}

} // namespace

namespace {

// Encodes into the open file; the file holds the first failure. `pixel(x, y)` gives 5-6-5.
template <class PixelAt>
void encode(WholeFile& file, int width, int height, int level, const PixelAt& pixel) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        file.abandon("out of memory");
        return;
    }
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    // libpng reports its own errors by longjmp; nothing with a destructor lives between here
    // and there except the row and the file, which are already constructed and stay valid.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        file.abandon("the PNG encoder failed");
        return;
    }
    png_set_write_fn(png, &file, writeToFile, flushNothing);
    if (level >= 0) png_set_compression_level(png, level);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height && file.error().empty(); ++y) {
        for (int x = 0; x < width; ++x) {
            const uint16_t p = pixel(x, y);
            row[3 * x + 0] = platform::red8(p);
            row[3 * x + 1] = platform::green8(p);
            row[3 * x + 2] = platform::blue8(p);
        }
        png_write_row(png, row.data());
    }
    if (file.error().empty()) png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

} // namespace

std::string writePng565(const CoreSurfaceBuffer& pixels, const std::string& path) {
    const int width = pixels.width();
    const int height = pixels.height();
    if (width <= 0 || height <= 0) return "cannot write " + path + ": the picture is empty";
    WholeFile file(path);
    if (!file.error().empty()) return file.error();
    encode(file, width, height, -1, [&](int x, int y) { return pixels.pixel(x, y); });
    return file.commit();
}

Picture565 Picture565::of(const CoreSurfaceBuffer& pixels) {
    Picture565 picture;
    picture.width = pixels.width();
    picture.height = pixels.height();
    picture.pixels.resize(std::size_t(picture.width) * std::size_t(picture.height));
    std::uint16_t* out = picture.pixels.data();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            *out++ = pixels.pixel(x, y);
    return picture;
}

std::string encodePng565(const Picture565& picture, WholeFile& file, int compressionLevel) {
    if (picture.width <= 0 || picture.height <= 0) {
        file.abandon("the picture is empty");
        return file.error();
    }
    encode(file, picture.width, picture.height, compressionLevel, [&](int x, int y) {
        return picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)];
    });
    return file.error();
}
