/*
 * Turns a file path or a memory buffer into a picture, or into an error naming where the bytes
 * came from. Both entry points wrap the bytes in a ByteSource and let decodeFrom pick the PNG or
 * JPEG decoder from the first bytes. resultOf then reads an empty reason as success. loadPicture
 * first checks through fstat that the path is a non-empty regular file, and closes the descriptor
 * on every path after opening it.
 */
#include "pictures/PictureLoader.h"

#include "ByteSource.h"
#include "Decoded.h"
#include "JpegDecoder.h"
#include "PngDecoder.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pictures {
namespace {

// Line breaks, which decoder or system messages may carry, become spaces so the message stays on
// one line: a reason of "bad\nchunk" for a.png gives "cannot read a.png: bad chunk".
PictureError errorFor(const std::string& name, const std::string& reason) {
    std::string message = "cannot read " + name + ": " + reason;
    for (char& c : message)
        if (c == '\n' || c == '\r') c = ' ';
    return {message};
}

// Why a file that is not a regular file cannot be a picture.
const char* notAFile(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder, not a file";
    if (S_ISFIFO(mode)) return "it is a FIFO, not a file";
    if (S_ISSOCK(mode)) return "it is a socket, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
    return "it is not a regular file";
}

// Tells the format from the first bytes and hands the rest to its decoder.
Decoded decodeFrom(ByteSource& source, const Limits& limits, WantedSize wanted) {
    uint8_t head[8];
    // Eight bytes is the PNG signature, while JPEG needs only three; at the end of the source
    // fewer come back, and the checks below sort that out.
    const std::size_t n = readFully(source, head, sizeof head);
    if (!source.error().empty()) return {{}, source.error()};
    if (n == 0) return {{}, "the file is empty"};
    if (n == sizeof head && png_sig_cmp(head, 0, sizeof head) == 0)
        return decodePng(source, limits, wanted);
    if (n >= 3 && head[0] == 0xff && head[1] == 0xd8 && head[2] == 0xff)
        return decodeJpeg(source, head, n, limits, wanted);
    // Bytes that all match the start of the PNG signature, such as a 5-byte file holding its first
    // five, count as a cut-off PNG rather than an unknown format.
    if (png_sig_cmp(head, 0, n) == 0) return {{}, "the file ends before the picture does"};
    return {{}, "not a PNG or JPEG picture"};
}

PictureResult resultOf(Decoded decoded, const std::string& name) {
    if (!decoded.reason.empty()) return errorFor(name, decoded.reason);
    return std::move(decoded.picture);
}

} // namespace

std::string overLimitReason(std::uint64_t width, std::uint64_t height, const Limits& limits) {
    return "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, more than the limit of " + std::to_string(limits.maxPixels) + " pixels";
}

PictureResult loadPicture(const std::string& path, const Limits& limits, WantedSize wanted) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever if none comes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errorFor(path, std::strerror(errno));
    struct stat status {};
    Decoded decoded;
    if (fstat(fd, &status) != 0)
        decoded.reason = std::strerror(errno);
    else if (!S_ISREG(status.st_mode))
        decoded.reason = notAFile(status.st_mode);
    else if (status.st_size == 0)
        decoded.reason = "the file is empty";
    else {
        // The source's scope ends with this block, before the descriptor is closed below.
        FileSource source(fd);
        decoded = decodeFrom(source, limits, wanted);
    }
    ::close(fd);
    return resultOf(std::move(decoded), path);
}

PictureResult decodePicture(const uint8_t* data, std::size_t size, const std::string& name,
                            const Limits& limits, WantedSize wanted) {
    MemorySource source(data, size);
    return resultOf(decodeFrom(source, limits, wanted), name);
}

} // namespace pictures
