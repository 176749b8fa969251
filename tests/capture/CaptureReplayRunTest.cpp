// water-capture recording and replaying: a replay draws the same frames and ends on the same
// digest, a replay's own recording is the same file, a drifted replay says where, and a bad
// recording is one line naming the file, the line and the fault, with nothing rendered.
#include "PngReader.h"
#include "Subprocess.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Reads byte for byte, so recordings and PNG pictures compare exactly.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test gets its own scratch folder, named after the test and removed afterwards.
class CaptureReplayRun : public ::testing::Test {
  protected:
    void SetUp() override {
        out_ = makeScratchFolder(
            "capture-replay-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override { fs::remove_all(out_); }

    // Runs water-capture from the data folder and returns its exit status. The printed text is
    // copied out only when output is given.
    int capture(const std::vector<std::string>& args, std::string* output = nullptr) {
        std::vector<std::string> argv{WATER_CAPTURE};
        argv.insert(argv.end(), args.begin(), args.end());
        subprocess::Options options;
        options.workingDirectory = WATER_DATA_DIR;
        std::string printed;
        const int status = subprocess::run(argv, options, 240, &printed);
        if (output != nullptr) *output = printed;
        return status;
    }
    // A file name inside this test's folder.
    std::string path(const std::string& name) const { return (out_ / name).string(); }

    fs::path out_;
};

// The first run scripts rain, clear water and two drops, keeps frames 50 and 94, and records. Two
// replays, b and c, each record again so they can be compared with a.rec.
TEST_F(CaptureReplayRun, AReplayDrawsTheSameFramesAndWritesTheSameRecording) {
    std::string printed;
    ASSERT_EQ(
        capture({"-n", "95", "--rain", "--clear-water", "--drop", "160,240@10", "--drop",
                 "60,60@40", "--keep", "50,94", "-o", path("a-%d.png"), "--record", path("a.rec")},
                &printed),
        0)
        << printed;
    for (const char* name : {"b", "c"}) {
        ASSERT_EQ(capture({"--replay", path("a.rec"), "--keep", "50,94", "-o",
                           path(std::string(name) + "-%d.png"), "--record",
                           path(std::string(name) + ".rec")},
                          &printed),
                  0)
            << printed;
        // A replay reports that its final digest matches the one in the recording.
        EXPECT_NE(printed.find("matches the recording's"), std::string::npos) << printed;
        // The command line's script and the replayed recording are the same input.
        EXPECT_EQ(contents(path(std::string(name) + ".rec")), contents(path("a.rec"))) << name;
        // The frames kept from a replay must be identical to the ones kept from the live run.
        for (const char* frame : {"-50.png", "-94.png"})
            EXPECT_EQ(contents(path(std::string(name) + frame)),
                      contents(path(std::string("a") + frame)))
                << name << frame;
    }
    // The recording starts with a size line. Each input follows as its frame and name: rain and
    // clear water at 0, each drop at its @ frame with x and y. There are checkpoints at frames 30
    // and 90, and an end line with the frame count 95 and a digest.
    const std::string text = contents(path("a.rec"));
    for (const char* line :
         {"size 320x480\n", "0 rain on\n", "0 clear-water on\n", "10 drop 160 240\n",
          "40 drop 60 60\n", "30 checkpoint ", "90 checkpoint ", "end 95 digest "})
        EXPECT_NE(text.find(line), std::string::npos) << line << " not in\n" << text;
}

TEST_F(CaptureReplayRun, AReplayThatDriftsFailsNamingTheCheckpointWhereItShows) {
    ASSERT_EQ(capture({"-n", "70", "--drop", "160,240@40", "-o", path("a-%d.png"), "--record",
                       path("a.rec")}),
              0);
    std::string text = contents(path("a.rec"));
    const std::size_t drop = text.find("40 drop 160 240");
    ASSERT_NE(drop, std::string::npos) << text;
    // Turning "40" into "50" moves the drop ten frames later. The replay still matches at the
    // checkpoint before frame 30 but diverges by the one before 60, so the run must exit with 1
    // and name both checkpoints.
    text.replace(drop, 2, "50"); // after the checkpoint at 30 and before the one at 60
    { std::ofstream(path("b.rec"), std::ios::binary) << text; }
    std::string printed;
    EXPECT_EQ(capture({"--replay", path("b.rec"), "-o", path("b-%d.png")}, &printed), 1);
    EXPECT_NE(printed.find(path("b.rec") + ": the replay differs from the recording"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("first seen at the checkpoint before frame 60 (it matched before "
                           "frame 30)"),
              std::string::npos)
        << printed;
}

// A bad recording exits with 1: it is unreadable, a folder, not a recording, a newer format, cut
// off mid-line, holds an unknown input or has no frames. A conflicting or malformed command line
// exits with 2.
TEST_F(CaptureReplayRun, ABadRecordingOrCommandLineIsOneLineAndNothingIsRendered) {
    fs::create_directory(out_ / "folder");
    const struct {
        const char* name;
        const char* content; // null: no file is written
        std::vector<std::string> args;
        int status;
        // The text the output must begin with after "water-capture: ".
        std::string says;
    } cases[] = {
        {"missing",
         nullptr,
         {"--replay", path("missing.rec")},
         1,
         path("missing.rec") + ": cannot read: No such file or directory"},
        {"folder",
         nullptr,
         {"--replay", path("folder")},
         1,
         path("folder") + ": cannot read: it is a folder"},
        {"picture",
         "\x89PNG\r\n\x1a\n",
         {"--replay", path("picture.rec")},
         1,
         path("picture.rec") + ": line 1: not a water-demo recording"},
        {"future",
         "water-recording 7 water-demo 9.0\n",
         {"--replay", path("future.rec")},
         1,
         path("future.rec") + ": line 1: format version 7 is newer"},
        {"truncated",
         "water-recording 1 water-demo 1.0\nsize 320x480\n4 pa",
         {"--replay", path("truncated.rec")},
         1,
         path("truncated.rec") + ": line 3: truncated"},
        {"nonsense",
         "water-recording 1 water-demo 1.0\nsize 320x480\n4 splash 1 2\n",
         {"--replay", path("nonsense.rec")},
         1,
         path("nonsense.rec") + ": line 3: unknown input 'splash'"},
        {"no frames",
         "water-recording 1\nsize 320x480\nend 0 digest 0000000000000000\n",
         {"--replay", path("no frames.rec")},
         1,
         path("no frames.rec") + ": the recording has no frames to replay"},
        {"with a size",
         "",
         {"--replay", path("x.rec"), "--size", "64x64"},
         2,
         "--size cannot be combined with --replay"},
        {"with a drop",
         "",
         {"--drop", "1,1@0", "--replay", path("x.rec")},
         2,
         "--drop cannot be combined with --replay"},
        {"no name", "", {"--replay", ""}, 2, "--replay needs a file name"},
        {"bad fps", "", {"--fps", "0", "-o", path("x.mp4")}, 2, "--fps takes a whole number"},
    };
    for (const auto& c : cases) {
        // The command-line cases write an empty "<name>.rec", yet their arguments name x.rec,
        // which is never created. Still getting 2 and not "cannot read" shows that option
        // conflicts are reported before any file is opened.
        if (c.content != nullptr)
            std::ofstream(path(std::string(c.name) + ".rec"), std::ios::binary) << c.content;
        std::vector<std::string> args = c.args;
        // Every case asks for PNG frames, so any rendering would leave a .png file for the scan
        // below to find.
        args.insert(args.end(), {"-o", path("frame-%d.png")});
        std::string printed;
        EXPECT_EQ(capture(args, &printed), c.status) << c.name << ": " << printed;
        // rfind with position 0 checks only whether the output starts with the expected text.
        EXPECT_EQ(printed.rfind("water-capture: " + c.says, 0), 0u) << c.name << ": " << printed;
        if (c.status == 1) {
            // A status-1 failure prints exactly one line: its only newline is the last character.
            EXPECT_EQ(printed.find('\n'), printed.size() - 1) << c.name << printed;
        }
        // The folder is shared by all cases, so this scan also catches pictures left by any
        // earlier case.
        for (const auto& entry : fs::directory_iterator(out_))
            EXPECT_NE(entry.path().extension(), ".png") << c.name << " rendered " << entry.path();
    }
}

} // namespace
