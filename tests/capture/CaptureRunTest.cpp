// water-capture end to end: the whole demo headless, pictures on disk.
#include "PngReader.h"
#include "Subprocess.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <thread>

namespace {

namespace fs = std::filesystem;

class CaptureRun : public ::testing::Test {
  protected:
    void SetUp() override {
        out_ = makeScratchFolder(
            "capture-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override {
        // A case may have taken the write permission away; removing needs it back.
        for (const auto& entry : fs::recursive_directory_iterator(out_))
            if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all);
        fs::remove_all(out_);
    }

    static std::vector<std::string> argv(const std::vector<std::string>& args) {
        std::vector<std::string> all{WATER_CAPTURE};
        all.insert(all.end(), args.begin(), args.end());
        return all;
    }
    static subprocess::Options inDataFolder() {
        subprocess::Options options;
        options.workingDirectory = WATER_DATA_DIR;
        return options;
    }
    int capture(const std::vector<std::string>& args, std::string* output,
                subprocess::Options options = inDataFolder()) {
        return subprocess::run(argv(args), options, 120, output);
    }

    fs::path out_;
};

// How many different colours a picture holds.
size_t colours(const RgbPicture& p) {
    std::set<uint32_t> seen;
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3)
        seen.insert(uint32_t(p.rgb[i]) << 16 | uint32_t(p.rgb[i + 1]) << 8 | p.rgb[i + 2]);
    return seen.size();
}

// Pixels that are not the clear colour (0.3, 0.3, 0.4) as a 5-6-5 frame shows it.
size_t notClearColour(const RgbPicture& p) {
    size_t n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* c = p.at(x, y);
            n += !(c[0] == 74 && c[1] == 77 && c[2] == 99);
        }
    return n;
}

TEST_F(CaptureRun, WritesTheChosenFramesAsPicturesThatShowMovingWater) {
    std::string output;
    ASSERT_EQ(
        capture({"--frames", "60", "--keep", "30,59", "--output", (out_ / "f-%02d.png").string()},
                &output),
        0)
        << output;
    EXPECT_NE(output.find("60 frames"), std::string::npos) << output;
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(out_))
        written.push_back(entry.path().filename());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"f-30.png", "f-59.png"}));

    const RgbPicture a = readRgbPng((out_ / "f-30.png").string());
    const RgbPicture b = readRgbPng((out_ / "f-59.png").string());
    ASSERT_EQ(a.width, 320);
    ASSERT_EQ(a.height, 480);
    ASSERT_EQ(b.width, 320);
    // The water covers most of the view, and its ripples reflect the sky in many shades.
    for (const RgbPicture* p : {&a, &b}) {
        EXPECT_GT(colours(*p), 8u);
        EXPECT_GT(notClearColour(*p), size_t(p->width * p->height / 2));
    }
    size_t changed = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        changed += a.rgb[i] != b.rgb[i];
    EXPECT_GT(changed, a.rgb.size() / 100) << "the water does not move between the frames";
}

TEST_F(CaptureRun, SizeOptionSetsThePictureSize) {
    std::string output;
    ASSERT_EQ(capture({"-n", "3", "-s", "200x150", "-o", (out_ / "s%d.png").string()}, &output), 0)
        << output;
    const RgbPicture p = readRgbPng((out_ / "s2.png").string());
    EXPECT_EQ(p.width, 200);
    EXPECT_EQ(p.height, 150);
}

TEST_F(CaptureRun, ReportsWhatItCannotDo) {
    std::string output;
    EXPECT_EQ(capture({"--frames", "none"}, &output), 2);
    EXPECT_NE(output.find("--frames"), std::string::npos) << output;
    EXPECT_NE(output.find("Usage:"), std::string::npos) << output;

    EXPECT_EQ(capture({"-n", "2", "-o", (out_ / "missing-folder" / "f%d.png").string()}, &output),
              1);
    EXPECT_NE(output.find("cannot write"), std::string::npos) << output;

    EXPECT_EQ(capture({"--help"}, &output), 0);
    EXPECT_EQ(output.rfind("Usage: water-capture", 0), 0u) << output;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename());
    return names;
}

// The lines the program itself printed (the scene's diagnostic lines left out).
std::vector<std::string> ownLines(const std::string& output) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
        if (output.compare(start, 15, "water-capture: ") == 0)
            lines.push_back(output.substr(start, end - start));
    return lines;
}

// The line an interrupted run ends with, read back; `ok` when it has exactly that form.
struct Interrupted {
    bool ok = false;
    std::string signal;
    long rendered = -1, asked = -1, written = -1;
    double seconds = 0, rate = 0;
};

Interrupted readInterrupted(const std::string& line) {
    Interrupted r;
    char signal[8] = {};
    int end = 0;
    r.ok = std::sscanf(line.c_str(),
                       "water-capture: interrupted by %7s after %ld of %ld frames in %lf s "
                       "(%lf frames/s), %ld written%n",
                       signal, &r.rendered, &r.asked, &r.seconds, &r.rate, &r.written, &end) == 6 &&
           size_t(end) == line.size();
    r.signal = signal;
    return r;
}

