// The whole program, headless, on missing, empty, short, over-long, corrupt and special input
// files (FIFOs, devices, folders, sockets) and bad image folders: what it prints, how it ends
// and what its pictures show. Every case runs water-capture in a fresh folder that holds the map
// files of the case, with the sky and stone images of the case in its image folder.
#include "PngReader.h"
#include "Subprocess.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <set>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

const fs::path kData = WATER_DATA_DIR;
const fs::path kImages = IMAGE_DIR;
constexpr size_t kImage = 49152;

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

Bytes gunzip(const fs::path& path) {
    Bytes content;
    gzFile f = gzopen(path.c_str(), "rb");
    if (f == nullptr) return content;
    unsigned char chunk[1 << 16];
    int n;
    while ((n = gzread(f, chunk, sizeof chunk)) > 0)
        content.insert(content.end(), chunk, chunk + n);
    gzclose(f);
    return content;
}

Bytes gzip(const Bytes& content, const fs::path& scratch) {
    gzFile f = gzopen(scratch.c_str(), "wb");
    if (f == nullptr) return {};
    gzwrite(f, content.data(), unsigned(content.size()));
    gzclose(f);
    Bytes bytes = readFile(scratch);
    fs::remove(scratch);
    return bytes;
}

Bytes head(Bytes bytes, size_t n) {
    bytes.resize(std::min(n, bytes.size()));
    return bytes;
}

Bytes noise(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    Bytes bytes(n);
    for (auto& b : bytes)
        b = static_cast<uint8_t>(random());
    return bytes;
}

// What one case puts where: a file's bytes, or nothing (the file is missing).
struct Inputs {
    std::optional<Bytes> map1, map2, sky, stone;
};

// The generated files, whole.
Inputs good() {
    return {readFile(kData / "map1.dat"), readFile(kData / "map2.dat"), readFile(kData / "sky.raw"),
            readFile(kData / "stone3.raw")};
}

struct Capture {
    int status = -1;
    std::string printed;        // standard output and error, less water-capture's timing line
    RgbPicture last;            // the last frame
    std::set<std::string> left; // what the run left in its folder besides the inputs
};

// How a case runs besides its files: the image folder named in the environment, a change made
// after the files are in place (a special file), permission bits binding the program.
struct RunSetup {
    fs::path imageFolder = kImages;
    std::function<void()> before;
    bool obeyPermissions = false;
};

// What stands at a path in place of a file: anything open() reaches that is not a regular file.
enum class Special { Fifo, Folder, Device, Socket };

void makeSpecial(const fs::path& path, Special kind) {
    fs::remove_all(path);
    switch (kind) {
    case Special::Fifo:
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
        break;
    case Special::Folder:
        fs::create_directory(path);
        break;
    case Special::Device: // read without the check, it is an endless stream of zeros
        fs::create_symlink("/dev/zero", path);
        break;
    case Special::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(path.string().size(), sizeof address.sun_path) << path;
        std::strcpy(address.sun_path, path.c_str());
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        close(fd); // the socket file stays
        break;
    }
    }
}

class BadInputCapture : public ::testing::Test {
  protected:
    void SetUp() override {
        // Per process: other build trees may run the same test at the same time.
        work_ = fs::path(::testing::TempDir()) / ("bad-input-capture-" + std::to_string(getpid()));
        fs::remove_all(work_);
        fs::create_directories(work_);
        fs::create_directories(kImages);
    }
    void TearDown() override {
        fs::remove_all(work_);
        fs::remove(kImages / "sky.raw");
        fs::remove(kImages / "stone3.raw");
    }

