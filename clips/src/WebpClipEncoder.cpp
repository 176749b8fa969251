/*
 * Builds an animated WebP in memory with libwebp's animation encoder. start() prepares a lossy
 * config at the given quality and an encoder for the canvas size. add() imports each RGB or RGBX
 * frame as ARGB and adds it at its start time. finish() closes the timeline, assembles the whole
 * file and writes it to the WholeFile in one call. Each timestamp comes from the count of frames
 * accepted so far and the frame rate.
 */
#include "WebpClipEncoder.h"

#include "WholeFile.h"

#include <webp/encode.h>
#include <webp/mux.h>

namespace clips {

namespace {

class WebpClipEncoder final : public ClipEncoder {
  public:
    WebpClipEncoder(int width, int height, int fps) : width_(width), height_(height), fps_(fps) {}
    ~WebpClipEncoder() override { WebPAnimEncoderDelete(encoder_); }

    // Both Init calls fail when the linked libwebp does not match its headers. The config keeps
    // the library's defaults except for quality.
    std::string start(float quality) {
        WebPAnimEncoderOptions options;
        if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config_))
            return "libwebp does not match the version it was built against";
        config_.quality = quality;
        if (!WebPValidateConfig(&config_)) return "the WebP quality must be within 0..100";
        encoder_ = WebPAnimEncoderNew(width_, height_, &options);
        if (encoder_ == nullptr) return "the WebP encoder cannot start (out of memory)";
        return {};
    }

    std::string add(const ClipFrame& frame) override {
        WebPPicture picture;
        if (!WebPPictureInit(&picture))
            return "libwebp does not match the version it was built against";
        // ARGB in, so that the animation encoder compares frames without a YUV round trip.
        picture.use_argb = 1;
        // The frame's size equals the canvas because the writer has already checked it.
        picture.width = frame.width;
        picture.height = frame.height;
        const int stride = static_cast<int>(frame.stride);
        // Importing copies the pixels into the picture's own ARGB buffer, which is freed below on
        // every path.
        const bool imported = frame.layout == ClipFrame::Layout::Rgb
                                  ? WebPPictureImportRGB(&picture, frame.pixels, stride)
                                  : WebPPictureImportRGBX(&picture, frame.pixels, stride);
        std::string error;
        if (!imported) {
            error = "out of memory";
        } else if (!WebPAnimEncoderAdd(encoder_, &picture, timestamp(frames_), &config_)) {
            error = encoderError();
        } else {
            ++frames_;
        }
        WebPPictureFree(&picture);
        return error;
    }

    std::string finish(WholeFile& file, const std::function<void(long)>&) override {
        // A null frame ends the clip and fixes the last frame's duration.
        if (!WebPAnimEncoderAdd(encoder_, nullptr, timestamp(frames_), nullptr))
            return encoderError();
        WebPData data;
        WebPDataInit(&data);
        // Produces the complete file's bytes, held by data until WebPDataClear() releases them.
        if (!WebPAnimEncoderAssemble(encoder_, &data)) return encoderError();
        // The file records its own failure; its error then names the path and the reason.
        file.write(data.bytes, data.size);
        WebPDataClear(&data);
        return {};
    }

    long framesEncoded() const override { return frames_; }
    int videoWidth() const override { return width_; }
    int videoHeight() const override { return height_; }

  private:
    // Milliseconds, rounded, so that durations of 1000/fps that are not whole alternate
    // (33, 34, 33 ms at 30 frames a second) instead of drifting.
    int timestamp(long frame) const { return static_cast<int>((frame * 1000 + fps_ / 2) / fps_); }

    // Falls back to a fixed text when libwebp gives none.
    std::string encoderError() {
        const char* message = WebPAnimEncoderGetError(encoder_);
        return message != nullptr && *message != '\0' ? message : "the WebP encoder failed";
    }

    int width_;
    int height_;
    // Declared long, so frame * 1000 in timestamp() is computed in long.
    long fps_;
    long frames_ = 0;
    WebPConfig config_{};
    WebPAnimEncoder* encoder_ = nullptr;
};

} // namespace

std::unique_ptr<ClipEncoder> makeWebpClipEncoder(int width, int height, int fps, float quality,
                                                 std::string& error) {
    auto encoder = std::make_unique<WebpClipEncoder>(width, height, fps);
    error = encoder->start(quality);
    if (!error.empty()) return nullptr;
    return encoder;
}

} // namespace clips
