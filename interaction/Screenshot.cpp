#include "Screenshot.h"

#include "PngWriter.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace {

// Empty when no name is free, or when the folder cannot be looked into.
std::string freeScreenshotPath(const std::string& folder) {
    for (int n = 1; n <= 9999; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "water-%04d.png", n);
        const std::string path = (std::filesystem::path(folder) / name).string();
        struct stat info;
        if (lstat(path.c_str(), &info) == 0) continue; // taken, even by a dangling link
        // Free; or the folder is missing, which the write then reports. Any other failure to
        // look gives no name rather than risk one that is taken.
        return errno == ENOENT ? path : "";
    }
    return "";
}

} // namespace

std::string saveScreenshot(const CoreSurfaceBuffer& pixels, const std::string& folder,
                           std::string& error) {
    const std::string path = freeScreenshotPath(folder);
    if (path.empty()) {
        error = "no free name water-NNNN.png in " + folder;
        return "";
    }
    error = writePng565(pixels, path);
    return error.empty() ? path : "";
}
