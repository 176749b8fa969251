/*
 * Encodes a JpegImage into JPEG bytes held in memory through libjpeg, with libexif building an
 * optional APP1 block that carries only the orientation. It uses libjpeg's standard error manager,
 * whose error exit ends the process rather than returning.
 */
#include "PictureEncoders.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <libexif/exif-data.h>

namespace pictures {
namespace {

// An APP1 block, "Exif\0\0" header included, holding only the orientation.
std::vector<uint8_t> exifBlock(int orientation) {
    ExifData* exif = exif_data_new();
    exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_MOTOROLA);
    ExifEntry* entry = exif_entry_new();
    exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
    exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
    exif_set_short(entry->data, EXIF_BYTE_ORDER_MOTOROLA, ExifShort(orientation));
    exif_entry_unref(entry);
    unsigned char* data = nullptr;
    unsigned int size = 0;
    // The saved data starts with the Exif header and is allocated with malloc, so it is copied
    // into the vector and then freed.
    exif_data_save_data(exif, &data, &size);
    std::vector<uint8_t> block(data, data + size);
    std::free(data);
    exif_data_unref(exif);
    return block;
}

} // namespace

std::vector<uint8_t> encodeJpeg(const JpegImage& image) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(image.width);
    info.image_height = JDIMENSION(image.height);
    info.input_components = image.components;
    info.in_color_space = image.components == 1   ? JCS_GRAYSCALE
                          : image.components == 4 ? JCS_CMYK
                                                  : JCS_RGB;
    // jpeg_set_defaults derives its settings from in_color_space, so the colour space has to be
    // set first; quality and progression then override those defaults.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, image.quality, TRUE);
    if (image.progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // libjpeg takes markers only after jpeg_start_compress and before the first scanline;
    // JPEG_APP0 + 1 is the APP1 marker that EXIF lives in.
    if (image.orientation != 0) {
        const std::vector<uint8_t> block = exifBlock(image.orientation);
        jpeg_write_marker(&info, JPEG_APP0 + 1, block.data(), unsigned(block.size()));
    }
    const std::size_t rowBytes = std::size_t(image.width) * std::size_t(image.components);
    while (info.next_scanline < info.image_height) {
        // One row per call, found from next_scanline; the cast only drops const to fit libjpeg's
        // row type.
        auto row = const_cast<JSAMPROW>(image.samples.data() + rowBytes * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

} // namespace pictures
