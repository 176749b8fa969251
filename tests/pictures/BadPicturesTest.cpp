// Files that are no picture: each gives one line "cannot read PATH: REASON" with the reason
// expected, at once (a FIFO must not hang), and the same reason when the bytes come from memory.
#include "BadPictureFiles.h"
#include "PictureEncoders.h"
#include "ScratchFolder.h"
#include "pictures/PictureLoader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace picture_bytes;

// Checks the refusal rules shared by every case: the load failed, the message begins with "cannot
// read NAME: ", contains the reason somewhere, and has no newline.
void expectRefused(const pictures::PictureResult& result, const std::string& name,
                   const std::string& reason) {
    // ASSERT ends the check here when the bytes were read as a picture, so error() below is only
    // reached for a failed result.
    ASSERT_FALSE(result) << "read as a picture";
    const std::string& message = result.error().message;
    // rfind from position 0 can only match at the start, so a result of 0 means the message begins
    // with the prefix.
    EXPECT_EQ(message.rfind("cannot read " + name + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(reason), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
}

// The IHDR of a PNG claiming another size, with its CRC made right again.
Bytes pngClaiming(uint32_t width, uint32_t height) {
    // In a PNG the 8-byte signature is followed by the IHDR chunk: its length at 8, "IHDR" at 12,
    // width at 16, height at 20, and its CRC at 29 after the 13 data bytes.
    Bytes png = greyPng(16, 16);
    const uint32_t sizes[2] = {width, height};
    // Writes width then height big-endian: i / 4 picks which one and the shift takes the most
    // significant byte first, so 3000 (0x00000BB8) becomes 00 00 0B B8.
    for (int i = 0; i < 8; ++i)
        png[16 + std::size_t(i)] = uint8_t(sizes[i / 4] >> (24 - 8 * (i % 4)));
    // The CRC covers the chunk type and data, 17 bytes from offset 12, and is written back
    // big-endian. Otherwise the file would be refused for its CRC rather than for the size it
    // claims.
    const uLong crc = crc32(0, png.data() + 12, 17); // "IHDR" and its 13 bytes
    for (int i = 0; i < 4; ++i)
        png[29 + std::size_t(i)] = uint8_t(crc >> (24 - 8 * i));
    return png;
}

// The frame header (SOF) of a JPEG claiming another size.
Bytes jpegClaiming(uint16_t width, uint16_t height) {
    // Finds the first baseline (0xC0) or progressive (0xC2) frame marker after the start marker.
    // Height and width sit big-endian at marker + 5 to + 8, after the 2-byte length and the
    // precision byte. The loop bound keeps those four writes inside the buffer.
    Bytes jpeg = rgbJpeg(16, 16);
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xff && (jpeg[i + 1] == 0xc0 || jpeg[i + 1] == 0xc2)) {
            jpeg[i + 5] = uint8_t(height >> 8);
            jpeg[i + 6] = uint8_t(height);
            jpeg[i + 7] = uint8_t(width >> 8);
            jpeg[i + 8] = uint8_t(width);
            break;
        }
    return jpeg;
}

// XORs every byte from `from` onward but leaves the last 12, a PNG's closing IEND chunk,
// untouched, so the damage lies in the data and not at the end. For greyPng(64, 64) at 60, the
// signature and IHDR still read.
Bytes flipped(Bytes bytes, std::size_t from) {
    for (std::size_t i = from; i < bytes.size() - 12; ++i)
        bytes[i] ^= 0x5a;
    return bytes;
}

// One row of bad contents: the name, which also names the test, the bytes, a reason that must
// appear in the message, and a pixel limit. Rows that keep the loader's default expect the message
// to name 64000000 pixels.
struct BadContent {
    const char* name;
    std::function<Bytes()> bytes;
    std::string reason;
    uint64_t maxPixels = pictures::Limits{}.maxPixels;
};

// Each parameterised test writes into its own scratch folder, which TearDown removes whether or
// not the test passed.
class BadContents : public ::testing::TestWithParam<BadContent> {
  protected:
    fs::path folder_ = makeScratchFolder("bad-contents");
    void TearDown() override { fs::remove_all(folder_); }
};

// The same bytes go to both loaders: written to a file for loadPicture, and passed from memory to
// decodePicture under the name "dropped.png". Both must refuse them with the same reason, each
// message naming its own path or name.
TEST_P(BadContents, AreRefusedWithTheReasonFromFileAndMemory) {
    const BadContent& row = GetParam();
    const Bytes bytes = row.bytes();
    // Passing the row's limit to both calls makes the bomb row's lower limit apply to file and
    // memory alike.
    const pictures::Limits limits{row.maxPixels};
    const fs::path path = folder_ / "picture";
    write(path, bytes);
    expectRefused(pictures::loadPicture(path.string(), limits), path.string(), row.reason);
    expectRefused(pictures::decodePicture(bytes.data(), bytes.size(), "dropped.png", limits),
                  "dropped.png", row.reason);
}

// The reason shared by every truncated file, from a cut signature to a picture cut in half.
const std::string kEnds = "the file ends before the picture does";

// Worked limits: 20000 × 20000 is 400,000,000 and 9000 × 9000 is 81,000,000 pixels, both over the
// default of 64,000,000. 3000 × 3000 is 9,000,000, over the bomb row's 4,000,000. 3000 × 2000 is
// 6,000,000, under the default, so those claims are refused as broken data instead.
INSTANTIATE_TEST_SUITE_P(
    Table, BadContents,
    ::testing::Values(
        BadContent{"empty", [] { return Bytes{}; }, "the file is empty"},
        BadContent{"text", [] { return Bytes{'h', 'e', 'l', 'l', 'o', '\n', '!', '!', '!'}; },
                   "not a PNG or JPEG picture"},
        BadContent{"png_signature_cut", [] { return head(greyPng(4, 4), 5); }, kEnds},
        BadContent{"png_cut_in_half",
                   [] { return head(greyPng(64, 64), greyPng(64, 64).size() / 2); }, kEnds},
        BadContent{"png_pixels_damaged", [] { return flipped(greyPng(64, 64), 60); },
                   "broken PNG: "},
        BadContent{"png_header_bigger_than_its_data", [] { return pngClaiming(3000, 2000); },
                   "broken PNG: "},
        BadContent{"png_header_over_the_limit", [] { return pngClaiming(20000, 20000); },
                   "the picture is 20000 x 20000 pixels, more than the limit of 64000000 pixels"},
        // A real bomb: a few kilobytes that would inflate to 27 MB of pixels.
        BadContent{"png_decompression_bomb", [] { return greyPng(3000, 3000, 1, 9); },
                   "the picture is 3000 x 3000 pixels, more than the limit of 4000000 pixels",
                   4'000'000},
        BadContent{"jpeg_markers_only",
                   [] {
                       return Bytes{0xff, 0xd8, 0xff, 0xd9};
                   },
                   "broken JPEG: "},
        BadContent{"jpeg_cut_in_half",
                   [] { return head(rgbJpeg(64, 64), rgbJpeg(64, 64).size() / 2); }, kEnds},
        BadContent{"jpeg_header_bigger_than_its_data", [] { return jpegClaiming(3000, 2000); },
                   "broken JPEG: its data ends before the picture does"},
        BadContent{"jpeg_header_over_the_limit", [] { return jpegClaiming(9000, 9000); },
                   "the picture is 9000 x 9000 pixels, more than the limit of 64000000 pixels"}),
    [](const auto& info) { return std::string(info.param.name); });

// Paths that are no readable regular file, refused before anything is read.
struct BadPath {
    // One row of bad paths: make builds the path inside the test's folder and returns it, and the
    // reason must appear in the message.
    const char* name;
    std::function<fs::path(const fs::path& folder)> make;
    std::string reason;
};

class BadPaths : public ::testing::TestWithParam<BadPath> {
  protected:
    fs::path folder_ = makeScratchFolder("bad-paths");
    void TearDown() override { fs::remove_all(folder_); }
};

TEST_P(BadPaths, AreRefusedAtOnce) {
    const fs::path path = GetParam().make(folder_);
    alarm(20); // a FIFO opened for reading without O_NONBLOCK would wait here for ever
    // No limits are given, so the refusal must come from the path before any pixels matter.
    // alarm(0) cancels the timer right after, so it cannot fire in a later test; a hang would
    // instead end the process when SIGALRM's default action runs.
    expectRefused(pictures::loadPicture(path.string()), path.string(), GetParam().reason);
    alarm(0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadPaths,
    ::testing::Values(BadPath{"missing", [](const fs::path& f) { return f / "none.png"; },
                              "No such file or directory"},
                      BadPath{"folder",
                              [](const fs::path& f) {
                                  // The folder carries a picture's extension, so only its being a
                                  // folder can cause the refusal.
                                  fs::create_directory(f / "photos.png");
                                  return f / "photos.png";
                              },
                              "it is a folder, not a file"},
                      BadPath{"fifo",
                              [](const fs::path& f) {
                                  // ADD_FAILURE records the failure without stopping, so the path
                                  // is returned and the load is still tried.
                                  if (mkfifo((f / "pipe.png").c_str(), 0600) != 0)
                                      ADD_FAILURE() << "mkfifo";
                                  return f / "pipe.png";
                              },
                              "it is a FIFO, not a file"},
                      BadPath{"device", [](const fs::path&) { return fs::path("/dev/null"); },
                              "it is a device, not a file"},
                      BadPath{"under_a_file",
                              [](const fs::path& f) {
                                  // A regular file is used as a folder in the path, so opening
                                  // plain/photo.png fails with the system's "Not a directory".
                                  write(f / "plain", greyPng(4, 4));
                                  return f / "plain" / "photo.png";
                              },
                              "Not a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// Permissions do not hold for root, who reads any file: that case runs as any other user.
TEST(BadPathsUnreadable, IsRefusedWithTheSystemsReason) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads files whatever their permissions";
    const fs::path folder = makeScratchFolder("unreadable");
    const fs::path path = folder / "locked.png";
    write(path, greyPng(4, 4));
    // Removing every permission bit makes opening for reading fail with the system's "Permission
    // denied" for any user but root, whom the skip above leaves out.
    fs::permissions(path, fs::perms::none);
    expectRefused(pictures::loadPicture(path.string()), path.string(), "Permission denied");
    fs::remove_all(folder);
}

} // namespace
