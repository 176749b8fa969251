// H.264 in MP4 through FFmpeg's libraries: libx264 at a constant rate factor, 4:2:0 with
// BT.601 limited-range colours (tagged as such), the index at the front of the file (faststart)
// so that a browser plays it while it downloads. FFmpeg writes the temporary file itself.
#pragma once

#include "ClipEncoder.h"

#include <memory>

namespace clips {

std::unique_ptr<ClipEncoder> makeMp4ClipEncoder(const std::string& temporaryPath, int width,
                                                int height, int fps, int crf, std::string& error);

} // namespace clips
