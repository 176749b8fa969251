// Reads clips back with tools and libraries other than the ones that wrote them: FFmpeg's
// ffprobe and ffmpeg programs for MP4, webpmux and libwebp's animation decoder for WebP.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

using RgbPicture = std::vector<std::uint8_t>; // tight RGB rows

struct DecodedClip {
    int width = 0;
    int height = 0;
    long frames = 0;                           // as the container and the decoder count them
    std::vector<int> frameMs;                  // each frame's duration (WebP)
    std::string frameRate;                     // ffprobe's avg_frame_rate (MP4), such as "30/1"
    std::map<std::string, std::string> stream; // ffprobe's stream entries (MP4)
    std::vector<RgbPicture> pictures;
    std::string problem; // empty, or why the clip could not be read
};

DecodedClip decodeMp4(const std::string& path, const std::string& scratchFolder);
DecodedClip decodeWebp(const std::string& path);

// The types of an MP4 file's top-level boxes in file order ("ftyp", "moov", "mdat", ...).
std::vector<std::string> topLevelBoxes(const std::string& path);
