// libFuzzer target: any bytes through the picture reader's in-memory decoder (PNG, JPEG, EXIF),
// then scaled, and made into the floor and sky textures the water shows; and again for a wanted
// size, which a PNG may be averaged down to while it is read. Besides the sanitizers' checks: a
// refusal is one line naming the input, a picture has the size, channels and pixel count it
// claims, within the pixel limit, and a picture read for a wanted size still covers it.
#include "FloorPlacement.h"
#include "pictures/PictureFit.h"
#include "pictures/PictureLoader.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "picture fuzz: %s\n", what.c_str());
    std::abort();
}

// Small enough that no input takes more than a few megabytes or a moment.
const pictures::Limits kLimits{1'000'000};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const pictures::PictureResult result = pictures::decodePicture(data, size, "input", kLimits);
    if (!result) {
        const std::string& message = result.error().message;
        if (message.rfind("cannot read input: ", 0) != 0 || message.size() <= 19 ||
            message.find('\n') != std::string::npos)
            fail("refused with \"" + message + "\"");
        return 0;
    }
    const pictures::Picture& picture = result.value();
    if (picture.width <= 0 || picture.height <= 0 ||
        uint64_t(picture.width) * uint64_t(picture.height) > kLimits.maxPixels)
        fail("decoded a picture of " + std::to_string(picture.width) + " x " +
             std::to_string(picture.height));
    if ((picture.channels != 3 && picture.channels != 4) ||
        picture.pixels.size() != picture.rowBytes() * std::size_t(picture.height))
        fail("the pixels do not match the picture's size");
    const pictures::Picture fitted = pictures::fitPicture(picture, 17, 13);
    if (fitted.width != 17 || fitted.height != 13 || fitted.channels != picture.channels ||
        fitted.pixels.size() != fitted.rowBytes() * 13)
        fail("the fitted picture has the wrong size");
    // As the water shows it: the floor turned and stretched to a (small) screen, the sky.
    const pictures::Picture floor = floorTexture(picture, 32, 45, 30);
    const pictures::Picture sky = skyTexture(picture, 16);
    if (floor.width != 32 || floor.height != 32 || floor.pixels.size() != 32u * 32 * 3 ||
        sky.width != 16 || sky.height != 16 || sky.pixels.size() != 16u * 16 * 3)
        fail("a floor or sky texture has the wrong size");

    const pictures::WantedSize wanted{8, 6};
    const pictures::PictureResult small =
        pictures::decodePicture(data, size, "input", kLimits, wanted);
    if (!small) fail("read whole but not for a wanted size: " + small.error().message);
    const bool covered = picture.width >= wanted.width && picture.height >= wanted.height;
    if (small->channels != picture.channels || small->width > picture.width ||
        small->height > picture.height ||
        small->pixels.size() != small->rowBytes() * std::size_t(small->height) ||
        (covered && (small->width < wanted.width || small->height < wanted.height)))
        fail("read for a wanted size as " + std::to_string(small->width) + " x " +
             std::to_string(small->height));
    return 0;
}
