#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

int failWith(std::string* reason, const char* why) {
    if (reason != nullptr) *reason = why;
    return -1;
}

} // namespace

int openRegularFile(const char* path, std::string* reason) {
    // O_NONBLOCK: opening a FIFO without a writer, or a device that waits for its line, returns
    // at once. O_NOCTTY: a terminal named here never becomes the controlling one.
    int fd;
    do {
        fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return failWith(reason, std::strerror(errno));
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        return failWith(reason, std::strerror(error));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return failWith(reason,
                        S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "not a regular file");
    }
    // A regular file's reads never wait; the flag goes so that the descriptor is as open() gives.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::FILE* openRegularFileStream(const char* path, std::string* reason) {
    const int fd = openRegularFile(path, reason);
    if (fd < 0) return nullptr;
    std::FILE* stream = ::fdopen(fd, "rb");
    if (stream == nullptr) {
        failWith(reason, std::strerror(errno));
        ::close(fd);
    }
    return stream;
}
