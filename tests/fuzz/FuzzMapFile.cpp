// libFuzzer target: any bytes as map2.dat and map1.dat for the water surface's texture-file
// reader. Each input becomes one file (MapFileInput.h) that is loaded into slot 0 and then into
// slot 1 of one long-lived surface. Besides the sanitizers' checks: the slots keep their sizes
// and buffers, the other slot is untouched, and where the decompressed content is known every
// byte of the slot must be what the reader promises: the delivered pixels, the bytes the buffer
// held where nothing was delivered, and blue and red exchanged in every pixel.
#include "MapFileInput.h"
#include "dmFlotte.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kHeaderBase = 42;
constexpr size_t kBytesPerPixel[2] = {4, 3};

dmFlotte* surface = nullptr;
std::string path;

size_t slotBytes(int slot) {
    return size_t(surface->texWidth[slot]) * size_t(surface->texHeight[slot]) *
           kBytesPerPixel[slot];
}

[[noreturn]] void fail(const char* what, int slot) {
    std::fprintf(stderr, "map-file fuzz: %s (slot %d)\n", what, slot);
    std::abort();
}

void loadAndCheck(int slot, const fuzzmap::File& file) {
    const int other = 1 - slot;
    unsigned char* const image = surface->texImage[slot];
    const size_t length = slotBytes(slot);
    // Kept between inputs: megabyte buffers allocated afresh each time cost page faults.
    static std::vector<uint8_t> before, otherBefore, expected;
    before.assign(image, image + length);
    otherBefore.assign(surface->texImage[other], surface->texImage[other] + slotBytes(other));

    surface->_load_tex(slot, path.c_str());

    if (surface->texImage[slot] != image || surface->texWidth[0] != 256 ||
        surface->texHeight[0] != 256 || surface->texWidth[1] != 1024 ||
        surface->texHeight[1] != 1024)
        fail("the slots' buffers or sizes changed", slot);
    if (std::memcmp(surface->texImage[other], otherBefore.data(), otherBefore.size()) != 0)
        fail("the other slot changed", slot);
    if (!file.contentKnown) return;

    // The header is skipped; the pixels that follow it are delivered, as far as they go.
    const size_t bpp = kBytesPerPixel[slot];
    const size_t header = kHeaderBase + bpp;
    const size_t available = file.content.size() > header ? file.content.size() - header : 0;
    const size_t delivered = std::min(available, length);
    expected = before;
    std::copy_n(file.content.begin() + std::ptrdiff_t(std::min(header, file.content.size())),
                delivered, expected.begin());
    for (size_t i = 0; i < length; i += bpp)
        std::swap(expected[i], expected[i + 2]);
    if (std::memcmp(image, expected.data(), length) != 0) {
        size_t first = 0;
        while (image[first] == expected[first])
            ++first;
        std::fprintf(stderr, "first wrong byte %zu of %zu (content %zu bytes)\n", first, length,
                     file.content.size());
        fail("the slot does not hold what the file delivers", slot);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The surface is built once, in a folder without map files and with no GL context: its
    // GL calls go to the recording double.
    char folder[] = "/tmp/water-fuzz-map-XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    static const std::string kFolder = folder;
    path = kFolder + "/map.dat";
    std::atexit([] {
        std::remove(path.c_str());
        rmdir(kFolder.c_str());
    });
    surface = new dmFlotte(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzmap::File file = fuzzmap::decode(data, size);
    if (!fuzzmap::writeFile(path, file.bytes)) std::abort();
    loadAndCheck(0, file);
    loadAndCheck(1, file);
    return 0;
}
