/*
 * Opens and reads the scene images so that each failure is kept as "PATH: REASON" in one
 * process-wide string. Only the first problem since forgetSceneImageProblem is kept, so a later
 * failure cannot hide the cause. Callers clear it before a load and read it after.
 */
#include "SceneImageFiles.h"

#include "RegularFile.h"

#include <cerrno>
#include <cstring>

namespace {

std::string& noted() {
    static std::string problem;
    return problem;
}

} // namespace

std::FILE* openSceneImage(const std::string& path) {
    std::string reason;
    std::FILE* file = openRegularFileStream(path.c_str(), &reason);
    if (file == nullptr) noteSceneImageProblem(path, reason);
    return file;
}

bool readSceneImage(std::FILE* file, const std::string& path, char* image, std::size_t bytes) {
    const std::size_t read = std::fread(image, 1, bytes, file);
    if (read == bytes) return true;
    // ferror tells a read error from a file that simply ended early; errno is read right after the
    // failed fread.
    if (std::ferror(file) != 0)
        noteSceneImageProblem(path, std::strerror(errno));
    else
        noteSceneImageProblem(path, "too short: " + std::to_string(read) + " of " +
                                        std::to_string(bytes) + " bytes");
    return false;
}

void noteSceneImageProblem(const std::string& path, const std::string& reason) {
    if (noted().empty()) noted() = path + ": " + reason;
}

const std::string& sceneImageProblem() {
    return noted();
}

void forgetSceneImageProblem() {
    noted().clear();
}
