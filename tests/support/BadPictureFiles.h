// Files a person might give or drop as a picture that are none, for the programs' tests: the
// kinds the programs must refuse with one line, each with a part of the reason that line gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct BadPictureFile {
    std::string name;
    std::filesystem::path path;
    std::string reason;
};

// Written into `folder`. The unreadable one binds only a program that obeys permissions
// (subprocess::Options::obeyPermissions).
std::vector<BadPictureFile> makeBadPictureFiles(const std::filesystem::path& folder);

// Small pictures and ways to spoil them, for the tables of bad pictures.
namespace picture_bytes {

using Bytes = std::vector<std::uint8_t>;

// One grey level all over.
Bytes greyPng(int width, int height, int bitDepth = 8, int compression = 9);
// A busy RGB pattern, so that the file has entropy-coded data to cut.
Bytes rgbJpeg(int width, int height);
// The first `size` bytes.
Bytes head(Bytes bytes, std::size_t size);
std::filesystem::path write(const std::filesystem::path& path, const Bytes& bytes);

} // namespace picture_bytes
