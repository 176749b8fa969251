// A recording's file, written whole or not at all: opened before the run so that a folder that
// cannot take it is reported before any window opens, committed at the run's end. A page has
// no files: there the page's API hands recordings over as text.
#pragma once

#include "recording/Recording.h"

#include <memory>
#include <string>

class WholeFile;

class RecordingFile {
  public:
    // Creates the temporary file; error() says why when that fails.
    explicit RecordingFile(const std::string& path);
    ~RecordingFile();
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    const std::string& error() const { return error_; }
    // Writes the recording and renames it into place; "" or the error.
    std::string commit(const recording::Recording& recording);

  private:
    std::unique_ptr<WholeFile> file_;
    std::string error_;
};
