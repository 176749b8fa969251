#include "PngDecoder.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

namespace pictures {
namespace {

// Everything the decoding touches lives here, in the caller's frame, so that a longjmp out of
// libpng skips no destructor.
struct PngState {
    ByteSource* source = nullptr;
    Limits limits;
    WantedSize wanted;
    std::string reason;
    Picture picture;
    std::vector<png_bytep> rows;
    // Reading at a whole fraction: one decoded row, and the column sums of the block row
    // under way.
    std::vector<uint8_t> row;
    std::vector<uint32_t> columns;
};

PngState& stateOf(png_structp png) {
    return *static_cast<PngState*>(png_get_error_ptr(png));
}

// Called from inside libpng: nothing with a destructor may be live here at the longjmp, and
// no exception may leave.
void note(PngState& state, const char* reason, const char* detail) {
    if (!state.reason.empty()) return;
    try {
        state.reason.assign(reason).append(detail);
    } catch (const std::bad_alloc&) {
        state.reason.clear(); // the caller then names the format only
    }
}

extern "C" void failPng(png_structp png, png_const_charp message) {
    note(stateOf(png), "broken PNG: ", message);
    png_longjmp(png, 1);
}

// Ancillary-chunk trouble (a bad CRC, an odd ICC profile) does not stop a viewer either.
extern "C" void ignorePngWarning(png_structp, png_const_charp) {}

extern "C" void readPngBytes(png_structp png, png_bytep data, png_size_t length) {
    PngState& state = stateOf(png);
    if (readFully(*state.source, data, length) == length) return;
    note(state,
         state.source->error().empty() ? "the file ends before the picture does"
                                       : state.source->error().c_str(),
         "");
    png_error(png, "read failed");
}

// Column sums of a block row stay within 32 bits (65025 per alpha-weighted sample) up to this.
constexpr png_uint_32 kLargestReduction = 32768;

// The whole fraction 1/k of the picture that still covers the wanted size; 1: full size.
png_uint_32 reductionFor(png_uint_32 width, png_uint_32 height, const WantedSize& wanted) {
    if (wanted.width <= 0 || wanted.height <= 0) return 1;
    const png_uint_32 k =
        std::min(width / png_uint_32(wanted.width), height / png_uint_32(wanted.height));
    return std::clamp<png_uint_32>(k, 1, kLargestReduction);
}

// Adds one decoded row to the block row's column sums, colour weighted by alpha as fitPicture
// weighs it. A plain loop over the samples, which the compiler turns into vector adds.
void addRgbRow(const uint8_t* in, uint32_t* columns, std::size_t samples) {
    for (std::size_t i = 0; i < samples; ++i)
        columns[i] += in[i];
}

void addRgbaRow(const uint8_t* in, uint32_t* columns, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels * 4; i += 4) {
        const uint32_t alpha = in[i + 3];
        columns[i] += in[i] * alpha;
        columns[i + 1] += in[i + 1] * alpha;
        columns[i + 2] += in[i + 2] * alpha;
        columns[i + 3] += alpha;
    }
}

// Writes the block row's averages to output row `y` (blocks of `rows` source rows and k
// columns; the last block of a row or a column may be narrower) and clears the column sums.
void finishBlockRow(PngState& state, png_uint_32 width, png_uint_32 k, png_uint_32 rows, int y) {
    Picture& picture = state.picture;
    const int channels = picture.channels;
    uint8_t* out = picture.pixels.data() + picture.rowBytes() * std::size_t(y);
    const uint32_t* column = state.columns.data();
    for (png_uint_32 x = 0; x < width; x += k, out += channels) {
        const png_uint_32 n = std::min(k, width - x);
        uint64_t sum[4] = {0, 0, 0, 0};
        for (png_uint_32 j = 0; j < n; ++j, column += channels)
            for (int c = 0; c < channels; ++c)
                sum[c] += column[c];
        const uint64_t count = uint64_t(n) * rows;
        if (channels == 3) {
            for (int c = 0; c < 3; ++c)
                out[c] = uint8_t((sum[c] + count / 2) / count);
        } else {
            const uint64_t alpha = sum[3];
            for (int c = 0; c < 3; ++c)
                out[c] = alpha == 0 ? 0 : uint8_t((sum[c] + alpha / 2) / alpha);
            out[3] = uint8_t((alpha + count / 2) / count);
        }
    }
    std::fill(state.columns.begin(), state.columns.end(), 0);
}

// Row by row into a picture 1/k the size: only one decoded row and its column sums are held.
void readReduced(png_structp png, PngState& state, png_uint_32 width, png_uint_32 height,
                 png_uint_32 k) {
    Picture& picture = state.picture;
    picture.width = int((width + k - 1) / k);
    picture.height = int((height + k - 1) / k);
    picture.pixels.resize(picture.rowBytes() * std::size_t(picture.height));
    const std::size_t samples = std::size_t(width) * std::size_t(picture.channels);
    state.row.resize(samples);
    state.columns.assign(samples, 0);
    png_uint_32 inBlock = 0;
    int y = 0;
    for (png_uint_32 sourceY = 0; sourceY < height; ++sourceY) {
        png_read_row(png, state.row.data(), nullptr);
        if (picture.channels == 3)
            addRgbRow(state.row.data(), state.columns.data(), samples);
        else
            addRgbaRow(state.row.data(), state.columns.data(), width);
        if (++inBlock == k || sourceY + 1 == height) {
            finishBlockRow(state, width, k, inBlock, y++);
            inBlock = 0;
        }
    }
}

// The decoding proper, left by libpng's longjmp: no object with a destructor may be live in it
// across a libpng call. Kept out of line so that the frame holding the setjmp has no C++
// objects at all.
[[gnu::noinline]] bool decodeRows(png_structp png, png_infop info, PngState& state) {
    png_set_read_fn(png, nullptr, readPngBytes);
    png_set_sig_bytes(png, 8);
    // The pixel limit below is the one that counts; libpng's own stops at a million a side.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (uint64_t(width) * height > state.limits.maxPixels) {
        state.reason = overLimitReason(width, height, state.limits);
        return false;
    }

