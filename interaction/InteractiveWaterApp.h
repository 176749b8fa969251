// The demo application with the water to play with: the interactive scene view, its keys,
// and the frame rate in the window title.
#pragma once

#include "FrameRateMeter.h"
#include "GLViewTestApp.h"
#include "InteractiveWaterView.h"
#include "KeyCommands.h"

#include "platform/FileDrop.h"
#include "platform/KeyResponder.h"

#include "pictures/Picture.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class InteractiveWaterApp : public GLViewTestApp,
                            public platform::KeyResponder,
                            public platform::FileDropResponder {
  public:
    // How a run starts (water-capture scripts it); the run's application factory carries them.
    struct Settings {
        bool rain = false;
        bool clearWater = false;
        struct Drop {
            float x, y; // screen point
            long frame; // from 0
        };
        std::vector<Drop> drops;
        std::string title = "water-demo";
        std::string screenshotFolder = ".";
        // A person's pictures, decoded, and the files they came from.
        std::optional<pictures::Picture> floor;
        std::optional<pictures::Picture> sky;
        std::string floorName;
        std::string skyName;
    };
    InteractiveWaterApp() = default;
    explicit InteractiveWaterApp(Settings settings) : settings_(std::move(settings)) {}

    void keyDown(const platform::KeyEvent& key) override;
    void perform(KeyCommand command);
    // A picture file dropped on the window becomes the floor; one that cannot be read is
    // named with the reason, and the floor stays as it was.
    void fileDropped(const std::string& path) override;
    // The scene's timer tick, which also keeps the frame rate in the title.
    void update() override;

    InteractiveWaterView* view() const;

  protected:
    // The interactive view, with this run's settings.
    TestGLView* newSceneView() override;

  private:
    Settings settings_;
    FrameRateMeter meter_;
    std::string floorName_; // the floor picture's file, for the title; empty: the scene's
};
