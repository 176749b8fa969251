// Reads an 8-bit RGB PNG file for the tests that look at captured pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // row after row, top row first

    const uint8_t* at(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

// Empty picture (width 0) when the file is missing or not an RGB PNG.
RgbPicture readRgbPng(const std::string& path);
