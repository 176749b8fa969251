// A page writes no files: its recordings travel as text through the page's API.
#include "RecordingFile.h"

namespace {
constexpr const char* kNoFiles =
    "a page writes no files; the page's API returns recordings as text";
}

class WholeFile {};

RecordingFile::RecordingFile(const std::string& path) : error_(path + ": " + kNoFiles) {}

RecordingFile::~RecordingFile() = default;

std::string RecordingFile::commit(const recording::Recording& /*recording*/) {
    return error_;
}
