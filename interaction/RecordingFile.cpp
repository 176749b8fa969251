/*
 * Writes a recording's text through a WholeFile made at construction. Its error is kept at once,
 * so it can be reported before the run.
 */
#include "RecordingFile.h"

#include "WholeFile.h"

RecordingFile::RecordingFile(const std::string& path)
    : file_(std::make_unique<WholeFile>(path)), error_(file_->error()) {}

RecordingFile::~RecordingFile() = default;

std::string RecordingFile::commit(const recording::Recording& recording) {
    const std::string text = recording::toText(recording);
    file_->write(text.data(), text.size());
    return file_->commit();
}
