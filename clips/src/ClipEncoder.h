// What each clip format's encoder does for the writer. The writer has checked the frame's size
// and keeps the file; an encoder returns "" on success, otherwise the reason (no path: the
// writer puts the path in front).
#pragma once

#include "clips/ClipWriter.h"

#include <functional>
#include <string>

// The whole-or-absent file (wholefile/), which holds the clip until it is finished.
class WholeFile;

namespace clips {

class ClipEncoder {
  public:
    virtual ~ClipEncoder() = default;
    virtual std::string add(const ClipFrame& frame) = 0;
    // Encodes what is still held and writes the whole clip into `file` (not yet committed);
    // `encoded` is told each frame count as the last frames come out.
    virtual std::string finish(WholeFile& file, const std::function<void(long)>& encoded) = 0;
    virtual long framesEncoded() const = 0;
    virtual int videoWidth() const = 0;
    virtual int videoHeight() const = 0;
};

} // namespace clips
