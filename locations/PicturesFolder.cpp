#include "PicturesFolder.h"

#include <glib.h>

#include <filesystem>
#include <system_error>

namespace {

bool isFolder(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

} // namespace

std::string userPicturesFolder() {
    // GLib reads user-dirs.dirs as the desktop does, with its quoting and $HOME rules.
    const char* configured = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES);
    if (configured != nullptr && isFolder(configured)) return configured;
    const std::string home = g_get_home_dir();
    const std::string pictures = home + "/Pictures";
    return isFolder(pictures) ? pictures : home;
}