// The quit signals: each ends a run as Ctrl+C does, with 128 + its number.
struct QuitSignal {
    int number;
    const char* name;
};
const QuitSignal kQuitSignals[] = {{SIGINT, "SIGINT"},   {SIGTERM, "SIGTERM"},
                                   {SIGHUP, "SIGHUP"},   {SIGPIPE, "SIGPIPE"},
                                   {SIGXFSZ, "SIGXFSZ"}, {SIGXCPU, "SIGXCPU"}};

// A picture that cannot be written, and why. Every run keeps frame 30 and each one after it of
// a run far longer than the test waits: only a run that ends at the first failure passes.
struct WriteFailure {
    const char* what;
    const char* folder; // inside the test's folder; holds an earlier f-30.png unless missing
    bool missing;
    bool readOnly;
    long long fileSizeLimit;    // the first kept frame is several times larger
    bool fileSizeSignalIgnored; // as the program starts: `ulimit -f` leaves SIGXFSZ at default
    const char* reason;
};

void PrintTo(const WriteFailure& c, std::ostream* out) {
    *out << c.what;
}

class CaptureWriteFailure : public CaptureRun,
                            public ::testing::WithParamInterface<WriteFailure> {};

TEST_P(CaptureWriteFailure, EndsAtOnceWithOneLineAndLeavesNoPartialPicture) {
    const WriteFailure& c = GetParam();
    if (c.readOnly && !subprocess::canObeyPermissions())
        GTEST_SKIP() << "running as root without CAP_SETPCAP: permission bits cannot bind the "
                        "program";
    const fs::path folder = out_ / c.folder;
    const fs::path picture = folder / "f-30.png";
    const std::string earlier = "an earlier picture of this name";
    if (!c.missing) {
        fs::create_directories(folder);
        std::ofstream(picture, std::ios::binary) << earlier;
    }
    if (c.readOnly)
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec);
    subprocess::Options options = inDataFolder();
    options.fileSizeLimit = c.fileSizeLimit;
    if (c.fileSizeSignalIgnored) options.ignoredSignals = {SIGXFSZ};
    options.obeyPermissions = c.readOnly;

    std::string output;
    const int status =
        capture({"-n", "100000000", "-k", "30-99999999", "-o", (folder / "f-%02d.png").string()},
                &output, options);
    EXPECT_EQ(status, 1) << output;
    EXPECT_EQ(ownLines(output), std::vector<std::string>{"water-capture: cannot write " +
                                                         picture.string() + ": " + c.reason})
        << output;
    if (c.missing) {
        EXPECT_FALSE(fs::exists(folder));
    } else {
        EXPECT_EQ(filesIn(folder), std::set<std::string>{"f-30.png"});
        const std::string now = readFile(picture);
        EXPECT_TRUE(now == earlier) << "f-30.png changed: now " << now.size() << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CaptureWriteFailure,
                         ::testing::Values(WriteFailure{"FileSizeLimit", "", false, false, 4096,
                                                        false, "File too large"},
                                           WriteFailure{"FileSizeLimitItsSignalIgnored", "", false,
                                                        false, 4096, true, "File too large"},
                                           WriteFailure{"UnwritableFolder", "locked", false, true,
                                                        -1, false, "Permission denied"},
                                           WriteFailure{"MissingFolder", "missing", true, false, -1,
                                                        false, "No such file or directory"}),
                         [](const ::testing::TestParamInfo<WriteFailure>& info) {
                             return info.param.what;
                         });

TEST_F(CaptureRun, AnInterruptedRunSaysSoAndItsCountsMatchThePicturesOnDisk) {
    for (const QuitSignal& c : kQuitSignals) {
        SCOPED_TRACE(c.name);
        const fs::path folder = out_ / c.name;
        fs::create_directories(folder);
        // Every tenth frame of a run far longer than the test.
        subprocess::Process run(argv({"-n", "100000000", "-k", "0-99999999/10", "-s", "64x48", "-o",
                                      (folder / "f-%d.png").string()}),
                                inDataFolder());
        ASSERT_TRUE(run.started());
        // Long enough that the printed seconds, rounded to 0.01, give the rate closely.
        usleep(500000);
        for (int i = 0; i < 6000 && filesIn(folder).size() < 3 && run.running(); ++i)
            usleep(10000);
        run.signal(c.number);
        ASSERT_EQ(run.wait(60), 128 + c.number) << run.output();

        const std::vector<std::string> lines = ownLines(run.output());
        ASSERT_EQ(lines.size(), 1u) << run.output();
        const Interrupted summary = readInterrupted(lines[0]);
        ASSERT_TRUE(summary.ok) << lines[0];
        EXPECT_EQ(summary.signal, c.name);
        EXPECT_EQ(summary.asked, 100000000);
        const long rendered = summary.rendered, written = summary.written;
        const double seconds = summary.seconds, rate = summary.rate;

        // Frames 0, 10, 20 ... up to the last one rendered, each a whole picture.
        EXPECT_EQ(written, (rendered + 9) / 10);
        std::set<std::string> expected;
        for (long frame = 0; frame < rendered; frame += 10)
            expected.insert("f-" + std::to_string(frame) + ".png");
        EXPECT_EQ(filesIn(folder), expected);
        for (const std::string& name : expected)
            EXPECT_EQ(readRgbPng((folder / name).string()).width, 64) << name;
        // The rate is over the frames rendered; the seconds are printed rounded to 0.01.
        ASSERT_GT(seconds, 0.1);
        const double expectedRate = rendered / seconds;
        EXPECT_NEAR(rate, expectedRate, expectedRate * 0.006 / seconds + 1);
    }
}