    // A run that does not end within the time allowed (a hang on a special file) fails with
    // status -1.
    Capture capture(const Inputs& in, const RunSetup& setup = {}) {
        const auto place = [](const fs::path& path, const std::optional<Bytes>& bytes) {
            fs::remove_all(path);
            if (bytes) writeFile(path, *bytes);
        };
        place(work_ / "map1.dat", in.map1);
        place(work_ / "map2.dat", in.map2);
        place(kImages / "sky.raw", in.sky);
        place(kImages / "stone3.raw", in.stone);
        const fs::path picture = work_ / "frame-2.png"; // the last of three, the one kept
        fs::remove(picture);
        if (setup.before) setup.before();
        Capture run;
        subprocess::Options options{
            .workingDirectory = work_.string(),
            .environment = {"WATER_IMAGE_DIR=" + setup.imageFolder.string()},
            .unset = {}};
        options.obeyPermissions = setup.obeyPermissions;
        run.status = subprocess::run(
            {WATER_CAPTURE, "--frames", "3", "--output", (work_ / "frame-%d.png").string()},
            options, 60, &run.printed);
        const size_t timing = run.printed.find("water-capture: 3 frames in");
        if (timing != std::string::npos)
            run.printed.erase(timing, run.printed.find('\n', timing) + 1 - timing);
        run.last = readRgbPng(picture.string());
        for (const auto& entry : fs::directory_iterator(work_)) {
            const std::string name = entry.path().filename();
            if (name != "map1.dat" && name != "map2.dat" && name != "images") run.left.insert(name);
        }
        return run;
    }

    Bytes gz(const Bytes& content) { return gzip(content, work_ / "scratch.gz"); }

    fs::path work_;
};

// Every pixel is the clear colour (0.3, 0.3, 0.4) as a 5-6-5 frame shows it.
bool onlyClearColour(const RgbPicture& p) {
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3)
        if (!(p.rgb[i] == 74 && p.rgb[i + 1] == 77 && p.rgb[i + 2] == 99)) return false;
    return !p.rgb.empty();
}

const std::string kViewsLine = "GL version 1.5\n";

// Bad map files change nothing that shows: every frame refills texture names 1 and 2 with the
// sky and stone images before the water is drawn, so the pictures equal those of good files,
// and nothing is printed.
TEST_F(BadInputCapture, BadMapFilesPrintNothingAndChangeNoPixel) {
    const Capture reference = capture(good());
    ASSERT_EQ(reference.status, 0) << reference.printed;
    ASSERT_EQ(reference.printed, kViewsLine);
    ASSERT_FALSE(onlyClearColour(reference.last)) << "the water must show with good files";

    const Inputs g = good();
    const Bytes map1 = gunzip(kData / "map1.dat");
    const Bytes map2 = gunzip(kData / "map2.dat");
    Bytes badCrc1 = *g.map1;
    badCrc1[badCrc1.size() - 8] ^= 0xFF;
    Bytes badCrc2 = *g.map2;
    badCrc2[badCrc2.size() - 8] ^= 0xFF;
    Bytes longer1 = map1;
    longer1.resize(map1.size() + (16u << 20), 0); // 16 MiB more than the pixels need
    Bytes longer2 = map2;
    longer2.resize(map2.size() + 100000, 0x5A);

    const struct {
        const char* name;
        std::optional<Bytes> map1, map2;
    } cases[] = {
        {"map1.dat missing", std::nullopt, g.map2},
        {"map1.dat empty", Bytes{}, g.map2},
        {"map1.dat short (header and 1000 pixel bytes)", gz(head(map1, 45 + 1000)), g.map2},
        {"map1.dat short (stream cut in the middle)", head(*g.map1, g.map1->size() / 2), g.map2},
        {"map1.dat longer than needed", gz(longer1), g.map2},
        {"map1.dat corrupt (bad CRC)", badCrc1, g.map2},
        {"map1.dat corrupt (not an image at all)", noise(5000, 1), g.map2},
        {"map2.dat missing", g.map1, std::nullopt},
        {"map2.dat empty", g.map1, Bytes{}},
        {"map2.dat short (header only)", g.map1, gz(head(map2, 46))},
        {"map2.dat longer than needed", g.map1, gz(longer2)},
        {"map2.dat corrupt (bad CRC)", g.map1, badCrc2},
        {"both missing", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Capture run = capture({c.map1, c.map2, g.sky, g.stone});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.printed, kViewsLine);
        EXPECT_EQ(run.last.width, 320);
        EXPECT_TRUE(run.last.rgb == reference.last.rgb) << "the picture changed";
    }
}

