// Opening a file to read it, at once whatever the path names: a FIFO, a device, a folder or a
// socket is refused as a file that does not exist is, instead of blocking in open() or read()
// until a writer or the hardware answers.
#pragma once

#include <cstdio>
#include <string>

// Opens `path` for reading (close-on-exec) when it names a regular file, symbolic links
// followed. Returns the descriptor, in blocking mode as open() gives it; or -1, and `reason`
// (when given) says why: strerror's text ("No such file or directory", "Is a directory") or
// "not a regular file".
int openRegularFile(const char* path, std::string* reason = nullptr);

// The same as a stdio stream for binary reading, as fopen(path, "rb") gives it; null on failure.
std::FILE* openRegularFileStream(const char* path, std::string* reason = nullptr);
