// Loading map files into the texture slots, from fixture files: the channel exchange, both
// header lengths, and every kind of bad file; and the 4 x 4 box filter.
#include "MapFixtures.h"
#include "dmFlotte.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

using fixtures::Bytes;

constexpr size_t kSlotBytes[2] = {256 * 256 * 4, 1024 * 1024 * 3};
constexpr uint8_t kHeld = 0x55;  // what the slot holds before loading
constexpr uint8_t kGuard = 0xA7; // the bytes right after the slot
constexpr size_t kGuardBytes = 4096;

// A surface whose slot buffer is replaced by one with a guard zone behind it, so that a write
// past the slot shows. The object's own buffer is put back before it is destroyed.
class GuardedSlot {
  public:
    GuardedSlot(dmFlotte& f, int slot)
        : f_(f), slot_(slot), own_(f.texImage[slot]), buffer_(kSlotBytes[slot] + kGuardBytes) {
        std::fill(buffer_.begin(), buffer_.begin() + long(kSlotBytes[slot]), kHeld);
        std::fill(buffer_.begin() + long(kSlotBytes[slot]), buffer_.end(), kGuard);
        f.texImage[slot] = buffer_.data();
    }
    ~GuardedSlot() { f_.texImage[slot_] = own_; }
    GuardedSlot(const GuardedSlot&) = delete;
    GuardedSlot& operator=(const GuardedSlot&) = delete;

    Bytes slot() const { return Bytes(buffer_.begin(), buffer_.begin() + long(kSlotBytes[slot_])); }
    bool guardIntact() const {
        return std::all_of(buffer_.begin() + long(kSlotBytes[slot_]), buffer_.end(),
                           [](uint8_t b) { return b == kGuard; });
    }

  private:
    dmFlotte& f_;
    int slot_;
    unsigned char* own_;
    Bytes buffer_;
};

// The slot as expected when the first `delivered` bytes of `loaded` arrived and the rest of the
// slot kept what it held.
Bytes prefixThenHeld(const Bytes& loaded, size_t delivered, size_t slotBytes) {
    Bytes out(slotBytes, kHeld);
    std::copy_n(loaded.begin(), std::min(delivered, loaded.size()), out.begin());
    return out;
}

class TextureLoadTest : public ::testing::Test {
  protected:
    fixtures::TempDir dir; // no map files: construction loads nothing
    std::unique_ptr<dmFlotte> surface = std::make_unique<dmFlotte>(0);
};

TEST_F(TextureLoadTest, FirstPixelAfterEachHeaderLengthHasRedAndBlueExchanged) {
    Bytes pixels2(kSlotBytes[0], 0);
    std::copy_n(Bytes{10, 20, 30, 40, 50, 60, 70, 80}.begin(), 8, pixels2.begin());
    Bytes pixels1(kSlotBytes[1], 0);
    std::copy_n(Bytes{1, 2, 3, 4, 5, 6}.begin(), 6, pixels1.begin());
    fixtures::writeFile("map2.dat", fixtures::gzip(fixtures::mapContent(46, pixels2)));
    fixtures::writeFile("map1.dat", fixtures::gzip(fixtures::mapContent(45, pixels1)));

    surface->_load_tex(0, "map2.dat");
    surface->_load_tex(1, "map1.dat");

    const unsigned char* s0 = surface->texImage[0];
    EXPECT_EQ(Bytes(s0, s0 + 8), (Bytes{30, 20, 10, 40, 70, 60, 50, 80}));
    const unsigned char* s1 = surface->texImage[1];
    EXPECT_EQ(Bytes(s1, s1 + 6), (Bytes{3, 2, 1, 6, 5, 4}));
}

// Every pixel of a whole image is exchanged, in both slots.
TEST_F(TextureLoadTest, WholeImagesLoadRowAfterRowWithChannelsExchanged) {
    const Bytes rgba = fixtures::patternRgba();
    const Bytes rgb = fixtures::patternRgbBlocks();
    const std::string map2 = dir.file("map2.dat"), map1 = dir.file("map1.dat");
    fixtures::writeFile(map2,
                        fixtures::gzip(fixtures::mapContent(46, fixtures::toFileOrder(rgba, 4))));
    fixtures::writeFile(map1,
                        fixtures::gzip(fixtures::mapContent(45, fixtures::toFileOrder(rgb, 3))));

    surface->_load_tex(0, map2.c_str()); // absolute paths work as well as relative ones
    surface->_load_tex(1, map1.c_str());

    EXPECT_EQ(Bytes(surface->texImage[0], surface->texImage[0] + kSlotBytes[0]), rgba);
    EXPECT_EQ(Bytes(surface->texImage[1], surface->texImage[1] + kSlotBytes[1]), rgb);
}

