// Frames whose every pixel says where and when it is: red grows to the right, green downwards,
// blue with the frame number, and a grey block moves 16 pixels a frame. A swapped channel, a
// flipped picture, a wrong stride or a frame out of order all show as large differences.
#pragma once

#include "clips/ClipWriter.h"

#include <cstdint>
#include <vector>

struct TestFrame {
    std::vector<std::uint8_t> bytes;
    clips::ClipFrame view;
};

// `extraStride`: bytes of padding after each row, filled with a value no pixel has nearby.
TestFrame makeTestFrame(int index, int width, int height, clips::ClipFrame::Layout layout,
                        int extraStride = 0);

// Pseudo-random pixels: an encoder cannot shrink them, so a few frames fill a small disk.
TestFrame makeNoiseFrame(int index, int width, int height);

// The frame's pixels as tight RGB rows, `width` × `height`, the frame's edge repeated where
// the size is larger than the frame's (as an MP4 of an odd size pads it).
std::vector<std::uint8_t> expectedRgb(const TestFrame& frame, int width, int height);

// The mean absolute difference per channel of two RGB pictures of one size, 0..255; with
// `width` and `height` given, over the last two columns and rows only, where padding shows.
double meanAbsoluteDifference(const std::vector<std::uint8_t>& a,
                              const std::vector<std::uint8_t>& b, int width = 0, int height = 0);
