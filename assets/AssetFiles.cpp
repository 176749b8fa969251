// gzip texture files and raw RGB images.
#include "AssetFiles.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace assets {

std::vector<uint8_t> textureFileContent(const Image& image, size_t headerLength,
                                        const std::string& headerText) {
    // The header is zero-filled first, then as much of the text as fits is copied in. Longer text
    // is cut, so the header is always exactly headerLength bytes.
    std::vector<uint8_t> out(headerLength, 0);
    std::copy_n(headerText.begin(), std::min(headerLength, headerText.size()), out.begin());
    out.reserve(headerLength + image.pixels.size());
    const size_t n = size_t(image.channels);
    // Steps one pixel at a time and swaps bytes 0 and 2, so RGB 10,20,30 is written 30,20,10; a
    // fourth channel follows unchanged. channels must be at least 3.
    for (size_t i = 0; i < image.pixels.size(); i += n) {
        out.push_back(image.pixels[i + 2]);
        out.push_back(image.pixels[i + 1]);
        out.push_back(image.pixels[i]);
        for (size_t k = 3; k < n; ++k)
            out.push_back(image.pixels[i + k]);
    }
    return out;
}

bool writeTextureFile(const std::string& path, const Image& image, size_t headerLength,
                      const std::string& headerText) {
    const std::vector<uint8_t> content = textureFileContent(image, headerLength, headerText);
    gzFile f = gzopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    // gzwrite takes an unsigned length and returns the count of uncompressed bytes taken. gzclose
    // flushes the stream, so its result is part of the check too.
    const int written = gzwrite(f, content.data(), static_cast<unsigned>(content.size()));
    const int closed = gzclose(f);
    return written == static_cast<int>(content.size()) && closed == Z_OK;
}

bool writeRawFile(const std::string& path, const Image& image) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    // An empty image (a band of no rows) has no pixel buffer to hand to fwrite.
    const size_t written =
        image.pixels.empty() ? 0 : std::fwrite(image.pixels.data(), 1, image.pixels.size(), f);
    const bool closed = std::fclose(f) == 0;
    // A short write and a failed close both report false.
    return written == image.pixels.size() && closed;
}

} // namespace assets
