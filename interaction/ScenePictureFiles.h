// A person's picture files for the floor and the sky, read for a screen of a given size.
#pragma once

#include "InteractiveWaterApp.h"

#include "pictures/Picture.h"
#include "recording/Recording.h"

#include <map>

#include <string>

// The picture in the file, decoded no larger than the floor texture of that screen needs (a
// JPEG at a power-of-two fraction that still covers it), or why not in one line: "cannot read
// PATH: REASON".
pictures::PictureResult loadScenePicture(const std::string& path, int screenWidth,
                                         int screenHeight);

// The pictures a run starts with, into the run's settings (a run then turns clear water on for a
// floor, through its script when it has one). Empty paths are not read. False with the first file's
// error in `error` when one cannot be read.
bool loadStartPictures(const std::string& floorPath, const std::string& skyPath, int screenWidth,
                       int screenHeight, InteractiveWaterApp::Settings& settings,
                       std::string& error);

// The pictures a recording shows, read for a screen of its size, by the names its lines give: a
// relative name from the recording's folder. False with "cannot read PATH: REASON (the floor
// from frame F)" for the first that cannot be read.
bool loadRecordedPictures(const recording::Recording& recording, const std::string& recordingPath,
                          std::map<std::string, pictures::Picture>& pictures, std::string& error);
