// Files a person might give or drop as a picture that are none, for the programs' tests: the
// kinds the programs must refuse with one line, each with a part of the reason that line gives.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct BadPictureFile {
    std::string name;
    std::filesystem::path path;
    std::string reason;
};

// Written into `folder`. The unreadable one binds only a program that obeys permissions
// (subprocess::Options::obeyPermissions).
std::vector<BadPictureFile> makeBadPictureFiles(const std::filesystem::path& folder);
