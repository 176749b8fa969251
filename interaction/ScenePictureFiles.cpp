/*
 * Reads a person's floor and sky picture files, each decoded at the floor texture's side for a
 * given screen. The pictures go into a run's start settings, or into a map of every picture a
 * recording names.
 */
#include "ScenePictureFiles.h"

#include "FloorPlacement.h"

#include "pictures/PictureLoader.h"

#include <filesystem>
#include <utility>

pictures::PictureResult loadScenePicture(const std::string& path, int screenWidth,
                                         int screenHeight) {
    // The 1 << 30 limit puts no device cap on the side, so the decoded size follows the screen
    // alone.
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
    // The floor is read first, and a failure stops there: the sky is not read and the floor's
    // error is the one reported.
    if (!load(floorPath, settings.floor) || !load(skyPath, settings.sky)) return false;
    // Named in full: the working folder may change before the run, and a recording names them.
    const auto fullName = [](const std::string& path) {
        // absolute keeps an empty path empty, so a picture that was not given gets no name.
        return path.empty() ? path : std::filesystem::absolute(path).string();
    };
    settings.floorName = fullName(floorPath);
    settings.skyName = fullName(skyPath);
    return true;
}

bool loadRecordedPictures(const recording::Recording& recording, const std::string& recordingPath,
                          std::map<std::string, pictures::Picture>& pictures, std::string& error) {
    // For a recording path with no folder, such as rec.txt, parent_path is empty, so the names
    // stay relative to the working folder.
    const std::filesystem::path folder = std::filesystem::path(recordingPath).parent_path();
    for (const recording::Event& e : recording.events) {
        if (e.kind != recording::Event::Kind::Floor && e.kind != recording::Event::Kind::Sky)
            continue;
        // A picture named by several lines is read only once.
        if (pictures.count(e.picture) != 0) continue;
        const std::filesystem::path path = folder / e.picture; // an absolute name stays itself
        pictures::PictureResult picture =
            loadScenePicture(path.string(), recording.width, recording.height);
        if (!picture) {
            error = picture.error().message + " (the " +
                    (e.kind == recording::Event::Kind::Floor ? "floor" : "sky") + " from frame " +
                    std::to_string(e.frame) + ")";
            return false;
        }
        pictures.emplace(e.picture, std::move(*picture));
    }
    return true;
}
