// The user's pictures folder, where screenshots go when the program has no working folder of
// its own (started from a desktop menu).
#pragma once

#include <string>

// The XDG pictures folder (XDG_PICTURES_DIR in $XDG_CONFIG_HOME/user-dirs.dirs, as
// xdg-user-dir PICTURES reads it) when it names an existing folder; else ~/Pictures when that
// exists; else the home folder.
std::string userPicturesFolder();
