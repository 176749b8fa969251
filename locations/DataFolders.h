// Where a program finds the files it reads when they are not in its working folder: next to
// its own executable as installed (<bin>/../share/water-demo), then the XDG data folders.
#pragma once

#include <string>
#include <vector>

// What the search looks at, gathered from the process (thisProcessDataSearch) or given by a
// test.
struct DataSearch {
    std::string executable; // the program's own file, as /proc/self/exe names it; may be empty
    std::string dataHome;   // $XDG_DATA_HOME; empty when unset
    std::string dataDirs;   // $XDG_DATA_DIRS; empty when unset
    std::string home;       // $HOME; empty when unset
};

DataSearch thisProcessDataSearch();

// The installed data folder next to the executable: <its folder>/../share/water-demo; empty
// when the executable is not known.
std::string folderBesideExecutable(const DataSearch& search);

// $XDG_DATA_HOME/water-demo (default ~/.local/share), then each of $XDG_DATA_DIRS/water-demo
// (default /usr/local/share:/usr/share), in order. Relative entries are ignored, as the XDG
// base directory rules ask.
std::vector<std::string> xdgDataFolders(const DataSearch& search);

// The first folder that holds every one of `files` (as regular files, or links to them);
// empty when none does.
std::string firstFolderHolding(const std::vector<std::string>& folders,
                               const std::vector<std::string>& files);
