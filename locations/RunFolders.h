// Where one run of a program reads its four files and writes its pictures.
//
// map1.dat and map2.dat are read from the working folder. When it holds neither, the program
// changes into the first data folder that holds both: the one beside its executable
// (<bin>/../share/water-demo), then $XDG_DATA_HOME/water-demo, then each $XDG_DATA_DIRS entry.
// sky.raw and stone3.raw come from $WATER_IMAGE_DIR when it is set; otherwise from the first
// that holds both of: the folder beside the executable, the folder chosen at build time, the
// XDG data folders; and when none does, from the build-time folder (whose error then names it).
//
// Pictures land in the folder the program was started from; when it has none that is usable
// (a start from a desktop menu: "/", a folder it cannot write, or one that no longer exists),
// in the user's pictures folder.
#pragma once

#include "DataFolders.h"

#include <functional>
#include <string>

// What the choice depends on besides the data search.
struct RunPlaces {
    std::string workingFolder; // absolute; empty when it cannot be named
    bool workingFolderWritable = false;
    bool imageFolderFromEnvironment = false; // $WATER_IMAGE_DIR is set and not empty
    std::string buildTimeImageFolder;
};

struct RunFolders {
    std::string start;       // the working folder at start; empty when it cannot be named
    std::string mapFolder;   // the folder to change into; empty: stay in the working folder
    std::string imageFolder; // empty: the image folder's own choice ($WATER_IMAGE_DIR)
    std::string pictures;    // where pictures are written: "." while the working folder is
                             // the start folder and usable, else an absolute folder
};

RunFolders chooseRunFolders(const DataSearch& search, const RunPlaces& places,
                            const std::function<std::string()>& userPictures);

// `pattern` (a file name pattern with a %d field) anchored in `folder` when it is relative, the
// folder's own % signs doubled so that they stay literal.
std::string patternInFolder(const std::string& pattern, const std::string& folder);
