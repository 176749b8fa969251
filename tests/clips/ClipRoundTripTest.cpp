// Clips written from known frames and read back by other programs: the frame count, size and
// rate the file claims, and each decoded frame against the frame it came from.
#include "ClipDecoding.h"
#include "ScratchFolder.h"
#include "TestFrames.h"

#include "clips/ClipWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

using clips::ClipFrame;
using clips::ClipProgress;
using clips::ClipWriter;

namespace {

struct RoundTrip {
    const char* name;
    const char* file;
    int width;
    int height;
    int fps;
    ClipFrame::Layout layout;
    int extraStride;
    int videoWidth; // odd MP4 sizes are padded to even ones
    int videoHeight;
};

// The codecs' tolerance at the default quality: the mean absolute difference per channel
// between a decoded frame and its source stays below this (0..255 scale). Measured on these
// frames, at most: WebP at quality 75 1.4 (320 × 480) and 2.5 (161 × 99), H.264 at CRF 23 1.4
// and 1.9. A neighbouring frame differs by more than 8, a swapped channel or a flipped
// picture by far more.
constexpr double kTolerance = 4.0;
constexpr int kFrames = 12;

const RoundTrip kRoundTrips[] = {
    {"WebpRgb", "clip.webp", 320, 480, 30, ClipFrame::Layout::Rgb, 0, 320, 480},
    {"Mp4Rgb", "clip.mp4", 320, 480, 30, ClipFrame::Layout::Rgb, 0, 320, 480},
    {"WebpOddRgbaWithPaddedRows", "odd.WEBP", 161, 99, 25, ClipFrame::Layout::Rgba, 12, 161, 99},
    {"Mp4OddRgbaWithPaddedRows", "odd.mp4", 161, 99, 25, ClipFrame::Layout::Rgba, 12, 162, 100},
};

void PrintTo(const RoundTrip& c, std::ostream* os) {
    *os << c.name;
}

class ClipRoundTripTest : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(ClipRoundTripTest, DecodesToItsFramesAtItsSizeAndRate) {
    const RoundTrip& c = GetParam();
    const std::filesystem::path folder = makeScratchFolder(c.name);
    const std::string path = folder / c.file;
    std::vector<TestFrame> frames;
    for (int i = 0; i < kFrames; ++i)
        frames.push_back(makeTestFrame(i, c.width, c.height, c.layout, c.extraStride));

    std::vector<ClipProgress> progress;
    clips::ClipOptions options;
    options.progress = [&](const ClipProgress& p) { progress.push_back(p); };
    std::string error;
    std::unique_ptr<ClipWriter> writer =
        ClipWriter::open(path, c.width, c.height, c.fps, error, options);
    ASSERT_NE(writer, nullptr) << error;
    EXPECT_EQ(writer->videoWidth(), c.videoWidth);
    EXPECT_EQ(writer->videoHeight(), c.videoHeight);
    for (const TestFrame& frame : frames) {
        ASSERT_TRUE(writer->addFrame(frame.view, error)) << error;
        EXPECT_FALSE(std::filesystem::exists(path)) << "the clip appeared before finish()";
    }
    ASSERT_TRUE(writer->finish(error)) << error;

    // The clip alone: no temporary file beside it.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{c.file});

    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front().framesAdded, 1);
    EXPECT_FALSE(progress.front().finishing);
    EXPECT_EQ(progress.back().framesAdded, kFrames);
    EXPECT_EQ(progress.back().framesEncoded, kFrames);
    EXPECT_TRUE(progress.back().finishing);

    const bool mp4 = writer->format() == clips::ClipFormat::Mp4;
    const DecodedClip clip = mp4 ? decodeMp4(path, folder) : decodeWebp(path);
    ASSERT_EQ(clip.problem, "");
    EXPECT_EQ(clip.width, c.videoWidth);
    EXPECT_EQ(clip.height, c.videoHeight);
    EXPECT_EQ(clip.frames, kFrames);
    ASSERT_EQ(clip.pictures.size(), std::size_t{kFrames});
    if (mp4) {
        EXPECT_EQ(clip.frameRate, std::to_string(c.fps) + "/1");
        EXPECT_EQ(clip.stream.at("codec_name"), "h264");
        EXPECT_EQ(clip.stream.at("pix_fmt"), "yuv420p");
        EXPECT_EQ(clip.stream.at("color_space"), "smpte170m");
        EXPECT_EQ(clip.stream.at("color_range"), "tv");
        // faststart: the index before the frames, so that a browser starts playing at once.
        const std::vector<std::string> boxes = topLevelBoxes(path);
        const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
        ASSERT_NE(moov, boxes.end());
        EXPECT_NE(std::find(moov, boxes.end(), "mdat"), boxes.end());
    } else {
        // Whole milliseconds: each frame 1000/fps rounded either way, in total the clip's
        // length rounded.
        ASSERT_EQ(clip.frameMs.size(), std::size_t{kFrames});
        int total = 0;
        for (int ms : clip.frameMs) {
            EXPECT_GE(ms, 1000 / c.fps);
            EXPECT_LE(ms, (1000 + c.fps - 1) / c.fps);
            total += ms;
        }
        EXPECT_EQ(total, (kFrames * 1000 + c.fps / 2) / c.fps);
    }

    for (int i = 0; i < kFrames; ++i) {
        const double own = meanAbsoluteDifference(
            clip.pictures[i], expectedRgb(frames[i], c.videoWidth, c.videoHeight));
        EXPECT_LT(own, kTolerance) << "frame " << i;
        // The padding of odd sizes repeats the edge rather than adding a dark border.
        EXPECT_LT(meanAbsoluteDifference(clip.pictures[i],
                                         expectedRgb(frames[i], c.videoWidth, c.videoHeight),
                                         c.videoWidth, c.videoHeight),
                  kTolerance)
            << "the edge of frame " << i;
        // In order: each decoded frame is nearest to its own source.
        for (int other : {i - 1, i + 1}) {
            if (other < 0 || other >= kFrames) continue;
            EXPECT_LT(
                own, meanAbsoluteDifference(
                         clip.pictures[i], expectedRgb(frames[other], c.videoWidth, c.videoHeight)))
                << "frame " << i << " looks like frame " << other;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, ClipRoundTripTest, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
