/*
 * Gathers the working folder, whether it is writable and the image-folder settings from the
 * process, lets chooseRunFolders decide, then applies the choice: the image folder is set first,
 * and a failed chdir clears mapFolder so the returned choice shows the program stayed.
 */
#include "ProgramFolders.h"

#include "ImageFolder.h"
#include "PicturesFolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

RunFolders settleRunFolders(const char* program) {
    RunPlaces places;
    std::error_code error;
    const std::filesystem::path working = std::filesystem::current_path(error);
    if (!error) places.workingFolder = working.string();
    // An unnamed working folder counts as not writable without asking.
    places.workingFolderWritable =
        !places.workingFolder.empty() && access(places.workingFolder.c_str(), W_OK) == 0;
    const char* images = std::getenv("WATER_IMAGE_DIR");
    places.imageFolderFromEnvironment = images != nullptr && images[0] != '\0';
    places.buildTimeImageFolder = buildTimeImageFolder();

    RunFolders run = chooseRunFolders(thisProcessDataSearch(), places, userPicturesFolder);
    if (!run.imageFolder.empty()) setImageFolder(run.imageFolder);
    if (!run.mapFolder.empty() && chdir(run.mapFolder.c_str()) != 0) {
        std::fprintf(stderr, "%s: cannot enter the data folder %s: %s\n", program,
                     run.mapFolder.c_str(), std::strerror(errno));
        run.mapFolder.clear();
    }
    return run;
}
