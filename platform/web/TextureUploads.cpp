/*
 * Keeps, for each texture name, the description and a copy of the bytes of the image it was last
 * given. It also works out how many bytes glTexImage2D reads for an image from its format, type,
 * size and unpack alignment. alreadyHolds compares each new upload with that copy byte by byte.
 */
#include "TextureUploads.h"

#include <GLES/gl.h>

#include <cstring>

namespace gles1 {

namespace {

// The packed 16-bit types are 2 bytes whatever the format. Any other type but unsigned byte gives
// 0, which imageBytes turns into a size of 0.
std::size_t bytesPerPixel(unsigned format, unsigned type) {
    if (type == GL_UNSIGNED_SHORT_5_6_5 || type == GL_UNSIGNED_SHORT_4_4_4_4 ||
        type == GL_UNSIGNED_SHORT_5_5_5_1)
        return 2;
    if (type != GL_UNSIGNED_BYTE) return 0;
    switch (format) {
    case GL_ALPHA:
    case GL_LUMINANCE:
        return 1;
    case GL_LUMINANCE_ALPHA:
        return 2;
    case GL_RGB:
        return 3;
    case GL_RGBA:
        return 4;
    default:
        return 0;
    }
}

} // namespace

std::size_t imageBytes(const ImageDescription& image) {
    const std::size_t pixel = bytesPerPixel(image.format, image.type);
    if (pixel == 0 || image.width <= 0 || image.height <= 0 || image.unpackAlignment <= 0) return 0;
    const std::size_t row = pixel * std::size_t(image.width);
    const std::size_t alignment = std::size_t(image.unpackAlignment);
    // For example, RGB bytes 5 wide make a row of 15 bytes, padded to 16 at alignment 4. Three
    // rows then read 16 * 2 + 15 = 47 bytes.
    const std::size_t paddedRow = (row + alignment - 1) / alignment * alignment;
    return paddedRow * std::size_t(image.height - 1) + row;
}

bool TextureUploads::alreadyHolds(unsigned texture, const ImageDescription& image,
                                  const void* pixels) {
    const std::size_t size = imageBytes(image);
    // Dropping what was remembered means the next upload with real pixels finds nothing to match,
    // so it is uploaded.
    if (pixels == nullptr || size == 0) {
        uploads_.erase(texture);
        return false;
    }
    // A texture seen for the first time gets an empty entry here, whose 0 bytes never match a size
    // above 0.
    Upload& upload = uploads_[texture];
    if (upload.image == image && upload.bytes.size() == size &&
        std::memcmp(upload.bytes.data(), pixels, size) == 0)
        return true;
    upload.image = image;
    const auto* bytes = static_cast<const unsigned char*>(pixels);
    upload.bytes.assign(bytes, bytes + size);
    return false;
}

void TextureUploads::forget(unsigned texture) {
    uploads_.erase(texture);
}

} // namespace gles1
