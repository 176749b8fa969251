#include "JpegDecoder.h"

#include "ExifOrientation.h"

// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

namespace pictures {
namespace {

// A progressive JPEG can hold any number of scans, each a full pass over the picture; a
// file of thousands of tiny scans would take minutes. Real encoders write about ten.
constexpr int kMaxScans = 500; // as the message below says

// Everything the decoding touches lives here, in the caller's frame, so that a longjmp out of
// libjpeg skips no destructor.
struct JpegState {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_source_mgr input{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump;
    bool created = false;

    ByteSource* source = nullptr;
    const uint8_t* read = nullptr; // the bytes read before the decoder started
    std::size_t readSize = 0;
    std::vector<uint8_t> buffer;
    Limits limits;
    WantedSize wanted;
    std::string reason;
    Picture picture;
    std::vector<uint8_t> cmykRow;
    int orientation = 1;
};

JpegState& stateOf(j_common_ptr info) {
    return *static_cast<JpegState*>(info->client_data);
}

// Called from inside libjpeg: nothing with a destructor may be live here at the longjmp, and
// no exception may leave.
[[noreturn]] void fail(j_common_ptr info, const char* reason, const char* detail = "") {
    JpegState& state = stateOf(info);
    if (state.reason.empty()) {
        try {
            state.reason.assign(reason).append(detail);
        } catch (const std::bad_alloc&) {
            state.reason.clear(); // the caller then names the format only
        }
    }
    std::longjmp(state.jump, 1);
}

extern "C" void failJpeg(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message);
    fail(info, "broken JPEG: ", message);
}

// A file that ends early, or whose data ends before the size its header claims, is refused;
// other warnings (stray bytes between markers, damaged entropy data) are shown as decoded, as
// viewers do.
extern "C" void noteJpegMessage(j_common_ptr info, int level) {
    if (level >= 0) return;
    if (info->err->msg_code == JWRN_JPEG_EOF) fail(info, "the file ends before the picture does");
    if (info->err->msg_code == JWRN_HIT_MARKER)
        fail(info, "broken JPEG: its data ends before the picture does");
}

extern "C" void limitScans(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxScans) fail(info, "broken JPEG: more than 500 scans");
}

extern "C" void startInput(j_decompress_ptr) {}

extern "C" boolean fillInput(j_decompress_ptr info) {
    JpegState& state = stateOf(reinterpret_cast<j_common_ptr>(info));
    if (state.readSize > 0) {
        info->src->next_input_byte = state.read;
        info->src->bytes_in_buffer = state.readSize;
        state.readSize = 0;
        return TRUE;
    }
    const std::size_t n = state.source->read(state.buffer.data(), state.buffer.size());
    if (n == 0) {
        if (!state.source->error().empty())
            fail(reinterpret_cast<j_common_ptr>(info), state.source->error().c_str());
        WARNMS(info, JWRN_JPEG_EOF); // does not return: noteJpegMessage fails
    }
    info->src->next_input_byte = state.buffer.data();
    info->src->bytes_in_buffer = n;
    return TRUE;
}

extern "C" void skipInput(j_decompress_ptr info, long count) {
    while (count > long(info->src->bytes_in_buffer)) {
        count -= long(info->src->bytes_in_buffer);
        fillInput(info);
    }
    if (count > 0) {
        info->src->next_input_byte += count;
        info->src->bytes_in_buffer -= std::size_t(count);
    }
}

extern "C" void termInput(j_decompress_ptr) {}

// CMYK as Adobe's encoders store it (inverted: 255 is no ink) or plain, to RGB without a
// colour profile: each colour is what its ink and the black leave of the paper's white.
void cmykToRgb(const uint8_t* cmyk, uint8_t* rgb, int width, bool inverted) {
    for (int x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        const int k = inverted ? cmyk[3] : 255 - cmyk[3];
        for (int i = 0; i < 3; ++i) {
            const int c = inverted ? cmyk[i] : 255 - cmyk[i];
            rgb[i] = uint8_t((c * k + 127) / 255);
        }
    }
}

// The largest of 8, 4 and 2 that divides the picture down to a size still covering `wanted`
// (in the stored picture's axes), or 1.
unsigned scaleDownBy(JDIMENSION width, JDIMENSION height, WantedSize wanted) {
    if (wanted.width <= 0 || wanted.height <= 0) return 1;
    for (unsigned d = 8; d > 1; d /= 2)
        if ((width + d - 1) / d >= unsigned(wanted.width) &&
            (height + d - 1) / d >= unsigned(wanted.height))
            return d;
    return 1;
}

// The decoding proper, left by libjpeg's longjmp: no object with a destructor may be live in
// it across a libjpeg call. Kept out of line so that the frame holding the setjmp has no C++
// objects at all.
[[gnu::noinline]] bool decodeRows(JpegState& state) {
    jpeg_decompress_struct& info = state.info;
    info.err = jpeg_std_error(&state.errors);
    state.errors.error_exit = failJpeg;
    state.errors.emit_message = noteJpegMessage;
    jpeg_create_decompress(&info);
    state.created = true;
    info.client_data = &state;
    state.input.init_source = startInput;
    state.input.fill_input_buffer = fillInput;
    state.input.skip_input_data = skipInput;
    state.input.resync_to_restart = jpeg_resync_to_restart;
    state.input.term_source = termInput;
    info.src = &state.input;
    state.progress.progress_monitor = limitScans;
    info.progress = &state.progress;
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xffff);
    jpeg_read_header(&info, TRUE);