// Each quit signal at a random moment of a run that writes every frame, several times: the
// first within 10 ms of the handlers being in place (the program has opened no file yet), the
// others anywhere in the first 0.4 s, mostly while a picture is being written. Every run ends
// with its summary and 128 + the signal, every picture it counts is on disk whole and nothing
// else is (no temporary file). The moments come from a seed the test prints; setting
// WATER_SIGNAL_SEED to it repeats them.
TEST_F(CaptureRun, EveryQuitSignalAtARandomMomentLeavesWholePicturesAndTheSummary) {
    unsigned seed = std::random_device{}();
    if (const char* fixed = std::getenv("WATER_SIGNAL_SEED")) seed = unsigned(std::atol(fixed));
    std::printf("WATER_SIGNAL_SEED=%u\n", seed);
    SCOPED_TRACE("WATER_SIGNAL_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    std::vector<int> all;
    for (const QuitSignal& q : kQuitSignals)
        all.push_back(q.number);
    for (const QuitSignal& c : kQuitSignals) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const double latest = attempt == 0 ? 0.010 : 0.400;
            const double delay = std::uniform_real_distribution<double>(0, latest)(random);
            SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(delay) + " s");
            const fs::path folder = out_ / (std::string(c.name) + "-" + std::to_string(attempt));
            fs::create_directories(folder);
            subprocess::Process run(argv({"-n", "100000000", "-k", "0-99999999", "-s", "64x48",
                                          "-o", (folder / "f-%d.png").string()}),
                                    inDataFolder());
            ASSERT_TRUE(run.started());
            // Before its handlers are in place the program is still being loaded: a signal then
            // ends it as it ends any program.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!run.catches(all) && run.running() &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            ASSERT_TRUE(run.catches(all)) << run.outputSoFar();
            std::this_thread::sleep_for(std::chrono::duration<double>(delay));
            run.signal(c.number);
            ASSERT_EQ(run.wait(60), 128 + c.number) << run.output();

            const std::vector<std::string> lines = ownLines(run.output());
            ASSERT_EQ(lines.size(), 1u) << run.output();
            const Interrupted summary = readInterrupted(lines[0]);
            ASSERT_TRUE(summary.ok) << lines[0];
            EXPECT_EQ(summary.signal, c.name);
            EXPECT_EQ(summary.written, summary.rendered);
            std::set<std::string> expected;
            for (long frame = 0; frame < summary.rendered; ++frame)
                expected.insert("f-" + std::to_string(frame) + ".png");
            EXPECT_EQ(filesIn(folder), expected);
            for (const std::string& name : expected)
                EXPECT_EQ(readRgbPng((folder / name).string()).width, 64) << name;
        }
    }
}

// Whatever cannot be done ends with a status other than 0 and a line that says what: output
// that standard output lost, frames the run never reaches.
TEST_F(CaptureRun, WhatCannotBeDoneIsNeverStatusZero) {
    const std::string out = (out_ / "f%d.png").string();
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* standardOutput; // empty: the test's pipe
        int status;
        const char* says;
    } cases[] = {
        {"standard output on a full disk",
         {"-n", "3", "-o", out},
         "/dev/full",
         1,
         "water-capture: write error: No space left on device"},
        {"help on a full disk",
         {"--help"},
         "/dev/full",
         1,
         "water-capture: write error: No space left on device"},
        {"a kept frame past the end",
         {"--frames", "10", "--keep", "20", "-o", out},
         "",
         2,
         "water-capture: --keep frame 20 lies past the last frame, 9 (--frames 10)"},
        {"a drop past the end",
         {"--frames", "5", "--drop", "10,10@500", "-o", out},
         "",
         2,
         "water-capture: --drop 10,10@500 lies past the last frame, 4 (--frames 5)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        subprocess::Options options = inDataFolder();
        options.standardOutput = c.standardOutput;
        std::string output;
        EXPECT_EQ(capture(c.args, &output, options), c.status) << output;
        EXPECT_NE(output.find(std::string(c.says) + "\n"), std::string::npos) << output;
        for (const std::string& name : filesIn(out_))
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
}

} // namespace
