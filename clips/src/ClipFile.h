// The clip's file, whole or absent: a hidden temporary file beside the final name receives the
// bytes; commit() flushes it to disk and renames it into place, and anything else removes it.
#pragma once

#include <cstddef>
#include <string>

namespace clips {

class ClipFile {
  public:
    // Creates the temporary file; error() says why when that fails.
    explicit ClipFile(std::string path);
    ~ClipFile(); // removes the temporary file unless committed
    ClipFile(const ClipFile&) = delete;
    ClipFile& operator=(const ClipFile&) = delete;

    // The temporary file's name, for an encoder that writes the file itself (FFmpeg reopens it
    // by name to move its index to the front).
    const std::string& temporaryPath() const { return temporary_; }
    // Appends bytes; false, with error() set and the file removed, when the write fails.
    bool write(const void* data, std::size_t size);
    // Flushes the file to disk, closes it and renames it over the final name; false, with
    // error() set and the file removed, when any of these fails.
    bool commit();
    // Removes the temporary file, recording `reason` as the error unless one is recorded.
    void discard(const std::string& reason);

    // Empty, or one line: "cannot write PATH: REASON".
    const std::string& error() const { return error_; }

  private:
    void failWithErrno();

    std::string path_;
    std::string temporary_;
    int fd_ = -1;
    bool committed_ = false;
    std::string error_;
};

} // namespace clips
