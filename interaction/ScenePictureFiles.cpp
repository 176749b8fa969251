#include "ScenePictureFiles.h"

#include "FloorPlacement.h"

#include "pictures/PictureLoader.h"

#include <utility>

pictures::PictureResult loadScenePicture(const std::string& path, int screenWidth,
                                         int screenHeight) {
    const int side = floorTextureSide(screenWidth, screenHeight, 1 << 30);
    return pictures::loadPicture(path, pictures::Limits{}, pictures::WantedSize{side, side});
}

bool loadStartPictures(const std::string& floorPath, const std::string& skyPath, int screenWidth,
                       int screenHeight, InteractiveWaterApp::Settings& settings,
                       std::string& error) {
    const auto load = [&](const std::string& path, std::optional<pictures::Picture>& into) {
        if (path.empty()) return true;
        pictures::PictureResult picture = loadScenePicture(path, screenWidth, screenHeight);
        if (!picture) {
            error = picture.error().message;
            return false;
        }
        into = std::move(*picture);
        return true;
    };
    if (!load(floorPath, settings.floor) || !load(skyPath, settings.sky)) return false;
    settings.floorName = floorPath;
    settings.skyName = skyPath;
    return true;
}
