#include "Screenshot.h"

#include "PngWriter.h"

#include <cstdio>
#include <filesystem>

std::string freeScreenshotPath(const std::string& folder) {
    namespace fs = std::filesystem;
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "water-%04d.png", n);
        const fs::path path = fs::path(folder) / name;
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(path, ec)) && !ec) return path.string();
        if (ec && n > 100000) return "";
    }
}

std::string saveScreenshot(const CoreSurfaceBuffer& pixels, const std::string& folder,
                           std::string& error) {
    const std::string path = freeScreenshotPath(folder);
    if (path.empty()) {
        error = "no free file name for a screenshot in " + folder;
        return "";
    }
    error = writePng565(pixels, path);
    return error.empty() ? path : "";
}
