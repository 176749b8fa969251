#include "StandardOutput.h"

#include <stdio_ext.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

int firstFlushError = 0;

// Whether everything written to `stream` reached its file; closing it when `close` is set.
// `error` receives errno of the failing step, or 0 when only the stream's error flag tells.
bool flushedWhole(std::FILE* stream, bool close, int& error) {
    const bool pending = __fpending(stream) != 0;
    const bool failedBefore = std::ferror(stream) != 0;
    errno = 0;
    const bool failedNow = (close ? std::fclose(stream) : std::fflush(stream)) != 0;
    error = failedNow ? errno : 0;
    // A descriptor that was closed before the program started (`>&-`) is no error as long as
    // nothing was written to it.
    if (failedBefore) return false;
    return !failedNow || (!pending && error == EBADF);
}

} // namespace

void flushStandardOutput() {
    errno = 0;
    if (std::fflush(stdout) != 0 && firstFlushError == 0) firstFlushError = errno;
}

int closeStandardOutput(const char* program, int status) {
    int error = 0;
    bool lost = false;
    if (!flushedWhole(stdout, true, error)) {
        lost = true;
        if (error == 0) error = firstFlushError;
        if (error != 0)
            std::fprintf(stderr, "%s: write error: %s\n", program, std::strerror(error));
        else
            std::fprintf(stderr, "%s: write error\n", program);
    }
    // Standard error stays open: the sanitizers and the C library may still write to it.
    if (!flushedWhole(stderr, false, error)) lost = true;
    return lost && status == 0 ? 1 : status;
}
