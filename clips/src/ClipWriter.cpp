/*
 * Checks a clip request, then drives one encoder and one whole-or-absent file through a clip's
 * life. open() validates the name and sizes, then creates the file and the encoder, and addFrame()
 * checks each frame before handing it on. finish() drains the encoder and commits the file. Every
 * failure goes through fail(), which releases the encoder, abandons the file and keeps the first
 * error in error_, so each later call repeats it. The optional progress callback is fed by
 * report() after each frame, and before, during and after finishing.
 */
#include "clips/ClipWriter.h"

#include "ClipEncoder.h"
#include "Mp4ClipEncoder.h"
#include "WebpClipEncoder.h"
#include "WholeFile.h"

#include <strings.h>

#include <limits>

namespace clips {

// Only the last path component's extension counts, compared without case: "a.MP4" is MP4, while
// "a.b/clip" and "clip." are refused because the dot is in a folder name or nothing follows it.
bool clipFormatFor(const std::string& path, ClipFormat& format) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return false;
    const char* extension = path.c_str() + dot + 1;
    if (strcasecmp(extension, "webp") == 0) {
        format = ClipFormat::WebP;
        return true;
    }
    if (strcasecmp(extension, "mp4") == 0) {
        format = ClipFormat::Mp4;
        return true;
    }
    return false;
}

namespace {

// What the formats take: WebP's canvas is at most 16383 pixels a side, and its frame durations
// are whole milliseconds.
constexpr int kLargestSide = 16383;
// At 1000 frames a second each frame lasts 1 ms, the shortest whole-millisecond duration.
constexpr int kHighestFps = 1000;

// Returns the first broken rule, tested in this order, or an empty string when the request can be
// written.
std::string badRequest(ClipFormat format, int width, int height, int fps,
                       const ClipOptions& options) {
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide)
        return "the frame size " + std::to_string(width) + " x " + std::to_string(height) +
               " is not within 1..16383 on each side";
    if (fps < 1 || fps > kHighestFps)
        return "the frame rate " + std::to_string(fps) + " is not within 1..1000";
    if (format == ClipFormat::WebP && !(options.webpQuality >= 0 && options.webpQuality <= 100))
        return "the WebP quality must be within 0..100";
    if (format == ClipFormat::Mp4 && (options.h264Crf < 0 || options.h264Crf > 51))
        return "the H.264 rate factor must be within 0..51";
    return {};
}

} // namespace

ClipWriter::ClipWriter(std::string path, ClipFormat format, int width, int height)
    : path_(std::move(path)), format_(format), width_(width), height_(height) {}

ClipWriter::~ClipWriter() {
    abandon();
}

std::unique_ptr<ClipWriter> ClipWriter::open(const std::string& path, int width, int height,
                                             int fps, std::string& error,
                                             const ClipOptions& options) {
    ClipFormat format;
    if (!clipFormatFor(path, format)) {
        error = "cannot write " + path + ": a clip's name must end in .webp or .mp4";
        return nullptr;
    }
    // Checked before the file is created, so a refused request leaves nothing on disk.
    const std::string refused = badRequest(format, width, height, fps, options);
    if (!refused.empty()) {
        error = "cannot write " + path + ": " + refused;
        return nullptr;
    }
    std::unique_ptr<ClipWriter> writer(new ClipWriter(path, format, width, height));
    writer->progress_ = options.progress;
    // The file comes before the encoder because the MP4 encoder writes to the temporary path by
    // name.
    writer->file_ = std::make_unique<WholeFile>(path);
    if (!writer->file_->error().empty()) {
        error = writer->file_->error();
        return nullptr;
    }
    std::string reason;
    writer->encoder_ = format == ClipFormat::WebP
                           ? makeWebpClipEncoder(width, height, fps, options.webpQuality, reason)
                           : makeMp4ClipEncoder(writer->file_->temporaryPath(), width, height, fps,
                                                options.h264Crf, reason);
    if (writer->encoder_ == nullptr) {
        // fail() abandons the file just created, and the writer itself is destroyed on return.
        writer->fail(reason, error);
        return nullptr;
    }
    return writer;
}

