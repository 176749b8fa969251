// A fresh, empty folder of the test's own under the test temporary folder. Its name is unique
// (mkdtemp), so suites from two build trees or two ctest runs on one machine never share one.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

// A '/' in the prefix (as in a parameterised test's name) becomes '-'.
inline std::filesystem::path makeScratchFolder(std::string prefix) {
    for (char& c : prefix)
        if (c == '/') c = '-';
    std::string pattern =
        (std::filesystem::path(::testing::TempDir()) / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a folder like " + pattern);
    return pattern;
}
