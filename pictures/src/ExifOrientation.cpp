/*
 * Reads a JPEG's EXIF orientation with libexif and rewrites decoded pixels into the order a viewer
 * shows, walking the stored pixels from a start with one stride per shown column and one per shown
 * row.
 */
#include "ExifOrientation.h"

#include <libexif/exif-data.h>

#include <cstring>

namespace pictures {

int exifOrientation(const uint8_t* data, std::size_t size) {
    // A block without the six-byte EXIF header counts as orientation 1 before libexif is asked.
    if (size < 6 || std::memcmp(data, "Exif\0\0", 6) != 0) return 1;
    ExifData* exif = exif_data_new_from_data(data, unsigned(size));
    if (exif == nullptr) return 1;
    int orientation = 1;
    ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    // Only a SHORT with at least two bytes of data is read; a value outside 1 to 8 keeps 1.
    if (entry != nullptr && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 &&
        entry->size >= 2) {
        const int value = exif_get_short(entry->data, exif_data_get_byte_order(exif));
        if (value >= 1 && value <= 8) orientation = value;
    }
    exif_data_unref(exif);
    return orientation;
}

void applyOrientation(Picture& picture, int orientation) {
    if (orientation < 2 || orientation > 8) return;
    const std::ptrdiff_t w = picture.width;
    const std::ptrdiff_t h = picture.height;
    // The stored pixel shown at (x, y) is start + x * alongX + y * alongY, in pixels.
    struct Walk {
        std::ptrdiff_t start, alongX, alongY;
    };
    // Entries 0 and 1 are never used. For 6 with w=3, h=2: start 3, alongX -3, alongY 1, so shown
    // row 0 takes stored pixels 3 then 0, the first column bottom to top, a quarter turn
    // clockwise.
    const Walk walks[9] = {
        {},
        {},
        {w - 1, -1, w},                // 2: mirrored
        {w * h - 1, -1, -w},           // 3: half round
        {(h - 1) * w, 1, -w},          // 4: upside down
        {0, w, 1},                     // 5: transposed
        {(h - 1) * w, -w, 1},          // 6: a quarter clockwise
        {(h - 1) * w + w - 1, -w, -1}, // 7: transverse
        {w - 1, w, -1},                // 8: a quarter anticlockwise
    };
    const Walk walk = walks[orientation];
    const bool swapped = orientation >= 5;
    Picture shown;
    shown.width = swapped ? picture.height : picture.width;
    shown.height = swapped ? picture.width : picture.height;
    shown.channels = picture.channels;
    shown.pixels.resize(picture.pixels.size());
    const std::size_t c = std::size_t(picture.channels);
    uint8_t* out = shown.pixels.data();
    for (std::ptrdiff_t y = 0; y < shown.height; ++y) {
        std::ptrdiff_t at = walk.start + y * walk.alongY;
        for (std::ptrdiff_t x = 0; x < shown.width; ++x, at += walk.alongX, out += c)
            std::memcpy(out, picture.pixels.data() + std::size_t(at) * c, c);
    }
    picture = std::move(shown);
}

} // namespace pictures