// Missing, empty and short images: the scene prints its message (no newline of its own, so the
// views' line follows on the same line) and creates no water; the capture then names the file it
// tried and why on a line of its own and ends with status 1, writing no picture (the scene's own
// tests show its frames are only the clear colour). Longer images use their first 49152 bytes;
// any 49152 bytes are an image.
TEST_F(BadInputCapture, BadRawImagesAreNamedWithTheReasonAndNoPictureIsWritten) {
    const Inputs g = good();
    const Capture reference = capture(g);
    ASSERT_EQ(reference.status, 0);

    const std::string cannotOpen = "\nCouldn't open /tmp/kelvra" + kViewsLine;
    const std::string shortRead =
        "\nFile /tmp/kelvra.bmp doesn't look like a bmp data" + kViewsLine;
    const std::string sky = (kImages / "sky.raw").string();
    const std::string stone = (kImages / "stone3.raw").string();
    const auto cannotRead = [](const std::string& scene, const std::string& path,
                               const std::string& reason) {
        return scene + "water-capture: cannot read " + path + ": " + reason + "\n";
    };
    Bytes longSky = *g.sky;
    longSky.resize(3 * kImage, 0x11);
    Bytes longStone = *g.stone;
    longStone.resize(kImage + 1, 0x22);
    enum Shows { kNoPicture, kSameWater, kOtherWater };
    const struct {
        const char* name;
        std::optional<Bytes> sky, stone;
        std::string printed;
        Shows shows;
    } cases[] = {
        {"sky.raw missing", std::nullopt, g.stone,
         cannotRead(cannotOpen, sky, "No such file or directory"), kNoPicture},
        {"stone3.raw missing", g.sky, std::nullopt,
         cannotRead(cannotOpen, stone, "No such file or directory"), kNoPicture},
        {"both missing: the first is named", std::nullopt, std::nullopt,
         cannotRead(cannotOpen, sky, "No such file or directory"), kNoPicture},
        {"sky.raw empty", Bytes{}, g.stone,
         cannotRead(shortRead, sky, "too short: 0 of 49152 bytes"), kNoPicture},
        {"stone3.raw empty", g.sky, Bytes{},
         cannotRead(shortRead, stone, "too short: 0 of 49152 bytes"), kNoPicture},
        {"sky.raw short by a byte", head(*g.sky, kImage - 1), g.stone,
         cannotRead(shortRead, sky, "too short: 49151 of 49152 bytes"), kNoPicture},
        {"stone3.raw short by a byte", g.sky, head(*g.stone, kImage - 1),
         cannotRead(shortRead, stone, "too short: 49151 of 49152 bytes"), kNoPicture},
        {"both longer than needed", longSky, longStone, kViewsLine, kSameWater},
        {"sky.raw corrupt (noise)", noise(kImage, 2), g.stone, kViewsLine, kOtherWater},
        // The stone shows nowhere: the blended pass modulates the RGB sky texture (alpha 1) and
        // so covers the opaque stone pass completely.
        {"stone3.raw corrupt (a gzip file)", g.sky, gz(noise(2 * kImage, 3)), kViewsLine,
         kSameWater},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Capture run = capture({good().map1, good().map2, c.sky, c.stone});
        EXPECT_EQ(run.printed, c.printed);
        if (c.shows == kNoPicture) {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.left, std::set<std::string>{});
            continue;
        }
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.left, std::set<std::string>{"frame-2.png"});
        ASSERT_EQ(run.last.width, 320);
        EXPECT_FALSE(onlyClearColour(run.last));
        EXPECT_EQ(run.last.rgb == reference.last.rgb, c.shows == kSameWater);
    }
}