    png_set_scale_16(png);
    png_set_expand_gray_1_2_4_to_8(png);
    png_set_palette_to_rgb(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const int channels = png_get_channels(png, info);
    if ((channels != 3 && channels != 4) || png_get_bit_depth(png, info) != 8 ||
        png_get_rowbytes(png, info) != size_t(width) * size_t(channels)) {
        state.reason = "unexpected PNG pixel layout";
        return false;
    }
    Picture& picture = state.picture;
    picture.channels = channels;
    // An interlaced picture's rows come in seven passes: it is read whole.
    const png_uint_32 k = png_get_interlace_type(png, info) == PNG_INTERLACE_NONE
                              ? reductionFor(width, height, state.wanted)
                              : 1;
    if (k > 1) {
        readReduced(png, state, width, height, k);
        return true;
    }
    picture.width = int(width);
    picture.height = int(height);
    picture.pixels.resize(picture.rowBytes() * height);
    state.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        state.rows[y] = picture.pixels.data() + picture.rowBytes() * y;
    png_read_image(png, state.rows.data());
    return true;
}

bool readPng(png_structp png, png_infop info, PngState& state) {
    if (setjmp(png_jmpbuf(png))) return false;
    return decodeRows(png, info, state);
}

} // namespace

Decoded decodePng(ByteSource& source, const Limits& limits, WantedSize wanted) {
    PngState state;
    state.source = &source;
    state.limits = limits;
    state.wanted = wanted;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, failPng, ignorePngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return {{}, "out of memory"};
    }
    bool ok = false;
    try {
        ok = readPng(png, info, state);
    } catch (const std::bad_alloc&) {
        state.reason = "out of memory";
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return {{}, state.reason.empty() ? "broken PNG" : state.reason};
    state.rows = {};
    state.row = {};
    state.columns = {};
    return {std::move(state.picture), ""};
}

} // namespace pictures
