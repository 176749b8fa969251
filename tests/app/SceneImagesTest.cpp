// The scene view's image loading and what the frames then show, on Mesa, headless.
#include "SceneFixture.h"

#include "platform/CoreSurface.h"

#include <cstring>

namespace {

using scene::SceneTest;

// One whole image of 49152 bytes; every length in the cases below is measured against it, so
// kImage - 1 is the shortest file that still fails and kImage the shortest that is accepted.
constexpr size_t kImage = TestGLView::kImageBytes;
// A negative length means the file is not written at all, which keeps it apart from a length of 0,
// an empty file.
constexpr long kMissing = -1;

// Each message opens with a newline and has none at its end, so the views' version line follows it
// on the same line.
const std::string kCannotOpen = "\nCouldn't open /tmp/kelvra";
const std::string kShortRead = "\nFile /tmp/kelvra.bmp doesn't look like a bmp data";

struct ImageCase {
    const char* name;
    long skyLength; // kMissing: no file
    long stoneLength;
    std::string message; // what the scene prints before the views' own lines; "" for none
};

// Adds the case to SceneTest's fixture, so each case starts with no image files and no water
// surface.
class SceneImages : public SceneTest, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(SceneImages, PrintsItsMessageOnceAndCreatesTheSurfaceOnlyFromTwoWholeImages) {
    const ImageCase& c = GetParam();
    if (c.skyLength != kMissing) scene::writeImage("sky.raw", size_t(c.skyLength), 7);
    // Sky and stone use different seeds and steps, so a swapped or mixed-up buffer shows up in the
    // byte comparisons below.
    if (c.stoneLength != kMissing) scene::writeImage("stone3.raw", size_t(c.stoneLength), 100, 3);

    std::string printed;
    TestGLView* view = makeView(&printed);

    EXPECT_EQ(view->mWidth, 128);
    EXPECT_EQ(view->mHeight, 128);
    // The scene's message comes first, without a newline of its own; the views' version
    // line follows it.
    EXPECT_EQ(printed.substr(0, c.message.size()), c.message) << printed;
    // find() returns 0 only when the message opens the output, and npos proves the other message
    // appears nowhere in it.
    EXPECT_EQ(printed.find("\nCouldn't"), c.message == kCannotOpen ? 0 : std::string::npos);
    EXPECT_EQ(printed.find("\nFile"), c.message == kShortRead ? 0 : std::string::npos);
    EXPECT_NE(printed.find("GL version "), std::string::npos) << "the views were not set up";

    const bool accepted = c.message.empty();
    EXPECT_EQ(gFlotte != nullptr, accepted);
    // When a file cannot be opened, neither image buffer is allocated; after a short read the
    // buffers exist, as the test on a short sky shows.
    if (c.message == kCannotOpen) {
        EXPECT_EQ(view->mbmpImage, nullptr);
        EXPECT_EQ(view->mbmpImage2, nullptr);
    }
    if (accepted) {
        // Only the first 49152 bytes of a longer file are used.
        EXPECT_EQ(std::memcmp(view->mbmpImage, scene::imageBytes(kImage, 7).data(), kImage), 0);
        EXPECT_EQ(std::memcmp(view->mbmpImage2, scene::imageBytes(kImage, 100, 3).data(), kImage),
                  0);
    }
}

// The case's name becomes the test's suffix, for example
// Files/SceneImages.PrintsItsMessageOnceAndCreatesTheSurfaceOnlyFromTwoWholeImages/SkyEmpty.
INSTANTIATE_TEST_SUITE_P(
    Files, SceneImages,
    ::testing::Values(ImageCase{"BothMissing", kMissing, kMissing, kCannotOpen},
                      ImageCase{"SkyMissing", kMissing, kImage, kCannotOpen},
                      ImageCase{"StoneMissing", kImage, kMissing, kCannotOpen},
                      ImageCase{"SkyEmpty", 0, kImage, kShortRead},
                      ImageCase{"SkyOneByteShort", kImage - 1, kImage, kShortRead},
                      ImageCase{"StoneOneByteShort", kImage, kImage - 1, kShortRead},
                      ImageCase{"Exact", kImage, kImage, ""},
                      ImageCase{"Longer", kImage + 1, 3 * kImage, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneTest, AShortSkyFileLeavesTheStoneFileUnread) {
    scene::writeImage("sky.raw", kImage - 1, 7);
    // With a step of 0, (i * 0 + 0xA5) mod 256 gives 0xA5 for every i, so any byte read from this
    // file would be recognisable.
    scene::writeImage("stone3.raw", kImage, 0xA5, 0); // every byte 0xA5
    TestGLView* view = makeView(nullptr);
    ASSERT_NE(view->mbmpImage2, nullptr);
    const std::vector<uint8_t> stone = scene::imageBytes(kImage, 0xA5, 0);
    // The buffer is allocated but does not hold the stone file's bytes, so loading stopped at the
    // short sky before the stone was read.
    EXPECT_NE(std::memcmp(view->mbmpImage2, stone.data(), kImage), 0);
}

TEST_F(SceneTest, ASecondViewReusesTheWaterSurface) {
    scene::writeImage("sky.raw", kImage, 7);
    scene::writeImage("stone3.raw", kImage, 100, 3);
    makeView();
    dmFlotte* first = gFlotte;
    ASSERT_NE(first, nullptr);
    // The value marks this instance; if the second view made a new surface, the phase would read
    // 0.
    first->wavePhase = 42; // a new surface would start at 0
    makeView();
    EXPECT_EQ(gFlotte, first);
    EXPECT_EQ(gFlotte->wavePhase, 42);
}

TEST_F(SceneTest, WithoutImagesEveryFrameShowsOnlyTheClearColour) {
    std::string printed;
    TestGLView* view = makeView(&printed);
    ASSERT_EQ(gFlotte, nullptr);
    auto* pixels = static_cast<CoreSurfaceBufferRef>(view->mScreenSurface);
    ASSERT_NE(pixels, nullptr);
    const uint16_t clear = scene::rgb565(0.3f, 0.3f, 0.4f);
    for (int frame = 0; frame < 3; ++frame) {
        testing::internal::CaptureStdout();
        view->drawRect(view->frame());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "frames print nothing";
        // Mismatches are counted rather than asserted pixel by pixel, so a failure reports one
        // number per frame.
        long other = 0;
        for (int y = 0; y < pixels->height(); ++y)
            for (int x = 0; x < pixels->width(); ++x)
                other += pixels->pixel(x, y) != clear;
        EXPECT_EQ(other, 0) << "frame " << frame;
    }
}

TEST_F(SceneTest, WithImagesTheFrameShowsTheWaterOverTheClearColour) {
    scene::writeImage("sky.raw", kImage, 7);
    scene::writeImage("stone3.raw", kImage, 100, 3);
    TestGLView* view = makeView();
    ASSERT_NE(gFlotte, nullptr);
    auto* pixels = static_cast<CoreSurfaceBufferRef>(view->mScreenSurface);
    view->drawRect(view->frame());
    const uint16_t clear = scene::rgb565(0.3f, 0.3f, 0.4f);
    // The camera looks straight down on the surface from 7 units: it covers the middle.
    EXPECT_NE(pixels->pixel(160, 240), clear);
    EXPECT_EQ(gFlotte->wavePhase, 2) << "one simulation step per frame";
}

} // namespace
