/*
 * Encodes RGB or RGBX frames to H.264 in MP4 with FFmpeg's libraries. start() sets up the muxer,
 * the libx264 context and one reusable YUV frame, and writes the header to the temporary path.
 * add() pads an odd-sized frame to even sides, converts it with swscale and sends it to the
 * encoder. finish() drains the encoder, writes the trailer and closes the file. Every packet that
 * comes out passes through encode(), which rescales its timestamps and hands it to the muxer.
 */
#include "Mp4ClipEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <cstdio>
#include <cstring>
#include <vector>

namespace clips {

namespace {

// Falls back to the bare number when FFmpeg has no text for the code.
std::string avReason(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE];
    if (av_strerror(code, text, sizeof text) < 0)
        std::snprintf(text, sizeof text, "FFmpeg error %d", code);
    return text;
}

// Copies a frame of odd width or height into `padded`, even in both, repeating the last
// column and row: 4:2:0 needs even sizes, and a repeated edge costs the encoder nothing.
void padToEven(const ClipFrame& frame, int bytesPerPixel, int width, int height,
               std::vector<std::uint8_t>& padded) {
    // Take a 5 x 3 RGB frame padded to 6 x 4: rowBytes is 18 and frameRowBytes is 15. Rows 0..2
    // copy their source rows, row 3 copies row 2 again, and bytes 15..17 of each row repeat bytes
    // 12..14.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * bytesPerPixel;
    const std::size_t frameRowBytes = static_cast<std::size_t>(frame.width) * bytesPerPixel;
    padded.resize(rowBytes * height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* source =
            frame.pixels + (y < frame.height ? y : frame.height - 1) * frame.stride;
        std::uint8_t* row = padded.data() + y * rowBytes;
        std::memcpy(row, source, frameRowBytes);
        if (frameRowBytes < rowBytes)
            std::memcpy(row + frameRowBytes, row + frameRowBytes - bytesPerPixel, bytesPerPixel);
    }
}

class Mp4ClipEncoder final : public ClipEncoder {
  public:
    // Each side is rounded up to even, and every frame is encoded at this size.
    Mp4ClipEncoder(int width, int height, int fps)
        : width_(width + (width & 1)), height_(height + (height & 1)), fps_(fps) {}

    // FFmpeg's free functions accept null pointers, so an encoder whose start() failed part way is
    // cleaned up too. After finish(), pb is already null and is not closed a second time.
    ~Mp4ClipEncoder() override {
        sws_freeContext(scaler_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&codec_);
        if (format_ != nullptr) {
            avio_closep(&format_->pb);
            avformat_free_context(format_);
        }
    }

    std::string start(const std::string& temporaryPath, int crf) {
        // FFmpeg's own lines (x264's statistics, its view of an error) would break the
        // program's one-line reports; a program that chose a log level keeps it.
        if (av_log_get_level() == AV_LOG_INFO) av_log_set_level(AV_LOG_QUIET);

        // Looked up by name, so only libx264 is used and never another H.264 encoder.
        const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
        if (h264 == nullptr) return "this FFmpeg has no libx264 encoder";
        // "file:" so that a colon in the name is never taken for a protocol. FFmpeg reopens
        // the file by this name to move the index to the front.
        const std::string url = "file:" + temporaryPath;
        // Allocates the MP4 muxer. The URL is only recorded here; avio_open() opens the file
        // later.
        int result = avformat_alloc_output_context2(&format_, nullptr, "mp4", url.c_str());
        if (result < 0) return avReason(result);
        stream_ = avformat_new_stream(format_, nullptr);
        codec_ = avcodec_alloc_context3(h264);
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        // Any null here is an allocation failure and is reported as ENOMEM.
        if (stream_ == nullptr || codec_ == nullptr || frame_ == nullptr || packet_ == nullptr)
            return avReason(AVERROR(ENOMEM));

        codec_->width = width_;
        codec_->height = height_;
        codec_->pix_fmt = AV_PIX_FMT_YUV420P;
        // With a time base of 1/fps, each frame's pts is its index: frame 90 at 30 fps is at 3 s.
        codec_->time_base = AVRational{1, fps_};
        codec_->framerate = AVRational{fps_, 1};
        // swscale's conversion: BT.601 coefficients, limited range. Tagged, so that players
        // do not guess.
        codec_->colorspace = AVCOL_SPC_SMPTE170M;
        codec_->color_range = AVCOL_RANGE_MPEG;
        // Set before avcodec_open2(), so the encoder puts its stream headers in extradata for the
        // MP4 header.
        if ((format_->oformat->flags & AVFMT_GLOBALHEADER) != 0)
            codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        AVDictionary* codecOptions = nullptr;
        result = av_dict_set_int(&codecOptions, "crf", crf, 0);
        // The dictionary passes the rate factor to libx264. The parameters are copied to the
        // stream only after opening, once extradata exists.
        if (result >= 0) result = avcodec_open2(codec_, h264, &codecOptions);
        av_dict_free(&codecOptions);
        if (result >= 0) result = avcodec_parameters_from_context(stream_->codecpar, codec_);
        if (result < 0) return avReason(result);
        // avformat_write_header() may change the stream's time base, which is why encode()
        // rescales every packet.
        stream_->time_base = codec_->time_base;
        stream_->avg_frame_rate = codec_->framerate;

        // The header needs the open file, and +faststart must be given with it. Each step runs
        // only when the previous one succeeded, and the dictionary is freed either way.
        result = avio_open(&format_->pb, url.c_str(), AVIO_FLAG_WRITE);
        AVDictionary* muxOptions = nullptr;
        if (result >= 0) result = av_dict_set(&muxOptions, "movflags", "+faststart", 0);
        if (result >= 0) result = avformat_write_header(format_, &muxOptions);
        av_dict_free(&muxOptions);
        if (result < 0) return avReason(result);

        frame_->format = codec_->pix_fmt;
        frame_->width = width_;
        frame_->height = height_;
        // One frame buffer of the encoder's size and format, allocated here and refilled by every
        // add().
        result = av_frame_get_buffer(frame_, 0);
        return result < 0 ? avReason(result) : std::string();
    }

