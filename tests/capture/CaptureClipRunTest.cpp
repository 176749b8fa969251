// water-capture writing a replay as a clip: the WebP and the MP4 decode, with other tools than
// the ones that wrote them, to the kept frames at the run's size, and a decoded frame is the
// picture of that frame within the codec's loss.
#include "PngReader.h"
#include "Subprocess.h"

#include "ScratchFolder.h"

// The clip decoder's picture is plain RGB rows; the PNG reader's has a name of the same kind.
#define RgbPicture DecodedPicture
#include "../clips/ClipDecoding.h"
#include "../clips/TestFrames.h"
#undef RgbPicture

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Mean difference per channel that both codecs stay within on the water at their settings.
constexpr double kTolerance = 4.0;

TEST(CaptureClipRun, AReplayBecomesAWebpAndAnMp4OfTheKeptFrames) {
    const fs::path out = makeScratchFolder("capture-clip");
    subprocess::Options options;
    options.workingDirectory = WATER_DATA_DIR;
    const auto capture = [&](std::vector<std::string> args) {
        args.insert(args.begin(), WATER_CAPTURE);
        std::string printed;
        EXPECT_EQ(subprocess::run(args, options, 240, &printed), 0) << printed;
    };
    const std::string script = (out / "s.rec").string();
    capture({"-n", "40", "--rain", "--drop", "100,200@5", "--keep", "20", "-o",
             (out / "f-%d.png").string(), "--record", script});
    const RgbPicture png = readRgbPng((out / "f-20.png").string());
    ASSERT_EQ(png.width, 320);

    for (const char* name : {"clip.webp", "clip.mp4"}) {
        const std::string clip = (out / name).string();
        capture({"--replay", script, "--keep", "10-39", "--fps", "25", "-o", clip});
        const DecodedClip decoded =
            std::string(name).ends_with(".mp4") ? decodeMp4(clip, out.string()) : decodeWebp(clip);
        ASSERT_TRUE(decoded.problem.empty()) << name << ": " << decoded.problem;
        EXPECT_EQ(decoded.width, 320) << name;
        EXPECT_EQ(decoded.height, 480) << name;
        EXPECT_EQ(decoded.frames, 30) << name;
        ASSERT_EQ(decoded.pictures.size(), 30u) << name;
        // Frame 20 of the run is the clip's eleventh; its neighbours are further from it.
        EXPECT_LT(meanAbsoluteDifference(decoded.pictures[10], png.rgb), kTolerance) << name;
        EXPECT_GT(meanAbsoluteDifference(decoded.pictures[0], png.rgb),
                  meanAbsoluteDifference(decoded.pictures[10], png.rgb))
            << name;
    }
    fs::remove_all(out);
}

} // namespace
