// Where the scene view reads sky.raw and stone3.raw.
#pragma once

#include <string>

// The folder given to setImageFolder; otherwise the environment variable WATER_IMAGE_DIR
// when it is set and not empty; otherwise the folder chosen at build time (the CMake setting
// of the same name).
std::string imageFolder();

// Overrides the environment and the build setting for this process; an empty folder undoes
// that. Tests point the scene at their fixture images with it.
void setImageFolder(const std::string& folder);

// The folder chosen at build time, whatever the environment or the process chose.
std::string buildTimeImageFolder();