    std::string add(const ClipFrame& frame) override {
        const bool rgb = frame.layout == ClipFrame::Layout::Rgb;
        const int bytesPerPixel = rgb ? 3 : 4;
        const std::uint8_t* pixels = frame.pixels;
        int stride = static_cast<int>(frame.stride);
        // Only a frame with an odd side differs from the even encoding size. Any other frame is
        // read in place with its own stride.
        if (frame.width != width_ || frame.height != height_) {
            padToEven(frame, bytesPerPixel, width_, height_, padded_);
            pixels = padded_.data();
            stride = width_ * bytesPerPixel;
        }
        // RGB0 reads four bytes a pixel and ignores the fourth.
        scaler_ = sws_getCachedContext(
            scaler_, width_, height_, rgb ? AV_PIX_FMT_RGB24 : AV_PIX_FMT_RGB0, width_, height_,
            AV_PIX_FMT_YUV420P, SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
        // The scaler's parameters never change, so the context is built on the first frame and
        // returned unchanged afterwards.
        if (scaler_ == nullptr) return "FFmpeg cannot convert the frames to YUV";
        // The encoder may still hold a reference to the previous frame's buffers. If they are
        // shared, this gives the frame its own buffers first, so the conversion cannot overwrite a
        // frame still queued.
        int result = av_frame_make_writable(frame_);
        if (result < 0) return avReason(result);
        const std::uint8_t* const planes[1] = {pixels};
        const int strides[1] = {stride};
        if (sws_scale(scaler_, planes, strides, 0, height_, frame_->data, frame_->linesize) !=
            height_)
            return "FFmpeg could not convert a frame to YUV";
        // pts counts the frames added, in the 1/fps time base.
        frame_->pts = framesAdded_++;
        return encode(frame_);
    }

    std::string finish(WholeFile&, const std::function<void(long)>& encoded) override {
        // onEncoded_ is set only for the drain, so the callback runs for the frames that come out
        // at the end and never during add().
        onEncoded_ = encoded;
        std::string error = encode(nullptr); // a null frame drains the encoder
        onEncoded_ = nullptr;
        if (!error.empty()) return error;
        // The trailer writes the index and, for faststart, moves it in front of the frames.
        int result = av_write_trailer(format_);
        // The file is closed even when the trailer failed. The trailer's error is reported first,
        // otherwise the close's.
        const int closed = avio_closep(&format_->pb);
        if (result >= 0) result = closed;
        return result < 0 ? avReason(result) : std::string();
    }

    long framesEncoded() const override { return framesEncoded_; }
    int videoWidth() const override { return width_; }
    int videoHeight() const override { return height_; }

  private:
    std::string encode(const AVFrame* frame) {
        // Sends one frame, or null to drain, then takes every packet the encoder has ready. A
        // failing write ends the loop with its error code.
        int result = avcodec_send_frame(codec_, frame);
        while (result >= 0) {
            result = avcodec_receive_packet(codec_, packet_);
            if (result < 0) break;
            av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
            packet_->stream_index = stream_->index;
            result = av_interleaved_write_frame(format_, packet_); // takes the packet's data
            // Counts packets written. For H.264 each packet holds one frame.
            ++framesEncoded_;
            if (onEncoded_) onEncoded_(framesEncoded_);
        }
        // AGAIN: it wants the next frame; EOF: it is drained.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return {};
        return avReason(result);
    }

    int width_;
    int height_;
    int fps_;
    long framesAdded_ = 0;
    long framesEncoded_ = 0;
    std::vector<std::uint8_t> padded_;
    std::function<void(long)> onEncoded_;
    AVFormatContext* format_ = nullptr;
    AVStream* stream_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
};

} // namespace

// On failure the partly started encoder is destroyed here, which frees whatever start() had set
// up.
std::unique_ptr<ClipEncoder> makeMp4ClipEncoder(const std::string& temporaryPath, int width,
                                                int height, int fps, int crf, std::string& error) {
    auto encoder = std::make_unique<Mp4ClipEncoder>(width, height, fps);
    error = encoder->start(temporaryPath, crf);
    if (!error.empty()) return nullptr;
    return encoder;
}

} // namespace clips
