// Which folder the scene reads its images from: the one set in the process, the environment's,
// or the build's default.
#include "ImageFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

TEST(ImageFolder, SetFolderThenEnvironmentThenBuildDefault) {
    const struct {
        const char* name;
        std::optional<std::string> environment; // nullopt: unset
        std::string set;
        std::string expected;
    } cases[] = {
        {"nothing chosen", std::nullopt, "", WATER_IMAGE_DIR},
        {"an empty variable is no choice", "", "", WATER_IMAGE_DIR},
        {"the environment", "/from/environment", "", "/from/environment"},
        {"set in the process, over the environment", "/from/environment", "/set", "/set"},
        {"set in the process, nothing else", std::nullopt, "/set", "/set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.environment)
            setenv("WATER_IMAGE_DIR", c.environment->c_str(), 1);
        else
            unsetenv("WATER_IMAGE_DIR");
        setImageFolder(c.set);
        EXPECT_EQ(imageFolder(), c.expected);
    }
    setImageFolder("");
    unsetenv("WATER_IMAGE_DIR");
}

} // namespace
