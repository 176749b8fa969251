/*
 * Turns fuzz bytes into the map file the target writes, and builds seed inputs in the same two
 * forms. decode either passes the bytes after the form byte through or gzips a pattern repeated to
 * a chosen length, and it keeps the decompressed bytes whenever it can know them. rawInput and
 * generatedInput build those two forms for seeds, and gzip and writeFile serve both.
 */
#include "MapFileInput.h"

#include <zlib.h>

#include <cstdio>
#include <stdexcept>

namespace fuzzmap {

std::vector<uint8_t> gzip(const std::vector<uint8_t>& bytes, int level) {
    z_stream z{};
    // 15 window bits plus 16: a gzip wrapper, as gzopen/gzwrite write it.
    if (deflateInit2(&z, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // deflateBound is room enough for one deflate call with Z_FINISH, so a single call completes
    // the stream.
    std::vector<uint8_t> out(deflateBound(&z, bytes.size()));
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&z, Z_FINISH);
    // Ended before the status check so the stream's memory is freed on the throwing path too.
    deflateEnd(&z);
    if (status != Z_STREAM_END) throw std::runtime_error("deflate did not finish");
    out.resize(z.total_out);
    return out;
}

File decode(const uint8_t* data, size_t size) {
    File file;
    if (size == 0) return file; // an empty file
    if ((data[0] & 1) == 0) {
        file.bytes.assign(data + 1, data + size);
        // Without the gzip magic's first byte zlib's reader passes the file through unchanged.
        if (file.bytes.empty() || file.bytes[0] != 0x1f) {
            file.contentKnown = true;
            file.content = file.bytes;
        }
        return file;
    }
    uint32_t length = 0;
    // Missing length bytes count as zero: input {1, 0x10, 0x27} gives 0x2710 = 10000.
    for (size_t i = 0; i < 4 && 1 + i < size; ++i)
        length |= uint32_t{data[1 + i]} << (8 * i);
    // Keeps the stream small: 0xFFFFFFFF becomes 4194303.
    length %= kMaxGenerated;
    const uint8_t* pattern = size > 5 ? data + 5 : nullptr;
    const size_t patternLength = size > 5 ? size - 5 : 0;
    // Resize fills with zeros, which stay when no pattern follows the length bytes.
    file.content.resize(length);
    if (patternLength > 0)
        for (size_t i = 0; i < length; ++i)
            file.content[i] = pattern[i % patternLength];
    file.contentKnown = true;
    file.bytes = gzip(file.content, Z_BEST_SPEED); // fast: this runs for every input
    return file;
}

std::vector<uint8_t> rawInput(const std::vector<uint8_t>& file) {
    std::vector<uint8_t> input{0};
    input.insert(input.end(), file.begin(), file.end());
    return input;
}

std::vector<uint8_t> generatedInput(uint32_t length, const std::vector<uint8_t>& pattern) {
    std::vector<uint8_t> input{1};
    for (int i = 0; i < 4; ++i)
        input.push_back(static_cast<uint8_t>(length >> (8 * i)));
    input.insert(input.end(), pattern.begin(), pattern.end());
    return input;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
    return (std::fclose(f) == 0) && written == bytes.size();
}

} // namespace fuzzmap
