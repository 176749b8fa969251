/*
 * Builds the table of bad picture files for the tests. Small valid PNG and JPEG byte strings come
 * from the picture encoders; they are then cut short, given a false frame height, or replaced by
 * bytes that are no picture. Each result is written into the folder and paired with the part of
 * the refusal message expected for it. Two entries are not written bytes: a folder named like a
 * PNG, and a valid PNG with every permission bit cleared. Nothing is ever written at missing.png.
 */
#include "BadPictureFiles.h"

#include "PictureEncoders.h"

#include <sys/stat.h>

#include <cstdint>
#include <fstream>

namespace picture_bytes {

// Returns the path so that the call can sit inside the table's initialiser. The stream closes at
// the end of the call, which flushes the bytes before the caller reads the file.
std::filesystem::path write(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

Bytes greyPng(int width, int height, int bitDepth, int compression) {
    pictures::PngImage image;
    image.width = width;
    image.height = height;
    image.colorType = 0;
    image.bitDepth = bitDepth;
    image.compression = compression;
    // One zero sample per pixel. For the bomb this is 9000 * 9000 = 81,000,000 bytes in memory,
    // which the encoder packs into a small file.
    image.samples.assign(std::size_t(width) * std::size_t(height), 0);
    return pictures::encodePng(image);
}

Bytes rgbJpeg(int width, int height) {
    pictures::JpegImage image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height * 3; ++i)
        image.samples.push_back(uint8_t(i * 37));
    return pictures::encodeJpeg(image);
}

Bytes head(Bytes bytes, std::size_t size) {
    // Given a size larger than the input, this pads with zero bytes instead of cutting.
    bytes.resize(size);
    return bytes;
}

} // namespace picture_bytes

namespace {

namespace fs = std::filesystem;
using namespace picture_bytes;

// A JPEG whose frame header claims a size its data does not hold.
Bytes lyingJpeg() {
    Bytes jpeg = rgbJpeg(16, 16);
    // Starts after the two SOI bytes and finds the first SOF0 marker. The frame header is laid out
    // as marker, length, precision, height and width. Bytes i+5 and i+6 are the height, 11 and 184
    // for 3000 against the true 16. The bound i+8 keeps the width bytes inside the file.
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc0) {
            jpeg[i + 5] = 3000 >> 8;
            jpeg[i + 6] = uint8_t(3000 & 0xff);
            break;
        }
    return jpeg;
}

} // namespace

std::vector<BadPictureFile> makeBadPictureFiles(const fs::path& folder) {
    const std::string ends = "the file ends before the picture does";
    std::vector<BadPictureFile> files = {
        {"missing", folder / "missing.png", "No such file or directory"},
        {"zero_size", write(folder / "empty.png", {}), "the file is empty"},
        {"not_a_picture", write(folder / "notes.png", {'h', 'e', 'l', 'l', 'o', '\n'}),
         "not a PNG or JPEG picture"},
        {"truncated_png", write(folder / "cut.png", head(greyPng(64, 64, 8), 60)), ends},
        {"truncated_jpeg", write(folder / "cut.jpg", head(rgbJpeg(64, 64), 300)), ends},
        // A few kilobytes that claim 81 million pixels: refused from the header.
        {"decompression_bomb", write(folder / "bomb.png", greyPng(9000, 9000, 1)),
         "more than the limit of 64000000 pixels"},
        {"lying_header", write(folder / "lies.jpg", lyingJpeg()), "broken JPEG: "},
    };
    // A folder with a picture's name, so the program must tell it apart from a file.
    fs::create_directory(folder / "photos.png");
    files.push_back({"folder", folder / "photos.png", "it is a folder, not a file"});
    const fs::path locked = write(folder / "locked.png", greyPng(8, 8, 8));
    // Mode 0 removes every permission bit. The content is a valid 8 x 8 PNG, so the read error is
    // the only reason to refuse it.
    chmod(locked.c_str(), 0);
    files.push_back({"unreadable", locked, "Permission denied"});
    return files;
}