    if (uint64_t(info.image_width) * info.image_height > state.limits.maxPixels) {
        state.reason = overLimitReason(info.image_width, info.image_height, state.limits);
        return false;
    }
    for (jpeg_saved_marker_ptr m = info.marker_list; m != nullptr; m = m->next)
        if (m->marker == JPEG_APP0 + 1 && state.orientation == 1)
            state.orientation = exifOrientation(m->data, m->data_length);

    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    if (!cmyk && info.jpeg_color_space != JCS_GRAYSCALE && info.jpeg_color_space != JCS_YCbCr &&
        info.jpeg_color_space != JCS_RGB) {
        state.reason = "unsupported JPEG colour space";
        return false;
    }
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    const bool sideways = state.orientation >= 5;
    info.scale_num = 1;
    info.scale_denom =
        scaleDownBy(info.image_width, info.image_height,
                    sideways ? WantedSize{state.wanted.height, state.wanted.width} : state.wanted);
    jpeg_start_decompress(&info);

    Picture& picture = state.picture;
    picture.width = int(info.output_width);
    picture.height = int(info.output_height);
    picture.channels = 3;
    picture.pixels.resize(picture.rowBytes() * info.output_height);
    if (cmyk) state.cmykRow.resize(std::size_t(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
        uint8_t* row = picture.pixels.data() + picture.rowBytes() * info.output_scanline;
        JSAMPROW target = cmyk ? state.cmykRow.data() : row;
        jpeg_read_scanlines(&info, &target, 1);
        if (cmyk) cmykToRgb(state.cmykRow.data(), row, picture.width, info.saw_Adobe_marker);
    }
    return true;
}

bool readJpeg(JpegState& state) {
    if (setjmp(state.jump)) return false;
    return decodeRows(state);
}

} // namespace

Decoded decodeJpeg(ByteSource& source, const uint8_t* read, std::size_t readSize,
                   const Limits& limits, WantedSize wanted) {
    JpegState state;
    state.source = &source;
    state.read = read;
    state.readSize = readSize;
    state.limits = limits;
    state.wanted = wanted;
    bool ok = false;
    try {
        state.buffer.resize(64 * 1024);
        ok = readJpeg(state);
    } catch (const std::bad_alloc&) {
        state.reason = "out of memory";
    }
    if (state.created) jpeg_destroy_decompress(&state.info);
    if (!ok) return {{}, state.reason.empty() ? "broken JPEG" : state.reason};
    try {
        applyOrientation(state.picture, state.orientation);
    } catch (const std::bad_alloc&) {
        return {{}, "out of memory"};
    }
    return {std::move(state.picture), ""};
}

} // namespace pictures
