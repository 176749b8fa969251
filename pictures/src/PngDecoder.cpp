#include "PngDecoder.h"

#include <png.h>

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
    std::string reason;
    Picture picture;
    std::vector<png_bytep> rows;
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
    picture.width = int(width);
    picture.height = int(height);
    picture.channels = channels;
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

Decoded decodePng(ByteSource& source, const Limits& limits) {
    PngState state;
    state.source = &source;
    state.limits = limits;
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
    return {std::move(state.picture), ""};
}

} // namespace pictures
