// The image folder, chosen at run time over a default compiled in.
#include "ImageFolder.h"

#include <cstdlib>

#ifndef WATER_IMAGE_DIR
#error "WATER_IMAGE_DIR must name the default folder that holds sky.raw and stone3.raw"
#endif

namespace {

// A function-local static exists before its first use, whatever the order of static
// initialisation; empty means no folder was set.
std::string& chosenFolder() {
    static std::string folder;
    return folder;
}

} // namespace

std::string imageFolder() {
    if (!chosenFolder().empty()) return chosenFolder();
    const char* fromEnvironment = std::getenv("WATER_IMAGE_DIR");
    // An empty environment value counts as unset and falls through to the build default.
    if (fromEnvironment != nullptr && fromEnvironment[0] != '\0') return fromEnvironment;
    return WATER_IMAGE_DIR;
}

void setImageFolder(const std::string& folder) {
    chosenFolder() = folder;
}

std::string buildTimeImageFolder() {
    return WATER_IMAGE_DIR;
}
