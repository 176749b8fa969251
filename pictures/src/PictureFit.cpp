#include "pictures/PictureFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pictures {
namespace {

// One source pixel's share of an output pixel along one axis.
struct Tap {
    int source;
    float weight;
};

// For each output pixel along an axis, its source pixels and their weights (summing to 1):
// the crop [start, start + length) of the source's `size` pixels spread over `count` outputs.
std::vector<std::vector<Tap>> axisTaps(int size, double start, double length, int count) {
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(count));
    const double step = length / count; // source pixels per output pixel
    for (int i = 0; i < count; ++i) {
        std::vector<Tap>& out = taps[std::size_t(i)];
        if (step >= 1.0) {
            // Shrinking: each source pixel weighs as much as it covers of [from, to).
            const double from = start + i * step;
            const double to = std::min(from + step, double(size));
            for (int j = int(std::floor(from)); j < int(std::ceil(to)); ++j) {
                const double covered = std::min(to, j + 1.0) - std::max(from, double(j));
                if (covered > 1e-9) out.push_back({std::clamp(j, 0, size - 1), float(covered)});
            }
        } else {
            // Enlarging: linear between the two source pixel centres around this one's.
            const double centre = std::clamp(start + (i + 0.5) * step - 0.5, 0.0, double(size - 1));
            const int left = int(std::floor(centre));
            const double right = centre - left;
            out.push_back({left, float(1.0 - right)});
            if (right > 1e-9) out.push_back({std::min(left + 1, size - 1), float(right)});
        }
        float total = 0;
        for (const Tap& tap : out)
            total += tap.weight;
        for (Tap& tap : out)
            tap.weight /= total;
    }
    return taps;
}

// One source row spread over the output's columns. With alpha, colours are weighted by it
// (premultiplied) so that what is transparent adds no colour.
void spreadRow(const uint8_t* row, int channels, const std::vector<std::vector<Tap>>& columns,
               float* out) {
    for (const std::vector<Tap>& taps : columns) {
        float sum[4] = {0, 0, 0, 0};
        for (const Tap& tap : taps) {
            const uint8_t* p = row + std::size_t(tap.source) * std::size_t(channels);
            if (channels == 4) {
                const float a = tap.weight * p[3];
                sum[0] += a * p[0] / 255.0f;
                sum[1] += a * p[1] / 255.0f;
                sum[2] += a * p[2] / 255.0f;
                sum[3] += a;
            } else {
                sum[0] += tap.weight * p[0];
                sum[1] += tap.weight * p[1];
                sum[2] += tap.weight * p[2];
            }
        }
        for (int c = 0; c < channels; ++c)
            out[c] = sum[c];
        out += channels;
    }
}

uint8_t toByte(float value) {
    return uint8_t(std::clamp(value + 0.5f, 0.0f, 255.0f));
}

} // namespace

Picture fitPicture(const Picture& picture, int width, int height) {
    Picture fitted;
    fitted.width = std::max(width, 1);
    fitted.height = std::max(height, 1);
    fitted.channels = picture.channels;
    fitted.pixels.assign(fitted.rowBytes() * std::size_t(fitted.height), 0);
    if (picture.width <= 0 || picture.height <= 0) return fitted;

    // The largest centred part with the target's proportions; its edges may cut pixels.
    const double w = picture.width;
    const double h = picture.height;
    double cropWidth = w;
    double cropHeight = h;
    if (w * fitted.height > h * fitted.width)
        cropWidth = h * fitted.width / fitted.height;
    else
        cropHeight = w * fitted.height / fitted.width;
    const double left = (w - cropWidth) / 2;
    const double top = (h - cropHeight) / 2;
    const auto columns = axisTaps(picture.width, left, cropWidth, fitted.width);
    const auto rows = axisTaps(picture.height, top, cropHeight, fitted.height);

    // Source rows spread over the output's columns, each once: a ring holding the rows of the
    // output row being made (consecutive output rows share at most their edge rows).
    const int channels = picture.channels;
    const std::size_t spreadSize = std::size_t(fitted.width) * std::size_t(channels);
    std::size_t ringSize = 1;
    for (const auto& taps : rows)
        ringSize = std::max(ringSize, taps.size());
    std::vector<float> ring(ringSize * spreadSize);
    std::vector<int> ringRow(ringSize, -1);
    std::vector<float> sum(spreadSize);

    for (int y = 0; y < fitted.height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (const Tap& tap : rows[std::size_t(y)]) {
            const std::size_t slot = std::size_t(tap.source) % ringSize;
            float* spread = ring.data() + slot * spreadSize;
            if (ringRow[slot] != tap.source) {
                spreadRow(picture.pixels.data() + picture.rowBytes() * std::size_t(tap.source),
                          channels, columns, spread);
                ringRow[slot] = tap.source;
            }
            for (std::size_t i = 0; i < spreadSize; ++i)
                sum[i] += tap.weight * spread[i];
        }
        uint8_t* out = fitted.pixels.data() + fitted.rowBytes() * std::size_t(y);
        for (std::size_t i = 0; i < spreadSize; i += std::size_t(channels)) {
            if (channels == 4) {
                const float alpha = sum[i + 3];
                for (int c = 0; c < 3; ++c)
                    out[i + c] = alpha > 0 ? toByte(sum[i + c] * 255.0f / alpha) : 0;
                out[i + 3] = toByte(alpha);
            } else {
                for (int c = 0; c < channels; ++c)
                    out[i + c] = toByte(sum[i + c]);
            }
        }
    }
    return fitted;
}

Picture flattenOnto(const Picture& picture, std::array<uint8_t, 3> background) {
    if (picture.channels != 4) return picture;
    Picture flat;
    flat.width = picture.width;
    flat.height = picture.height;
    flat.channels = 3;
    flat.pixels.resize(flat.rowBytes() * std::size_t(flat.height));
    const uint8_t* in = picture.pixels.data();
    uint8_t* out = flat.pixels.data();
    for (std::size_t i = 0; i < std::size_t(picture.width) * std::size_t(picture.height); ++i) {
        const int a = in[4 * i + 3];
        for (int c = 0; c < 3; ++c)
            out[3 * i + c] = uint8_t((in[4 * i + c] * a + background[c] * (255 - a) + 127) / 255);
    }
    return flat;
}

} // namespace pictures
