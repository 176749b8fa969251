// The user's pictures folder as the desktop configures it. GLib reads the home and
// configuration folders once per process, so each case runs in a child of its own.
#include "PicturesFolder.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// userPicturesFolder() in a child with HOME and XDG_CONFIG_HOME set as given.
std::string picturesFolderWith(const fs::path& home, const fs::path& config) {
    int out[2];
    if (pipe(out) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        const std::string folder = userPicturesFolder();
        const bool ok = write(out[1], folder.data(), folder.size()) == ssize_t(folder.size());
        _exit(ok ? 0 : 1);
    }
    close(out[1]);
    std::string folder;
    char chunk[256];
    for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;)
        folder.append(chunk, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? folder : "child failed";
}

TEST(PicturesFolder, UserDirsThenPicturesInHomeThenHome) {
    const struct {
        const char* name;
        const char* userDirsLine; // nullptr: no user-dirs.dirs
        const char* made;         // a folder under home that exists, or nullptr
        const char* expected;     // under home; "" is home itself
    } cases[] = {
        {"configured and present", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "Bilder", "Bilder"},
        {"configured but missing: ~/Pictures", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "Pictures",
         "Pictures"},
        {"no configuration: ~/Pictures", nullptr, "Pictures", "Pictures"},
        {"no configuration, no ~/Pictures: home", nullptr, nullptr, ""},
        {"configured to something else only: home", "XDG_MUSIC_DIR=\"$HOME/Music\"", "Music", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path home = makeScratchFolder("PicturesFolder");
        const fs::path config = home / "config";
        fs::create_directories(config);
        if (c.userDirsLine != nullptr)
            std::ofstream(config / "user-dirs.dirs") << c.userDirsLine << "\n";
        if (c.made != nullptr) fs::create_directories(home / c.made);
        const fs::path expected = c.expected[0] == '\0' ? home : home / c.expected;
        EXPECT_EQ(picturesFolderWith(home, config), expected.string());
        fs::remove_all(home);
    }
}

} // namespace
