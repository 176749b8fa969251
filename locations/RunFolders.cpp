/*
 * Decides a run's folders from plain inputs only; the user's pictures folder comes through a
 * function, so it is looked up only when the working folder is unusable.
 */
#include "RunFolders.h"

#include <filesystem>

namespace {

const std::vector<std::string> kMapFiles = {"map1.dat", "map2.dat"};
const std::vector<std::string> kImageFiles = {"sky.raw", "stone3.raw"};

// True when either map file alone is present, unlike firstFolderHolding over both, which needs
// every file.
bool holdsAMapFile(const std::string& folder) {
    for (const std::string& file : kMapFiles)
        if (!firstFolderHolding({folder}, {file}).empty()) return true;
    return false;
}

} // namespace

RunFolders chooseRunFolders(const DataSearch& search, const RunPlaces& places,
                            const std::function<std::string()>& userPictures) {
    RunFolders run;
    run.start = places.workingFolder;
    const std::string beside = folderBesideExecutable(search);
    const std::vector<std::string> xdg = xdgDataFolders(search);

    // Either map file in the working folder means the user chose it, whole or not.
    if (places.workingFolder.empty() || !holdsAMapFile(places.workingFolder)) {
        std::vector<std::string> folders = {beside};
        folders.insert(folders.end(), xdg.begin(), xdg.end());
        // Empty when no candidate holds both, which leaves the program in its working folder.
        run.mapFolder = firstFolderHolding(folders, kMapFiles);
    }
    if (!places.imageFolderFromEnvironment) {
        std::vector<std::string> folders = {beside, places.buildTimeImageFolder};
        folders.insert(folders.end(), xdg.begin(), xdg.end());
        run.imageFolder = firstFolderHolding(folders, kImageFiles);
    }

    const bool usable = !places.workingFolder.empty() && places.workingFolder != "/" &&
                        places.workingFolderWritable;
    if (!usable)
        run.pictures = userPictures();
    else
        run.pictures = run.mapFolder.empty() ? "." : places.workingFolder;
    return run;
}

std::string patternInFolder(const std::string& pattern, const std::string& folder) {
    if (pattern.empty() || pattern.front() == '/' || folder.empty()) return pattern;
    std::string escaped;
    for (char c : folder) {
        // Each % is doubled, so a folder named a%d gives a%%d/frame-%04d.png with one live field.
        if (c == '%') escaped += '%';
        escaped += c;
    }
    return (std::filesystem::path(escaped) / pattern).string();
}