bool ClipWriter::addFrame(const ClipFrame& frame, std::string& error) {
    // Once failed or finished, the writer only repeats the stored error or says the clip is
    // finished.
    if (!error_.empty() || done_) {
        error = !error_.empty() ? error_ : "cannot write " + path_ + ": the clip is finished";
        return false;
    }
    const int bytesPerPixel = frame.layout == ClipFrame::Layout::Rgb ? 3 : 4;
    // The size must match the clip, so the encoders can rely on it. The stride must hold a full
    // row and fit an int because the encoders narrow it: a 640-pixel RGB row needs at least 1920
    // bytes.
    if (frame.width != width_ || frame.height != height_)
        return fail("a frame of " + std::to_string(frame.width) + " x " +
                        std::to_string(frame.height) + " in a clip of " + std::to_string(width_) +
                        " x " + std::to_string(height_),
                    error);
    // The encoders take a row's stride as an int.
    if (frame.pixels == nullptr || frame.stride < std::ptrdiff_t{width_} * bytesPerPixel ||
        frame.stride > std::numeric_limits<int>::max())
        return fail("a frame without pixels, or with a row stride shorter than its width", error);
    const std::string reason = encoder_->add(frame);
    if (!reason.empty()) return fail(reason, error);
    // Counts only frames the encoder accepted; finish() refuses a clip where this is still 0.
    ++framesAdded_;
    report(false);
    return true;
}

bool ClipWriter::finish(std::string& error) {
    if (!error_.empty() || done_) {
        error = !error_.empty() ? error_ : "cannot write " + path_ + ": the clip is finished";
        return false;
    }
    if (framesAdded_ == 0) return fail("the clip has no frames", error);
    // Reported before the drain so the caller sees the finishing state at once. The drain callback
    // ignores its count because report() asks the encoder itself.
    report(true);
    const std::string reason = encoder_->finish(*file_, [this](long) { report(true); });
    if (!reason.empty()) return fail(reason, error);
    encoder_.reset(); // FFmpeg has closed its side of the file
    // The file's own error text becomes the writer's error and the caller's.
    if (!file_->commit().empty()) {
        error_ = error = file_->error();
        return false;
    }
    done_ = true;
    // With the encoder released, this last report gives framesAdded_ as the encoded count.
    report(true);
    return true;
}

void ClipWriter::abandon() {
    if (done_) return;
    encoder_.reset();
    if (file_ != nullptr) file_->abandon("abandoned");
    if (error_.empty()) error_ = "cannot write " + path_ + ": abandoned";
}

int ClipWriter::videoWidth() const {
    // Odd MP4 sides are padded up by one, so 641 x 480 is encoded as 642 x 480. This is computed
    // here, so it still answers after the encoder is released.
    return format_ == ClipFormat::Mp4 ? width_ + (width_ & 1) : width_;
}

int ClipWriter::videoHeight() const {
    return format_ == ClipFormat::Mp4 ? height_ + (height_ & 1) : height_;
}

bool ClipWriter::fail(const std::string& reason, std::string& error) {
    // The file's own error wins: it says what the disk did (full, read-only, too large),
    // where the encoder only saw that writing failed.
    encoder_.reset();
    // Runs after the encoder is released, so FFmpeg's handle on the temporary file is closed
    // before the file is abandoned.
    if (file_ != nullptr) file_->abandon(reason);
    // The caller's error and error_ get the same text, so later calls repeat it.
    error_ = error = file_ != nullptr ? file_->error() : "cannot write " + path_ + ": " + reason;
    return false;
}

void ClipWriter::report(bool finishing) {
    if (!progress_) return;
    ClipProgress progress;
    progress.framesAdded = framesAdded_;
    // Once the encoder is released, the count of frames added stands in for the encoded count.
    progress.framesEncoded = encoder_ != nullptr ? encoder_->framesEncoded() : framesAdded_;
    progress.finishing = finishing;
    progress_(progress);
}

} // namespace clips
