#include "ClipFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace clips {

namespace {

// ".NAME.PID-N.part" in the final name's folder: hidden, and not ending in .webp or .mp4, so
// neither a file browser nor a glob takes it for a clip. The name is cut to stay within the
// file system's name limit wherever the final name does.
std::string partName(const std::string& path, unsigned attempt) {
    const std::size_t slash = path.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    constexpr std::size_t kLongestKept = 200;
    return path.substr(0, start) + "." + path.substr(start, kLongestKept) + "." +
           std::to_string(getpid()) + "-" + std::to_string(attempt) + ".part";
}

} // namespace

ClipFile::ClipFile(std::string path) : path_(std::move(path)) {
    if (path_.empty() || path_.back() == '/') {
        error_ = "cannot write " + path_ + ": " + std::strerror(EISDIR);
        return;
    }
    unsigned attempt = 0;
    do {
        temporary_ = partName(path_, attempt);
        // 0666 less the umask, as for any new file of this user.
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd_ < 0 && errno == EEXIST && ++attempt < 100);
    if (fd_ < 0) {
        temporary_.clear(); // none of ours exists
        failWithErrno();
    }
}

ClipFile::~ClipFile() {
    if (!committed_) discard("abandoned");
}

bool ClipFile::write(const void* data, std::size_t size) {
    if (fd_ < 0) return false;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failWithErrno();
            return false;
        }
        // After a short write the next attempt says why (a full disk, the file-size limit).
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ClipFile::commit() {
    if (fd_ < 0) return false;
    int result;
    do {
        result = ::fsync(fd_);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        failWithErrno();
        return false;
    }
    // close() can report a delayed write error; after EINTR the descriptor is closed anyway.
    result = ::close(fd_);
    fd_ = -1;
    if ((result != 0 && errno != EINTR) || ::rename(temporary_.c_str(), path_.c_str()) != 0) {
        failWithErrno();
        return false;
    }
    committed_ = true;
    return true;
}

void ClipFile::discard(const std::string& reason) {
    if (error_.empty()) error_ = "cannot write " + path_ + ": " + reason;
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

void ClipFile::failWithErrno() {
    discard(std::strerror(errno));
}

} // namespace clips
