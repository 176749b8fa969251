// Every way a clip can fail to be written ends the same: one line naming the file and the
// reason, and no file left behind (an earlier file of that name stays as it was).
#include "ScratchFolder.h"
#include "TestFrames.h"

#include "clips/ClipWriter.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>

using clips::ClipFrame;
using clips::ClipWriter;

namespace {

// The frame size for every writer opened here, except for the quality test's 8 x 8.
constexpr int kWidth = 320;
constexpr int kHeight = 480;

// The names are sorted so that expected listings compare whatever the directory order; a folder
// that does not exist makes directory_iterator throw.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

void expectOneLineFor(const std::string& error, const std::string& path,
                      const std::string& reason) {
    // rfind from position 0 is a prefix test: the message must start with 'cannot write', the full
    // path and a colon.
    EXPECT_EQ(error.rfind("cannot write " + path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(reason), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// A small tmpfs of the test's own (root only), unmounted when the test ends.
class SmallDisk {
  public:
    // Creates the mount point and mounts a 64 KiB tmpfs with the given flags; a failure is kept in
    // problem_ for the test to skip on, not thrown.
    SmallDisk(const std::filesystem::path& where, unsigned long flags) : where_(where) {
        std::filesystem::create_directory(where_);
        if (::mount("tmpfs", where_.c_str(), "tmpfs", flags, "size=64k") != 0)
            problem_ = std::string("cannot mount a 64 KiB tmpfs on ") + where_.string() + " (" +
                       std::strerror(errno) + "): this needs root with CAP_SYS_ADMIN";
    }
    ~SmallDisk() {
        // Unmounts only what was mounted; MNT_DETACH lets the unmount go ahead even while a file
        // on it is still open.
        if (problem_.empty()) ::umount2(where_.c_str(), MNT_DETACH);
    }
    const std::string& problem() const { return problem_; }

  private:
    std::filesystem::path where_;
    std::string problem_;
};

// The file-size limit, with SIGXFSZ ignored so that a write past it fails with EFBIG (as the
// capture program arranges) instead of killing the test; both restored afterwards.
class FileSizeLimit {
  public:
    // Only the soft limit changes, so saved_ can later put it back.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

  private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

TEST(ClipOpen, RefusesWhatCannotBecomeAClip) {
    struct Case {
        const char* file;
        int width, height, fps;
        const char* reason;
    };
    // Each case breaks one thing: a folder that does not exist, a name without the .webp or .mp4
    // ending (a trailing slash counts), a zero or too large size, or a rate of 0 or 1001; the
    // message must quote the bad value.
    const Case cases[] = {
        {"missing/clip.webp", kWidth, kHeight, 30, "No such file or directory"},
        {"missing/clip.mp4", kWidth, kHeight, 30, "No such file or directory"},
        {"clip.gif", kWidth, kHeight, 30, "must end in .webp or .mp4"},
        {"clip", kWidth, kHeight, 30, "must end in .webp or .mp4"},
        {"clip.webp/", kWidth, kHeight, 30, "must end in .webp or .mp4"},
        {"clip.mp4", 0, kHeight, 30, "the frame size 0 x 480"},
        {"clip.webp", kWidth, 16384, 30, "the frame size 320 x 16384"},
        {"clip.webp", kWidth, kHeight, 0, "the frame rate 0"},
        {"clip.mp4", kWidth, kHeight, 1001, "the frame rate 1001"},
    };
    const std::filesystem::path folder = makeScratchFolder("ClipOpen");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = folder / c.file;
        std::string error;
        EXPECT_EQ(ClipWriter::open(path, c.width, c.height, c.fps, error), nullptr);
        expectOneLineFor(error, path, c.reason);
        // Checked after every case: a refused open leaves nothing behind, not even the missing
        // folder or a partial file.
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{});
    }
}

// Both opens share one error string, so each check sits straight after its own open.
TEST(ClipOpen, RefusesQualitiesOutsideTheirScale) {
    const std::filesystem::path folder = makeScratchFolder("ClipQuality");
    clips::ClipOptions webp;
    webp.webpQuality = 101;
    clips::ClipOptions mp4;
    mp4.h264Crf = -1;
    std::string error;
    EXPECT_EQ(ClipWriter::open(folder / "a.webp", 8, 8, 30, error, webp), nullptr);
    EXPECT_NE(error.find("WebP quality"), std::string::npos) << error;
    EXPECT_EQ(ClipWriter::open(folder / "a.mp4", 8, 8, 30, error, mp4), nullptr);
    EXPECT_NE(error.find("H.264 rate factor"), std::string::npos) << error;
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{});
}

// Runs once per file name, so every failure is checked for both WebP and MP4.
class ClipFailure : public ::testing::TestWithParam<const char*> {};

TEST_P(ClipFailure, AReadOnlyFolderIsRefusedAtOpen) {
    const std::filesystem::path folder = makeScratchFolder("ReadOnly");
    const std::filesystem::path inside = folder / "ro";
    std::string reason;
    std::unique_ptr<SmallDisk> disk;
    // The effective user picks the mechanism, and the expected error text follows from that
    // choice.
    if (::geteuid() == 0) {
        // Root writes through permission bits; a read-only mount binds everyone.
        disk = std::make_unique<SmallDisk>(inside, MS_RDONLY);
        if (!disk->problem().empty()) GTEST_SKIP() << disk->problem();
        reason = "Read-only file system";
    } else {
        std::filesystem::create_directory(inside);
        // Read and search only: namesIn can still list the folder, but no file can be created in
        // it.
        std::filesystem::permissions(inside, std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
        reason = "Permission denied";
    }
    const std::string path = inside / GetParam();
    std::string error;
    EXPECT_EQ(ClipWriter::open(path, kWidth, kHeight, 30, error), nullptr);
    expectOneLineFor(error, path, reason);
    EXPECT_EQ(namesIn(inside), std::vector<std::string>{});
}

// Adds noise frames, which no encoder can shrink, until the writer fails, then finishes: the
// failure must come, name the file and the reason, and leave the folder empty.
void writeUntilItFails(const std::filesystem::path& folder, const char* file,
                       const std::string& reason) {
    const std::string path = folder / file;
    std::string error;
    std::unique_ptr<ClipWriter> writer = ClipWriter::open(path, kWidth, kHeight, 30, error);
    // An ASSERT here returns only from this helper; the calling tests have nothing after the call.
    ASSERT_NE(writer, nullptr) << error;
    bool failed = false;
    // Each noise frame is 320 * 480 * 3 = 460800 raw bytes, far beyond the 64 KiB limits below.
    for (int i = 0; i < 40 && !failed; ++i)
        failed = !writer->addFrame(makeNoiseFrame(i, kWidth, kHeight).view, error);
    // An encoder may hold frames back, so the failure can first show at finish().
    if (!failed) failed = !writer->finish(error);
    ASSERT_TRUE(failed) << "40 frames of noise fitted";
    expectOneLineFor(error, path, reason);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{});
    // Dead from then on, with the same error.
    std::string again;
    // A fresh string shows that the message is kept by the writer and not left over from the
    // earlier call.
    EXPECT_FALSE(writer->finish(again));
    EXPECT_EQ(again, error);
}

TEST_P(ClipFailure, AFullDiskLeavesNothing) {
    const std::filesystem::path folder = makeScratchFolder("FullDisk");
    // Flags 0 leave the tmpfs writable, so writes fail only once its 64 KiB are full.
    SmallDisk disk(folder / "disk", 0);
    if (!disk.problem().empty()) GTEST_SKIP() << disk.problem();
    writeUntilItFails(folder / "disk", GetParam(), "No space left on device");
}

TEST_P(ClipFailure, TheFileSizeLimitLeavesNothing) {
    const std::filesystem::path folder = makeScratchFolder("FileSizeLimit");
    // 64 * 1024 = 65536 bytes per file for this process until the guard goes out of scope.
    FileSizeLimit limit(64 * 1024);
    writeUntilItFails(folder, GetParam(), "File too large");
}

// Abandoning in every way keeps an earlier clip of the name as it was and leaves nothing else.
TEST_P(ClipFailure, AnAbandonedClipLeavesTheEarlierFileAlone) {
    const std::filesystem::path folder = makeScratchFolder("Abandon");
    const std::string path = folder / GetParam();
    const std::string earlier = "an earlier clip";
    // The earlier file holds known text, so any replacement or truncation shows in the final
    // comparison.
    std::ofstream(path) << earlier;
    const TestFrame frame = makeTestFrame(0, kWidth, kHeight, ClipFrame::Layout::Rgb);
    // Two pixels narrower, 318 x 480, to trip the size check.
    const TestFrame small = makeTestFrame(0, kWidth - 2, kHeight, ClipFrame::Layout::Rgb);
    TestFrame noPixels = makeTestFrame(0, kWidth, kHeight, ClipFrame::Layout::Rgb);
    noPixels.view.pixels = nullptr;
    TestFrame shortRows = makeTestFrame(0, kWidth, kHeight, ClipFrame::Layout::Rgb);
    // 959 bytes per row, where the width needs 320 * 3 = 960.
    shortRows.view.stride = kWidth * 3 - 1;

    struct Way {
        const char* name;
        std::function<void(ClipWriter&)> end;
        const char* reason; // of finish() afterwards
    };
    // A null reason means finish() is never called, so only the destructor ends that writer.
    const Way ways[] = {
        {"abandon()", [](ClipWriter& w) { w.abandon(); }, "abandoned"},
        {"destroyed unfinished", [](ClipWriter&) {}, nullptr},
        {"no frames", [](ClipWriter&) {}, "the clip has no frames"},
        {"a frame of another size",
         [&](ClipWriter& w) {
             std::string error;
             EXPECT_FALSE(w.addFrame(small.view, error));
             EXPECT_NE(error.find("a frame of 318 x 480 in a clip of 320 x 480"), std::string::npos)
                 << error;
         },
         "a frame of 318 x 480"},
        {"a frame without pixels",
         [&](ClipWriter& w) {
             std::string error;
             EXPECT_FALSE(w.addFrame(noPixels.view, error));
         },
         "without pixels"},
        {"rows shorter than the width",
         [&](ClipWriter& w) {
             std::string error;
             EXPECT_FALSE(w.addFrame(shortRows.view, error));
         },
         "stride shorter than its width"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        std::string error;
        std::unique_ptr<ClipWriter> writer = ClipWriter::open(path, kWidth, kHeight, 30, error);
        ASSERT_NE(writer, nullptr) << error;
        // Every way but 'no frames' first adds one good frame, so the clip is abandoned with data
        // already written.
        if (std::strcmp(way.name, "no frames") != 0) {
            ASSERT_TRUE(writer->addFrame(frame.view, error)) << error;
        }
        way.end(*writer);
        if (way.reason != nullptr) {
            EXPECT_FALSE(writer->finish(error));
            expectOneLineFor(error, path, way.reason);
        }
        // The writer is destroyed before the folder is checked, so the destructor's cleanup is
        // part of what is tested.
        writer.reset();
        // Only the earlier file remains, and its contents are unchanged.
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{GetParam()});
        std::ifstream in(path);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), earlier);
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, ClipFailure, ::testing::Values("clip.webp", "clip.mp4"),
                         [](const auto& info) {
                             // Drops the five characters of 'clip.', so the instances are named
                             // webp and mp4.
                             return std::string(info.param).substr(5); // webp, mp4
                         });

} // namespace
