// Small texture-file fixtures for the surface tests: map file contents, gzip streams that can
// be damaged on purpose, and a temporary working directory the surface loads them from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

using Bytes = std::vector<uint8_t>;

// A map file's decompressed content: `headerLength` header bytes (0xEE, never pixel-like),
// then `pixels` as they are.
Bytes mapContent(size_t headerLength, const Bytes& pixels);

// Pixels as the surface holds them after loading (red first) turned into file order (blue
// first): bytes 0 and 2 of every `bpp`-byte pixel exchanged.
Bytes toFileOrder(const Bytes& loaded, int bpp);

// A complete gzip stream (header, deflate data, CRC-32 and length trailer) of `content`.
Bytes gzip(const Bytes& content);

void writeFile(const std::string& path, const Bytes& bytes);

// A fresh directory under the system's temporary folder that becomes the working directory
// for the object's lifetime; the previous working directory and the folder's absence are
// restored afterwards.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
    std::string previous_;
};

// Test images in the surface's loaded order. Slot 0: 256 x 256 RGBA, slot 1: 1024 x 1024 RGB.
// The RGB image is built of 4 x 4 blocks whose 16 values in each channel are base + 0..15
// (base = blockBase(column, row, channel) <= 240), so its 4 x 4 box filter is base + 7.
Bytes patternRgba();
Bytes patternRgbBlocks();
uint8_t blockBase(int blockColumn, int blockRow, int channel);

} // namespace fixtures