// A FIFO, a device, a folder or a socket where a file is read: refused at once, as a missing file
// is (before, opening a FIFO waited for a writer for ever). For the map files that means nothing
// printed and the same water; for the images the scene's message, the path and the reason. The
// time allowed for a run is the test of "at once": a hang fails it.
TEST_F(BadInputCapture, SpecialFilesAreRefusedAtOnceAsMissingOnes) {
    const Capture reference = capture(good());
    ASSERT_EQ(reference.status, 0);
    const std::string cannotOpen = "\nCouldn't open /tmp/kelvra" + kViewsLine;
    const struct {
        const char* name;
        const char* file; // where the special file stands
        Special kind;
        const char* reason; // empty: a map file, which is never reported
    } cases[] = {
        {"map1.dat a FIFO", "map1.dat", Special::Fifo, ""},
        {"map2.dat a FIFO", "map2.dat", Special::Fifo, ""},
        {"map1.dat a folder", "map1.dat", Special::Folder, ""},
        {"map2.dat a device", "map2.dat", Special::Device, ""},
        {"map1.dat a socket", "map1.dat", Special::Socket, ""},
        {"sky.raw a FIFO", "images/sky.raw", Special::Fifo, "not a regular file"},
        {"stone3.raw a FIFO", "images/stone3.raw", Special::Fifo, "not a regular file"},
        {"sky.raw a folder", "images/sky.raw", Special::Folder, "Is a directory"},
        {"stone3.raw a device", "images/stone3.raw", Special::Device, "not a regular file"},
        {"sky.raw a socket", "images/sky.raw", Special::Socket, "No such device or address"},
    };
    const fs::path images = work_ / "images";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(images);
        fs::create_directories(images);
        for (const char* name : {"sky.raw", "stone3.raw"})
            fs::copy_file(kData / name, images / name);
        const fs::path path = work_ / c.file;
        const Capture run =
            capture(good(), {.imageFolder = images, .before = [&] { makeSpecial(path, c.kind); }});
        if (c.reason[0] == '\0') {
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.printed, kViewsLine);
            EXPECT_EQ(run.left, std::set<std::string>{"frame-2.png"});
            EXPECT_TRUE(run.last.rgb == reference.last.rgb) << "the picture changed";
        } else {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.printed, cannotOpen + "water-capture: cannot read " + path.string() +
                                       ": " + c.reason + "\n");
            EXPECT_EQ(run.left, std::set<std::string>{});
        }
    }
}

// WATER_IMAGE_DIR naming something that is not a readable folder of images: the path tried and
// the reason, status 1, no picture.
TEST_F(BadInputCapture, ABadImageFolderIsNamedWithTheReason) {
    const fs::path folder = work_ / "images";
    const auto sky = (folder / "sky.raw").string();
    const struct {
        const char* name;
        std::function<void()> make;
        bool obeyPermissions;
        std::string printed; // after the scene's message
    } cases[] = {
        {"missing", [] {}, false, sky + ": No such file or directory"},
        {"a file", [&] { writeFile(folder, Bytes(10, 1)); }, false, sky + ": Not a directory"},
        {"a symbolic link to itself", [&] { fs::create_symlink(folder, folder); }, false,
         sky + ": Too many levels of symbolic links"},
        {"unreadable",
         [&] {
             fs::create_directories(folder);
             fs::copy_file(kData / "sky.raw", folder / "sky.raw");
             fs::copy_file(kData / "stone3.raw", folder / "stone3.raw");
             fs::permissions(folder, fs::perms::none);
         },
         true, sky + ": Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.obeyPermissions && !subprocess::canObeyPermissions()) {
            std::printf("skipped: %s (root without CAP_SETPCAP)\n", c.name);
            continue;
        }
        if (fs::is_directory(fs::symlink_status(folder))) fs::permissions(folder, fs::perms::all);
        fs::remove_all(folder);
        const Capture run = capture(
            good(),
            {.imageFolder = folder, .before = c.make, .obeyPermissions = c.obeyPermissions});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.printed, "\nCouldn't open /tmp/kelvra" + kViewsLine +
                                   "water-capture: cannot read " + c.printed + "\n");
        EXPECT_EQ(run.left, std::set<std::string>{});
    }
    if (fs::is_directory(fs::symlink_status(folder))) fs::permissions(folder, fs::perms::all);
}

} // namespace
