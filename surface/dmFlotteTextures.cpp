// The surface's two textures: loading the map files, the 4 x 4 shrink for GLs that cannot
// take the large image, and the GL state and uploads of texture names 1 and 2.
#include "dmFlotte.h"

#include "RegularFile.h"

#include <GLES/gl.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Bytes per pixel of each slot: slot 0 is RGBA, slot 1 RGB.
constexpr int kBytesPerPixel[2] = {4, 3};
// Every map file starts with this many bytes plus one pixel's worth of header.
constexpr int kHeaderBase = 42;
// The GL names of slots 0 and 1; fixed, never generated.
constexpr GLuint kTextureName[2] = {1, 2};
// Both filters are set through glTexParameterf, which takes the enumerant as a float.
constexpr GLfloat kLinear = GL_LINEAR;

bool validSlot(int slot) {
    return slot == 0 || slot == 1;
}

// gzopen(path, "rb") for a regular file only: a FIFO or a device named as a map file would block
// the open or the reads; like a missing file, it yields no handle.
gzFile openMapFile(const char* path) {
    const int fd = openRegularFile(path);
    if (fd < 0) return nullptr;
    gzFile file = gzdopen(fd, "rb");
    if (file == nullptr) ::close(fd);
    return file;
}

} // namespace

void dmFlotte::_load_tex(int slot, const char* path) {
    if (!validSlot(slot) || texImage[slot] == nullptr) return;
    unsigned char* image = texImage[slot];
    const int bpp = kBytesPerPixel[slot];
    const size_t pixels = size_t(texWidth[slot]) * size_t(texHeight[slot]);
    const size_t length = pixels * size_t(bpp);

    // The header is read into the start of the buffer and overwritten by the pixels. Where the
    // pixels do not reach that far (a short file), the header bytes are replaced by what the
    // buffer held, so that no header byte ever shows as a pixel.
    const int headerLength = kHeaderBase + bpp;
    unsigned char held[kHeaderBase + 4];
    std::memcpy(held, image, size_t(headerLength));

    gzFile file = openMapFile(path);
    if (file != nullptr) {
        // gzread answers -1 for a stream zlib finds corrupt (bad deflate data, bad CRC); an unknown
        // part of the buffer then holds bytes from that stream, so the slot is cleared instead.
        const int header = gzread(file, image, unsigned(headerLength));
        const int delivered = header < 0 ? -1 : gzread(file, image, unsigned(length));
        if (delivered < 0)
            std::memset(image, 0, length);
        else if (delivered < headerLength)
            std::memcpy(image + delivered, held + delivered, size_t(headerLength - delivered));
    }

    // Stored blue-green-red(-alpha): exchange bytes 0 and 2 of every pixel of the slot,
    // delivered or not.
    for (size_t i = 0; i < pixels; ++i) {
        unsigned char* p = image + i * size_t(bpp);
        const unsigned char blue = p[0];
        p[0] = p[2];
        p[2] = blue;
    }

    if (file != nullptr) gzclose(file);
}

void dmFlotte::_reduce_tex(int slot, unsigned char* image) {
    if (image == nullptr || !validSlot(slot)) return;
    const int w = texWidth[slot];
    const int h = texHeight[slot];
    const int outWidth = w / 4;
    const int outHeight = h / 4;
    std::vector<unsigned char> scratch(size_t(outWidth) * size_t(outHeight) * 3);

    unsigned char* out = scratch.data();
    const size_t rowBytes = size_t(w) * 3;
    for (int y = 0; y < outHeight; ++y) {
        const unsigned char* band = image + size_t(4 * y) * rowBytes;
        for (int x = 0; x < outWidth; ++x) {
            const unsigned char* block = band + size_t(4 * x) * 3;
            for (int c = 0; c < 3; ++c) {
                // At most 16 * 255 = 4080: 16 bits are enough.
                uint16_t sum = 0;
                for (int dy = 0; dy < 4; ++dy)
                    for (int dx = 0; dx < 4; ++dx)
                        sum = uint16_t(sum + block[size_t(dy) * rowBytes + size_t(dx) * 3 + c]);
                *out++ = static_cast<unsigned char>(sum >> 4);
            }
        }
    }
    std::memcpy(image, scratch.data(), scratch.size());
}

void dmFlotte::_init_GfxContext() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glShadeModel(GL_SMOOTH);

    // Slot 0, RGBA, as texture name 1. The internal formats are the enumerants: OpenGL ES
    // accepts only an internal format equal to the format and rejects the component counts 4
    // and 3 (GL_INVALID_VALUE), which would leave both textures undefined.
    glBindTexture(GL_TEXTURE_2D, kTextureName[0]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texWidth[0], texHeight[0], 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texImage[0]);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, kLinear);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, kLinear);

    // Slot 1, RGB, as texture name 2; shrunk once by four when the GL cannot take its width.
    glBindTexture(GL_TEXTURE_2D, kTextureName[1]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLint maxSize = 1024; // stands when the query writes nothing (no context current)
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    GLsizei width = texWidth[1];
    GLsizei height = texHeight[1];
    if (texWidth[1] > maxSize) {
        _reduce_tex(1, texImage[1]);
        width = texWidth[1] / 4;
        height = texHeight[1] / 4;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, texImage[1]);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, kLinear);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, kLinear);

    glMatrixMode(GL_MODELVIEW);
    glScalef(0.01f, 0.01f, 0.01f);
}
