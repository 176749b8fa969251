/*
 * Builds frames whose bytes live in TestFrame and turns them back into the tight RGB a decoder
 * returns, so that tests can measure how far a decoded picture is from its source. frameOf sizes
 * and pre-fills the buffer, the make functions paint it, and the last two compare.
 */
#include "TestFrames.h"

#include <algorithm>
#include <cstdlib>

using clips::ClipFrame;

namespace {

TestFrame frameOf(int width, int height, ClipFrame::Layout layout, int extraStride) {
    TestFrame frame;
    const int bytesPerPixel = layout == ClipFrame::Layout::Rgb ? 3 : 4;
    const int stride = width * bytesPerPixel + extraStride;
    // Every byte starts as 0xA5, and the painting loops never touch the padding after each row, so
    // the padding keeps that value.
    frame.bytes.assign(static_cast<std::size_t>(stride) * height, 0xA5);
    frame.view = {frame.bytes.data(), width, height, stride, layout};
    return frame;
}

std::uint8_t* pixelAt(TestFrame& frame, int x, int y) {
    const int bytesPerPixel = frame.view.layout == ClipFrame::Layout::Rgb ? 3 : 4;
    return frame.bytes.data() + y * frame.view.stride + x * bytesPerPixel;
}

} // namespace

TestFrame makeTestFrame(int index, int width, int height, ClipFrame::Layout layout,
                        int extraStride) {
    TestFrame frame = frameOf(width, height, layout, extraStride);
    // The block moves 16 pixels a frame and wraps within width - 32 so it stays whole: at width
    // 161, frame 9 puts it at 144 % 129 = 15; max keeps the modulus at least 1.
    const int blockX = (index * 16) % std::max(1, width - 32);
    const int blockY = height / 3;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixelAt(frame, x, y);
            const bool block = x >= blockX && x < blockX + 32 && y >= blockY && y < blockY + 32;
            // Red runs from 30 at x = 0 to 219 at x = 319 of 320; green does the same down the
            // rows.
            p[0] = block ? 200 : static_cast<std::uint8_t>(30 + 190 * x / width);
            p[1] = block ? 200 : static_cast<std::uint8_t>(30 + 190 * y / height);
            // Blue runs 40, 65, ... 215 and repeats every 8 frames.
            p[2] = block ? 200 : static_cast<std::uint8_t>(40 + 25 * (index % 8));
            if (layout == ClipFrame::Layout::Rgba) p[3] = 0; // ignored: clips are opaque
        }
    }
    return frame;
}

TestFrame makeNoiseFrame(int index, int width, int height) {
    TestFrame frame = frameOf(width, height, ClipFrame::Layout::Rgb, 0);
    // The seed differs per frame, so frames differ from each other but stay the same from run to
    // run.
    std::uint32_t state = 2463534242u + static_cast<std::uint32_t>(index);
    for (std::uint8_t& byte : frame.bytes) {
        state ^= state << 13; // xorshift32
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<std::uint8_t>(state);
    }
    return frame;
}

std::vector<std::uint8_t> expectedRgb(const TestFrame& frame, int width, int height) {
    const int bytesPerPixel = frame.view.layout == ClipFrame::Layout::Rgb ? 3 : 4;
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = frame.bytes.data() +
                                    std::min(y, frame.view.height - 1) * frame.view.stride +
                                    std::min(x, frame.view.width - 1) * bytesPerPixel;
            rgb.insert(rgb.end(), p, p + 3);
        }
    }
    return rgb;
}

double meanAbsoluteDifference(const std::vector<std::uint8_t>& a,
                              const std::vector<std::uint8_t>& b, int width, int height) {
    // Mismatched sizes or empty pictures score 255, the worst possible difference, so any
    // below-tolerance check fails.
    if (a.size() != b.size() || a.empty()) return 255.0;
    double sum = 0;
    std::size_t counted = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (width > 0) {
            const std::size_t pixel = i / 3;
            const bool edge = int(pixel % width) >= width - 2 || int(pixel / width) >= height - 2;
            if (!edge) continue;
        }
        sum += std::abs(int(a[i]) - int(b[i]));
        ++counted;
    }
    return counted > 0 ? sum / double(counted) : 255.0;
}
