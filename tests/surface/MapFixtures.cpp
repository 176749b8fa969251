// Texture-file fixtures for the surface tests.
#include "MapFixtures.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace fixtures {

Bytes mapContent(size_t headerLength, const Bytes& pixels) {
    // The header bytes are all 0xEE, so they cannot be mistaken for the pattern pixels.
    Bytes out(headerLength, 0xEE);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

Bytes toFileOrder(const Bytes& loaded, int bpp) {
    Bytes out = loaded;
    // The i + 2 < size condition stops before a trailing partial pixel. Bytes 1 and 3 stay where
    // they are.
    for (size_t i = 0; i + 2 < out.size(); i += size_t(bpp))
        std::swap(out[i], out[i + 2]);
    return out;
}

Bytes gzip(const Bytes& content) {
    z_stream s{};
    // 15 window bits + 16: a gzip wrapper instead of a zlib one.
    if (deflateInit2(&s, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // deflateBound sizes the buffer for the worst case, so a single deflate call with Z_FINISH can
    // end the stream.
    Bytes out(deflateBound(&s, uLong(content.size())));
    s.next_in = const_cast<Bytef*>(content.data());
    s.avail_in = uInt(content.size());
    s.next_out = out.data();
    s.avail_out = uInt(out.size());
    const int rc = deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    // The stream is freed before the return code is checked, so the throw below leaks nothing.
    deflateEnd(&s);
    if (rc != Z_STREAM_END) throw std::runtime_error("deflate");
    return out;
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) throw std::runtime_error("cannot create " + path);
    // For empty content nothing is written and n stays 0, so an empty file is created without an
    // error.
    const size_t n = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    if (n != bytes.size()) throw std::runtime_error("cannot write " + path);
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "water-maps-XXXXXX").string();
    // mkdtemp fills in the XXXXXX of the pattern in place, which is why pattern is copied into
    // path_ only after it succeeds.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    path_ = pattern;
    previous_ = std::filesystem::current_path().string();
    // Relative file names now resolve inside the new directory, so the surface finds files written
    // there under their bare names.
    std::filesystem::current_path(path_);
}

// The error_code overloads keep the destructor from throwing. The working directory is restored
// before the folder is removed.
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
}

Bytes patternRgba() {
    Bytes out(256 * 256 * 4);
    for (size_t i = 0; i < 256 * 256; ++i) {
        out[4 * i] = uint8_t(i * 7);
        out[4 * i + 1] = uint8_t(i >> 8);
        out[4 * i + 2] = uint8_t(i * 13 + 5);
        out[4 * i + 3] = uint8_t(255 - (i & 0xFF));
    }
    return out;
}

uint8_t blockBase(int blockColumn, int blockRow, int channel) {
    // The % 241 keeps the base at 240 or below, so base + 15 is at most 255 and fits a byte.
    return uint8_t((blockColumn * 7 + blockRow * 13 + channel * 31) % 241);
}

Bytes patternRgbBlocks() {
    Bytes out(1024 * 1024 * 3);
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x)
            for (int c = 0; c < 3; ++c)
                out[(size_t(y) * 1024 + size_t(x)) * 3 + size_t(c)] =
                    uint8_t(blockBase(x / 4, y / 4, c) + (x % 4) + 4 * (y % 4));
    return out;
}

} // namespace fixtures
