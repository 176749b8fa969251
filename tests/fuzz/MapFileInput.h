// The input of the map-file fuzz target, shared with the seed writer.
//
// Byte 0 chooses the form:
//  - even: the rest of the input is the file, byte for byte (gzip or not, truncated, corrupt);
//  - odd: bytes 1..4 (little-endian) give a length L, taken modulo kMaxGenerated, and the rest
//    is a pattern; the file is a valid gzip stream of the pattern repeated to L bytes (zeros
//    for an empty pattern). Small inputs thus reach streams that decompress to fewer, exactly
//    as many or many more bytes than a slot's header and pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzmap {

constexpr uint32_t kMaxGenerated = 4u << 20; // above map1.dat's 3,145,773 bytes

struct File {
    std::vector<uint8_t> bytes;   // what is written to disk
    bool contentKnown = false;    // content holds exactly what zlib's reader delivers
    std::vector<uint8_t> content; // the decompressed bytes, when known
};

// Decodes a fuzz input into the file to write.
File decode(const uint8_t* data, size_t size);

// Encoders for seeds.
std::vector<uint8_t> rawInput(const std::vector<uint8_t>& file);
std::vector<uint8_t> generatedInput(uint32_t length, const std::vector<uint8_t>& pattern);

// A gzip stream of the bytes at a zlib compression level (-1: zlib's default).
std::vector<uint8_t> gzip(const std::vector<uint8_t>& bytes, int level = -1);

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace fuzzmap
