// The whole program, headless, on missing, empty, short, over-long and corrupt input files: what
// it prints and what its pictures show. Every case runs water-capture in a fresh folder that
// holds the map files of the case, with the sky and stone images of the case in its image folder.
#include "PngReader.h"
#include "Subprocess.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>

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
    std::string printed; // standard output and error, less water-capture's timing line
    RgbPicture last;     // the last frame
};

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

    Capture capture(const Inputs& in) {
        const auto place = [](const fs::path& path, const std::optional<Bytes>& bytes) {
            fs::remove(path);
            if (bytes) writeFile(path, *bytes);
        };
        place(work_ / "map1.dat", in.map1);
        place(work_ / "map2.dat", in.map2);
        place(kImages / "sky.raw", in.sky);
        place(kImages / "stone3.raw", in.stone);
        const fs::path picture = work_ / "frame-2.png"; // the last of three, the one kept
        fs::remove(picture);
        Capture run;
        run.status = subprocess::run(
            {WATER_CAPTURE, "--frames", "3", "--output", (work_ / "frame-%d.png").string()},
            {.workingDirectory = work_.string(),
             .environment = {"WATER_IMAGE_DIR=" + kImages.string()},
             .unset = {}},
            120, &run.printed);
        const size_t timing = run.printed.find("water-capture: 3 frames in");
        if (timing != std::string::npos)
            run.printed.erase(timing, run.printed.find('\n', timing) + 1 - timing);
        run.last = readRgbPng(picture.string());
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
// views' line follows on the same line), creates no water, and every frame shows only the clear
// colour. Longer images use their first 49152 bytes; any 49152 bytes are an image.
TEST_F(BadInputCapture, BadRawImagesPrintTheSceneMessageAndShowOnlyTheClearColour) {
    const Inputs g = good();
    const Capture reference = capture(g);
    ASSERT_EQ(reference.status, 0);

    const std::string cannotOpen = "\nCouldn't open /tmp/kelvra" + kViewsLine;
    const std::string shortRead =
        "\nFile /tmp/kelvra.bmp doesn't look like a bmp data" + kViewsLine;
    Bytes longSky = *g.sky;
    longSky.resize(3 * kImage, 0x11);
    Bytes longStone = *g.stone;
    longStone.resize(kImage + 1, 0x22);
    enum Shows { kClearOnly, kSameWater, kOtherWater };
    const struct {
        const char* name;
        std::optional<Bytes> sky, stone;
        std::string printed;
        Shows shows;
    } cases[] = {
        {"sky.raw missing", std::nullopt, g.stone, cannotOpen, kClearOnly},
        {"stone3.raw missing", g.sky, std::nullopt, cannotOpen, kClearOnly},
        {"sky.raw empty", Bytes{}, g.stone, shortRead, kClearOnly},
        {"stone3.raw empty", g.sky, Bytes{}, shortRead, kClearOnly},
        {"sky.raw short by a byte", head(*g.sky, kImage - 1), g.stone, shortRead, kClearOnly},
        {"stone3.raw short by a byte", g.sky, head(*g.stone, kImage - 1), shortRead, kClearOnly},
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
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.printed, c.printed);
        ASSERT_EQ(run.last.width, 320);
        EXPECT_EQ(onlyClearColour(run.last), c.shows == kClearOnly);
        EXPECT_EQ(run.last.rgb == reference.last.rgb, c.shows == kSameWater);
    }
}

} // namespace
