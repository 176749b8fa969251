// Writes a run of frames as a shareable clip: an animated WebP (libwebp's animation encoder) or
// an H.264 MP4 (FFmpeg's libraries, libx264), chosen by the file's extension. The file appears
// under its name only when finish() succeeds; before that the frames go to a hidden temporary
// file in the same folder, which any failure, abandon() or the writer's destruction removes.
//
// Not thread-safe: one thread drives a writer (it may be another thread than the renderer's).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The whole-or-absent file (wholefile/), which holds the clip until it is finished.
class WholeFile;

namespace clips {

enum class ClipFormat { WebP, Mp4 };

// The format a file name asks for, from its extension (.webp or .mp4, any case); false otherwise.
bool clipFormatFor(const std::string& path, ClipFormat& format);

// One frame as 8-bit rows, top row first: RGB (3 bytes a pixel) or RGBA (4, alpha ignored:
// clips are opaque). `stride` is the distance in bytes from one row's start to the next's.
struct ClipFrame {
    enum class Layout { Rgb, Rgba };
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
    Layout layout = Layout::Rgb;
};

// Where an encode stands, for a progress line. While frames are being added `finishing` is
// false; during finish() (the encoder's last frames, writing and flushing the file) it is true.
struct ClipProgress {
    long framesAdded = 0;
    long framesEncoded = 0;
    bool finishing = false;
};

struct ClipOptions {
    // WebP: lossy quality 0..100 (libwebp's scale; 75 keeps the water's highlights clean).
    float webpQuality = 75.0f;
    // MP4: x264's constant rate factor, 0..51, lower is better (23 is x264's own default).
    int h264Crf = 23;
    // Called after each frame and during finish(); may be empty.
    std::function<void(const ClipProgress&)> progress;
};

class ClipEncoder;

class ClipWriter {
  public:
    // Starts a clip of `width` × `height` frames at `fps` frames a second, creating its
    // temporary file at once so that a missing or read-only folder is reported before any
    // frame is rendered. Returns null and sets `error` to one line naming the path and the
    // reason when it cannot.
    //
    // MP4 (H.264 in 4:2:0) needs an even width and height: an odd size is padded by repeating
    // the last column or row, so the video is up to one pixel wider and taller than the frames
    // and nothing of the picture is lost. WebP takes any size up to 16383 × 16383.
    static std::unique_ptr<ClipWriter> open(const std::string& path, int width, int height, int fps,
                                            std::string& error, const ClipOptions& options = {});
    ~ClipWriter(); // abandons the clip unless finish() succeeded
    ClipWriter(const ClipWriter&) = delete;
    ClipWriter& operator=(const ClipWriter&) = delete;

    // Encodes the next frame, which must have the clip's size. On failure the clip is
    // abandoned (nothing is left on disk), `error` names the path and the reason, and every
    // later call fails with the same error.
    bool addFrame(const ClipFrame& frame, std::string& error);
    // Encodes what the encoder still holds, writes the file, flushes it to disk and renames it
    // into place. A clip needs at least one frame.
    bool finish(std::string& error);
    // Gives up: the temporary file is removed and no clip appears. Safe to call at any time.
    void abandon();

    const std::string& path() const { return path_; }
    ClipFormat format() const { return format_; }
    // The size of the encoded video (MP4: rounded up to even numbers).
    int videoWidth() const;
    int videoHeight() const;

  private:
    ClipWriter(std::string path, ClipFormat format, int width, int height);
    bool fail(const std::string& reason, std::string& error);
    void report(bool finishing);

    std::string path_;
    ClipFormat format_;
    int width_;
    int height_;
    long framesAdded_ = 0;
    std::function<void(const ClipProgress&)> progress_;
    std::unique_ptr<WholeFile> file_;
    std::unique_ptr<ClipEncoder> encoder_;
    std::string error_;
    bool done_ = false;
};

} // namespace clips
