// In a web page the browser decodes pictures and the page hands over their pixels: there is no
// file for the program to read.
#include "ScenePictureFiles.h"

pictures::PictureResult loadScenePicture(const std::string& path, int /*screenWidth*/,
                                         int /*screenHeight*/) {
    return pictures::PictureError{"cannot read " + path +
                                  ": a page gives its pictures' pixels, not files"};
}

bool loadStartPictures(const std::string& floorPath, const std::string& skyPath, int screenWidth,
                       int screenHeight, InteractiveWaterApp::Settings& /*settings*/,
                       std::string& error) {
    for (const std::string* path : {&floorPath, &skyPath}) {
        if (path->empty()) continue;
        error = loadScenePicture(*path, screenWidth, screenHeight).error().message;
        return false;
    }
    return true;
}

// A page's recording names the pictures it showed; the page has no files to read them from, and
// its replay shows the scene's own, said once.
bool loadRecordedPictures(const recording::Recording& /*recording*/,
                          const std::string& /*recordingPath*/,
                          std::map<std::string, pictures::Picture>& /*pictures*/,
                          std::string& /*error*/) {
    return true;
}
