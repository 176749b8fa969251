// Reading PNG and JPEG pictures into 8-bit RGB or RGBA pixels.
//
// PNG: any bit depth, grey, grey with alpha, palette (its tRNS becomes alpha), RGB, RGBA,
// interlaced or not; 16-bit channels are rounded to 8 bits. JPEG: grey, YCbCr and CMYK (Adobe's
// inverted CMYK, as Photoshop writes it), turned as its EXIF orientation says. Colour is taken
// as stored: gamma, ICC profiles and colour-space chunks are ignored.
//
// A picture of more pixels than the limit is refused from its header, before any pixel is
// decoded. Any failure is a PictureError naming the file and the reason; nothing is thrown.
#pragma once

#include "pictures/Picture.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace pictures {

// Reads the file `path`. Only a regular file is read: a folder, a FIFO, a device or a socket
// is refused at once (opened without blocking, so a FIFO with no writer never hangs).
PictureResult loadPicture(const std::string& path, const Limits& limits = {},
                          WantedSize wanted = {});

// Decodes a picture held in memory; `name` stands for the file in the error message.
PictureResult decodePicture(const uint8_t* data, std::size_t size, const std::string& name,
                            const Limits& limits = {}, WantedSize wanted = {});

} // namespace pictures
