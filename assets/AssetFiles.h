// Writers for the two file kinds the demo reads.
#pragma once

#include "Image.h"

#include <string>

namespace assets {

// A gzip stream: `headerLength` bytes of header (a text naming the file, padded with zero
// bytes), then the pixels row after row, each as blue, green, red and (with four channels)
// alpha. Returns false when the file cannot be written completely.
bool writeTextureFile(const std::string& path, const Image& image, size_t headerLength,
                      const std::string& headerText);

// The pixels as they are (red, green, blue), no header, no compression.
bool writeRawFile(const std::string& path, const Image& image);

// The bytes writeTextureFile compresses: header then pixels in blue, green, red (alpha) order.
std::vector<uint8_t> textureFileContent(const Image& image, size_t headerLength,
                                        const std::string& headerText);

} // namespace assets
