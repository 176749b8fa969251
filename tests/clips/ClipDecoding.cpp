/*
 * Reads clips back without the writer's code so that tests can compare them with their sources.
 * For MP4, ffprobe's key=value lines fill the stream map, size, frame count and rate, and then
 * ffmpeg dumps the frames as raw RGB into the scratch folder, where they are cut into pictures.
 * For WebP, webpmux's listing gives the canvas size, frame count and frame durations, and
 * libwebp's animation decoder yields the frames. A tool or library failure fills problem with the
 * reason.
 */
#include "ClipDecoding.h"

#include "Subprocess.h"

#include <webp/demux.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Reads the whole file; a file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

DecodedClip decodeMp4(const std::string& path, const std::string& scratchFolder) {
    DecodedClip clip;
    std::string output;
    // -count_frames makes ffprobe decode the stream, so nb_read_frames counts decoded frames and
    // not just what the container claims.
    const int probed = subprocess::run(
        {FFPROBE, "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
         "stream=codec_name,profile,pix_fmt,width,height,avg_frame_rate,nb_read_frames,"
         "color_space,color_range",
         "-of", "default=noprint_wrappers=1", path},
        {}, 60, &output);
    if (probed != 0) {
        clip.problem = "ffprobe failed: " + output;
        return clip;
    }
    std::istringstream lines(output);
    // Lines without '=' are skipped; the value keeps everything after the first '='.
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            clip.stream[line.substr(0, equals)] = line.substr(equals + 1);
    }
    clip.width = std::stoi(clip.stream["width"]);
    clip.height = std::stoi(clip.stream["height"]);
    clip.frames = std::stol(clip.stream["nb_read_frames"]);
    clip.frameRate = clip.stream["avg_frame_rate"];

    // -y lets ffmpeg overwrite a dump left in the same folder by an earlier call.
    const std::string raw = scratchFolder + "/decoded.rgb";
    if (subprocess::run(
            {FFMPEG, "-v", "error", "-y", "-i", path, "-f", "rawvideo", "-pix_fmt", "rgb24", raw},
            {}, 60, &output) != 0) {
        clip.problem = "ffmpeg failed: " + output;
        return clip;
    }
    const std::vector<std::uint8_t> bytes = readBytes(raw);
    // One picture is width * height * 3 bytes, for example 162 * 100 * 3 = 48600; a trailing
    // partial picture is dropped, and the size > 0 test keeps a zero size from looping without
    // end.
    const std::size_t size = static_cast<std::size_t>(clip.width) * clip.height * 3;
    for (std::size_t at = 0; size > 0 && at + size <= bytes.size(); at += size)
        clip.pictures.emplace_back(bytes.begin() + at, bytes.begin() + at + size);
    return clip;
}

DecodedClip decodeWebp(const std::string& path) {
    DecodedClip clip;
    std::string output;
    if (subprocess::run({WEBPMUX, "-info", path}, {}, 60, &output) != 0) {
        clip.problem = "webpmux failed: " + output;
        return clip;
    }
    // "Canvas size: W x H", "Number of frames: N", then a row per frame:
    // "  1:   320   480    no        0        0       33 none    no blend ..."
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (line.rfind("Canvas size:", 0) == 0) {
            // The listing, not the decoder, sets the clip's size and frame count; the canvas size
            // also sets the size of each decoded picture below.
            std::sscanf(line.c_str(), "Canvas size: %d x %d", &clip.width, &clip.height);
        } else if (line.rfind("Number of frames:", 0) == 0) {
            std::sscanf(line.c_str(), "Number of frames: %ld", &clip.frames);
        } else if (!first.empty() && first.back() == ':' && first != "No.:" &&
                   std::isdigit(static_cast<unsigned char>(first[0]))) {
            // A frame row starts with its number and a colon; in '1: 320 480 no 0 0 33 ...' the
            // sixth value after it, 33, is the duration, and a row too short to reach it leaves
            // -1.
            std::string width, height, alpha, x, y;
            int duration = -1;
            words >> width >> height >> alpha >> x >> y >> duration;
            clip.frameMs.push_back(duration);
        }
    }

    const std::vector<std::uint8_t> bytes = readBytes(path);
    const WebPData data = {bytes.data(), bytes.size()};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) {
        clip.problem = "libwebp's animation decoder does not match its headers";
        return clip;
    }
    // The decoder hands out each frame at canvas size, with the earlier frames composited beneath
    // it.
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (decoder == nullptr) {
        clip.problem = "libwebp cannot read the clip";
        return clip;
    }
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        std::uint8_t* rgba = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder, &rgba, &timestamp)) {
            clip.problem = "libwebp cannot decode frame " + std::to_string(clip.pictures.size());
            break;
        }
        RgbPicture rgb;
        const std::size_t pixels = static_cast<std::size_t>(clip.width) * clip.height;
        rgb.reserve(pixels * 3);
        // Copies three of every four bytes, dropping alpha.
        for (std::size_t i = 0; i < pixels; ++i)
            rgb.insert(rgb.end(), rgba + 4 * i, rgba + 4 * i + 3);
        clip.pictures.push_back(std::move(rgb));
    }
    // Also reached after a failed frame; the rgba buffers belong to the decoder and are not
    // touched after this.
    WebPAnimDecoderDelete(decoder);
    return clip;
}

// Walks the boxes by their big-endian 32-bit size followed by a four-character type, and records
// each type.
std::vector<std::string> topLevelBoxes(const std::string& path) {
    const std::vector<std::uint8_t> bytes = readBytes(path);
    std::vector<std::string> boxes;
    std::size_t at = 0;
    while (at + 8 <= bytes.size()) {
        std::uint64_t size = 0;
        for (int i = 0; i < 4; ++i)
            size = size << 8 | bytes[at + i];
        boxes.emplace_back(bytes.begin() + at + 4, bytes.begin() + at + 8);
        // A size of 1 means the real size is the 64-bit value after the type, as for an mdat over
        // 4 GiB.
        if (size == 1 && at + 16 <= bytes.size()) { // a 64-bit size follows the type
            size = 0;
            for (int i = 8; i < 16; ++i)
                size = size << 8 | bytes[at + i];
        }
        if (size < 8) break; // 0: to the end of the file; less: not a box
        at += size;
    }
    return boxes;
}
