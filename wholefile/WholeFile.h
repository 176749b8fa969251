// A file that appears under its name only once it is complete: the data goes to a temporary
// file in the same folder, which is flushed to disk and then renamed over the name. A reader
// therefore sees the earlier file of that name, or none, until the new one is whole; on any
// failure the temporary file is removed and the earlier file stays as it was.
#pragma once

#include <cstddef>
#include <string>

// Flushes to disk everything written on the file system that holds `path`'s folder (syncfs):
// one sync for a run's many files. "" or one line naming the folder and the reason.
std::string syncFileSystemOf(const std::string& path);

class WholeFile {
  public:
    // Creates the temporary file next to `path`; error() says why when that fails.
    explicit WholeFile(std::string path);
    // Removes the temporary file unless commit() succeeded.
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // Appends bytes. False once anything failed; later writes then do nothing.
    bool write(const void* data, std::size_t size);
    // Flushes the data to disk and renames the file into place. Returns "" on success,
    // otherwise the error (as error() does), with the temporary file removed.
    std::string commit();
    // For many files synced at once: closes the complete file without flushing it to disk and
    // keeps it under its temporary name. After one syncFileSystemOf() for all of them, publish()
    // renames each into place, so a crash leaves whole files or temporary ones, never a name
    // over data that did not reach the disk. "" or the error.
    std::string closeUnsynced();
    std::string publish();
    // Gives up: removes the temporary file and records why; commit() then reports `reason`.
    void abandon(const std::string& reason);

    // The temporary file's name, for a writer that opens the file itself (FFmpeg reopens it by
    // name to move its index to the front). commit() flushes what it wrote too: the data is
    // the same file's, whichever descriptor wrote it.
    const std::string& temporaryPath() const { return temporary_; }

    // Empty, or one line: "cannot write PATH: REASON" (REASON as strerror gives it).
    const std::string& error() const { return error_; }

  private:
    std::string close();
    void fail(const std::string& reason);
    void discard();

    std::string path_;
    std::string temporary_;
    int fd_ = -1;
    bool committed_ = false;
    bool closed_ = false;
    std::string error_;
};
