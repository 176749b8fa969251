// Opening and reading the scene's two images, and remembering why they could not be loaded: the
// scene's own messages name neither the file nor the reason, and the programs say both.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Opens an image for reading ("rb"), only when the path names a regular file and without ever
// blocking (see RegularFile.h); otherwise null, and the path and the reason are noted.
std::FILE* openSceneImage(const std::string& path);

// Reads `bytes` bytes of the image; false when fewer came, and the path and the reason are
// noted ("too short: 1000 of 49152 bytes", or the read error).
bool readSceneImage(std::FILE* file, const std::string& path, char* image, std::size_t bytes);

// Notes a problem with one of the images unless one is already noted: the first one is the cause.
void noteSceneImageProblem(const std::string& path, const std::string& reason);
// The problem noted since the last forgetSceneImageProblem: "PATH: REASON", or empty.
const std::string& sceneImageProblem();
void forgetSceneImageProblem();
