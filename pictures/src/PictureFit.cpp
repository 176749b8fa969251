#include "pictures/PictureFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pictures {
namespace {

// Along one axis, for each output pixel, the consecutive source pixels it takes from and
// their weights (summing to 1): output i takes count[i] pixels from first[i] on, with the
// next count[i] weights.
struct AxisTaps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<float> weights;
};

// The crop [start, start + length) of the source's `size` pixels spread over `outputs`.
AxisTaps axisTaps(int size, double start, double length, int outputs) {
    AxisTaps taps;
    const double step = length / outputs; // source pixels per output pixel
    std::vector<double> weights;
    for (int i = 0; i < outputs; ++i) {
        int first = 0;
        weights.clear();
        if (step >= 1.0) {
            // Shrinking: each source pixel weighs as much as it covers of [from, to).
            const double from = start + i * step;
            const double to = std::min(from + step, double(size));
            first = std::clamp(int(std::floor(from)), 0, size - 1);
            for (int j = first; j < std::min(int(std::ceil(to)), size); ++j)
                weights.push_back(std::min(to, j + 1.0) - std::max(from, double(j)));
        } else {
            // Enlarging: linear between the two source pixel centres around this one's.
            const double centre = std::clamp(start + (i + 0.5) * step - 0.5, 0.0, double(size - 1));
            first = int(std::floor(centre));
            const double right = centre - first;
            weights.push_back(1.0 - right);
            if (first + 1 < size) weights.push_back(right);
        }
        double total = 0;
        for (double w : weights)
            total += w;
        taps.first.push_back(first);
        taps.count.push_back(int(weights.size()));
        for (double w : weights)
            taps.weights.push_back(float(w / total));
    }
    return taps;
}

// One source row spread over the output's columns. With alpha, colours are weighted by it
// (premultiplied) so that what is transparent adds no colour.
template <int Channels> void spreadRow(const uint8_t* row, const AxisTaps& columns, float* out) {
    const float* weight = columns.weights.data();
    for (std::size_t x = 0; x < columns.first.size(); ++x, out += Channels) {
        const uint8_t* p = row + std::size_t(columns.first[x]) * Channels;
        float sum[Channels] = {};
        for (int k = 0; k < columns.count[x]; ++k, p += Channels) {
            const float w = *weight++;
            if constexpr (Channels == 4) {
                const float a = w * p[3] * (1.0f / 255.0f);
                sum[0] += a * p[0];
                sum[1] += a * p[1];
                sum[2] += a * p[2];
                sum[3] += w * p[3];
            } else {
                sum[0] += w * p[0];
                sum[1] += w * p[1];
                sum[2] += w * p[2];
            }
        }
        for (int c = 0; c < Channels; ++c)
            out[c] = sum[c];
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
    const AxisTaps columns = axisTaps(picture.width, (w - cropWidth) / 2, cropWidth, fitted.width);
    const AxisTaps rows = axisTaps(picture.height, (h - cropHeight) / 2, cropHeight, fitted.height);

    // Source rows spread over the output's columns, each once: a ring holding the rows of the
    // output row being made (consecutive output rows share at most their edge rows).
    const bool alpha = picture.channels == 4;
    const std::size_t spreadSize = std::size_t(fitted.width) * std::size_t(picture.channels);
    const std::size_t ringSize =
        std::size_t(*std::max_element(rows.count.begin(), rows.count.end()));
    std::vector<float> ring(ringSize * spreadSize);
    std::vector<int> ringRow(ringSize, -1);
    std::vector<float> sum(spreadSize);

    const float* weight = rows.weights.data();
    for (int y = 0; y < fitted.height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (int k = 0; k < rows.count[std::size_t(y)]; ++k) {
            const int source = rows.first[std::size_t(y)] + k;
            const std::size_t slot = std::size_t(source) % ringSize;
            float* spread = ring.data() + slot * spreadSize;
            if (ringRow[slot] != source) {
                const uint8_t* row =
                    picture.pixels.data() + picture.rowBytes() * std::size_t(source);
                if (alpha)
                    spreadRow<4>(row, columns, spread);
                else
                    spreadRow<3>(row, columns, spread);
                ringRow[slot] = source;
            }
            const float w = *weight++;
            for (std::size_t i = 0; i < spreadSize; ++i)
                sum[i] += w * spread[i];
        }
        uint8_t* out = fitted.pixels.data() + fitted.rowBytes() * std::size_t(y);
        if (!alpha) {
            for (std::size_t i = 0; i < spreadSize; ++i)
                out[i] = toByte(sum[i]);
            continue;
        }
        for (std::size_t i = 0; i < spreadSize; i += 4) {
            const float a = sum[i + 3];
            for (std::size_t c = 0; c < 3; ++c)
                out[i + c] = a > 0 ? toByte(sum[i + c] * 255.0f / a) : 0;
            out[i + 3] = toByte(a);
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
