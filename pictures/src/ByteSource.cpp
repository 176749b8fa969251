/*
 * Reads picture bytes from memory or from a descriptor; readFully keeps calling either until the
 * request is met or a read gives 0.
 */
#include "ByteSource.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace pictures {

std::size_t MemorySource::read(uint8_t* buffer, std::size_t size) {
    // at_ stops at size_, so later calls return 0.
    const std::size_t n = std::min(size, size_ - at_);
    if (n > 0) std::memcpy(buffer, data_ + at_, n);
    at_ += n;
    return n;
}

std::size_t FileSource::read(uint8_t* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, size);
        if (n >= 0) return std::size_t(n);
        // A read interrupted by a signal is retried, not taken as the end.
        if (errno == EINTR) continue;
        error_ = std::strerror(errno);
        return 0;
    }
}

std::size_t readFully(ByteSource& source, uint8_t* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const std::size_t n = source.read(buffer + done, size - done);
        if (n == 0) break;
        done += n;
    }
    return done;
}

} // namespace pictures