// Bad files never stop loading, never print, never write past the slot. What the slot holds:
// the delivered pixels, the rest as it was; header bytes never show as pixels; a stream zlib
// reports as corrupt (gzread -1) clears the slot, as its contents cannot be trusted.
TEST_F(TextureLoadTest, BadFilesLeaveTheSlotDefinedAndTheMemoryAroundItUntouched) {
    const Bytes rgba = fixtures::patternRgba();
    const Bytes fileOrder = fixtures::toFileOrder(rgba, 4);
    const Bytes whole = fixtures::mapContent(46, fileOrder);
    const Bytes wholeGz = fixtures::gzip(whole);

    Bytes badCrc = wholeGz;
    badCrc[badCrc.size() - 8] ^= 0xFF; // first byte of the CRC-32 trailer
    Bytes badData = Bytes(wholeGz.begin(), wholeGz.begin() + 10); // a valid gzip header...
    badData.insert(badData.end(), 300, 0xFF);                     // ...and no deflate stream
    Bytes overLong = whole;
    overLong.insert(overLong.end(), 5000, 0x99);

    constexpr size_t kAll = kSlotBytes[0];
    const Bytes cleared(kAll, 0);
    const struct {
        const char* name;
        std::optional<Bytes> file; // none: the file does not exist
        Bytes expected;
    } cases[] = {
        {"missing", std::nullopt, prefixThenHeld(rgba, 0, kAll)},
        {"empty", Bytes{}, prefixThenHeld(rgba, 0, kAll)},
        {"shorter than the header", fixtures::gzip(Bytes(20, 0xEE)), prefixThenHeld(rgba, 0, kAll)},
        {"header only", fixtures::gzip(Bytes(46, 0xEE)), prefixThenHeld(rgba, 0, kAll)},
        {"two pixels",
         fixtures::gzip(fixtures::mapContent(46, Bytes(fileOrder.begin(), fileOrder.begin() + 8))),
         prefixThenHeld(rgba, 8, kAll)},
        {"half the pixels",
         fixtures::gzip(fixtures::mapContent(
             46, Bytes(fileOrder.begin(), fileOrder.begin() + long(kAll / 2)))),
         prefixThenHeld(rgba, kAll / 2, kAll)},
        {"over-long", fixtures::gzip(overLong), rgba},
        // zlib delivers a file without a gzip header unchanged: plain pixels load as well.
        {"not gzip", whole, rgba},
        {"bad CRC", badCrc, cleared},
        {"corrupt deflate data", badData, cleared},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        const std::string path = dir.file(std::string("case.dat"));
        std::filesystem::remove(path);
        if (tc.file) fixtures::writeFile(path, *tc.file);
        GuardedSlot slot(*surface, 0);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();

        surface->_load_tex(0, path.c_str());

        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(slot.guardIntact());
        EXPECT_TRUE(slot.slot() == tc.expected);
    }
}

// A stream cut off mid-way delivers what could be inflated before the cut; zlib does not treat
// that as an error, so the prefix stays and the rest keeps what it held.
TEST_F(TextureLoadTest, TruncatedStreamKeepsTheInflatedPrefix) {
    const Bytes rgb = fixtures::patternRgbBlocks();
    const Bytes gz = fixtures::gzip(fixtures::mapContent(45, fixtures::toFileOrder(rgb, 3)));
    fixtures::writeFile("map1.dat", Bytes(gz.begin(), gz.begin() + long(gz.size() / 2)));
    GuardedSlot slot(*surface, 1);

    surface->_load_tex(1, "map1.dat");

    const Bytes got = slot.slot();
    size_t delivered = 0;
    while (delivered < got.size() && got[delivered] == rgb[delivered])
        ++delivered;
    // Whole pixels are exchanged whether delivered or not, so compare from a pixel boundary.
    delivered -= delivered % 3;
    EXPECT_GT(delivered, 0u);
    EXPECT_LT(delivered, got.size());
    EXPECT_TRUE(std::all_of(got.begin() + long(delivered) + 3, got.end(),
                            [](uint8_t b) { return b == kHeld; }));
    EXPECT_TRUE(slot.guardIntact());
}

TEST_F(TextureLoadTest, SlotsOtherThanZeroAndOneAreIgnored) {
    fixtures::writeFile("map2.dat", fixtures::gzip(fixtures::mapContent(46, Bytes(64, 1))));
    const Bytes before0(surface->texImage[0], surface->texImage[0] + kSlotBytes[0]);
    surface->_load_tex(2, "map2.dat");
    surface->_load_tex(-1, "map2.dat");
    surface->_reduce_tex(2, surface->texImage[1]);
    EXPECT_EQ(Bytes(surface->texImage[0], surface->texImage[0] + kSlotBytes[0]), before0);
}

TEST_F(TextureLoadTest, BoxFilterAveragesEachBlockOfSixteenPerChannel) {
    unsigned char* image = surface->texImage[1];
    std::fill(image, image + kSlotBytes[1], 0);
    const size_t row = 1024 * 3;
    for (int dy = 0; dy < 4; ++dy) {
        for (int dx = 0; dx < 4; ++dx) {
            image[size_t(dy) * row + size_t(dx) * 3] = uint8_t(dy * 4 + dx); // block 0, red: 0..15
            for (int c = 0; c < 3; ++c)
                image[size_t(dy) * row + size_t(4 + dx) * 3 + size_t(c)] = 255; // block 1: all 255
        }
    }

    surface->_reduce_tex(1, image);

    EXPECT_EQ(Bytes(image, image + 6), (Bytes{7, 0, 0, 255, 255, 255}));
}

TEST_F(TextureLoadTest, ShrinkWritesThe256By256ImageRowAfterRowAndKeepsTheSlotSize) {
    const Bytes rgb = fixtures::patternRgbBlocks();
    std::copy(rgb.begin(), rgb.end(), surface->texImage[1]);

    surface->_reduce_tex(1, surface->texImage[1]);

    Bytes expected;
    for (int by = 0; by < 256; ++by)
        for (int bx = 0; bx < 256; ++bx)
            for (int c = 0; c < 3; ++c)
                expected.push_back(uint8_t(fixtures::blockBase(bx, by, c) + 7));
    ASSERT_EQ(expected.size(), 196608u);
    EXPECT_EQ(Bytes(surface->texImage[1], surface->texImage[1] + 196608), expected);
    EXPECT_EQ(surface->texWidth[1], 1024);
    EXPECT_EQ(surface->texHeight[1], 1024);

    surface->_reduce_tex(1, nullptr); // returns at once
}

} // namespace
