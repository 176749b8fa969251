#include "WholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// The temporary name: hidden and not ending in the final name's extension, so that neither a
// file browser nor a glob such as *.png takes it for a finished file. The process id and a
// counter keep two writers of one name apart. Long names are cut so that the temporary name
// stays within the file system's limit wherever the final name does.
std::string temporaryName(const std::string& path, unsigned attempt) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string_view name(path);
    if (slash != std::string::npos) name.remove_prefix(slash + 1);
    constexpr size_t kLongest = 200;
    if (name.size() > kLongest) name = name.substr(0, kLongest);
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%ld-%u.tmp", static_cast<long>(getpid()), attempt);
    return folder + "." + std::string(name) + suffix;
}

} // namespace

WholeFile::WholeFile(std::string path) : path_(std::move(path)) {
    if (path_.empty() || path_.back() == '/') {
        fail(std::strerror(EISDIR));
        return;
    }
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        temporary_ = temporaryName(path_, attempt);
        // 0666 less the umask: the permissions any newly created file of this user gets.
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0 || errno != EEXIST) break;
    }
    if (fd_ < 0) {
        const int error = errno;
        temporary_.clear(); // not ours: nothing to remove
        fail(std::strerror(error));
    }
}

WholeFile::~WholeFile() {
    if (!committed_) discard();
}

bool WholeFile::write(const void* data, std::size_t size) {
    if (!error_.empty()) return false;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(std::strerror(errno));
            return false;
        }
        // A short write is followed by another attempt, which reports the reason (a full disk,
        // the file-size limit).
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string WholeFile::commit() {
    if (!error_.empty()) return error_;
    int result;
    do {
        result = ::fsync(fd_);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        fail(std::strerror(errno));
        return error_;
    }
    if (!close().empty()) return error_;
    return publish();
}

std::string WholeFile::close() {
    // close() may report a delayed write error (network file systems); it is not retried.
    const int result = ::close(fd_);
    fd_ = -1;
    if (result != 0 && errno != EINTR) fail(std::strerror(errno));
    return error_;
}

std::string WholeFile::closeUnsynced() {
    if (!error_.empty()) return error_;
    if (!close().empty()) return error_;
    closed_ = true;
    return {};
}

std::string WholeFile::publish() {
    if (!error_.empty()) return error_;
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
        fail(std::strerror(errno));
        return error_;
    }
    committed_ = true;
    return {};
}

std::string syncFileSystemOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return "cannot sync " + folder + ": " + std::strerror(errno);
    int result;
    do {
        result = ::syncfs(fd);
    } while (result != 0 && errno == EINTR);
    const int error = errno;
    ::close(fd);
    if (result != 0) return "cannot sync " + folder + ": " + std::strerror(error);
    return {};
}

void WholeFile::abandon(const std::string& reason) {
    fail(reason);
}

void WholeFile::fail(const std::string& reason) {
    if (error_.empty()) error_ = "cannot write " + path_ + ": " + reason;
    discard();
}

void WholeFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}
