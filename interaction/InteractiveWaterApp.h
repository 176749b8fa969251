// The demo application with the water to play with: the interactive scene view, its keys,
// and the frame rate in the window title.
#pragma once

#include "FrameRateMeter.h"
#include "GLViewTestApp.h"
#include "InteractiveWaterView.h"
#include "KeyCommands.h"
#include "PlaySession.h"

#include "platform/FileDrop.h"
#include "platform/KeyResponder.h"
#include "platform/PagePicture.h"
#include "platform/ScriptCommand.h"

#include "pictures/Picture.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class InteractiveWaterApp : public GLViewTestApp,
                            public platform::KeyResponder,
                            public platform::ScriptCommandResponder,
                            public platform::FileDropResponder,
                            public platform::PagePictureResponder {
  public:
    // How a run starts; the run's application factory carries them.
    struct Settings {
        // What to play and whether to record (a command line's drops, rain and clear water are
        // a script too); none: the person plays alone, with rain from a seed of the clock.
        std::shared_ptr<PlaySession> session;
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

    // Launches as the scene application does, then says why the scene has no water, if so.
    void applicationDidFinishLaunching(NSObject* notification) override;
    void keyDown(const platform::KeyEvent& key) override;
    void perform(KeyCommand command);
    // A page script's request (the web component's methods): the same changes as the keys,
    // but set rather than toggled, and a drop at a screen point as a click makes.
    void scriptCommand(const platform::ScriptCommand& command) override;
    // A picture file dropped on the window becomes the floor; one that cannot be read is
    // named with the reason, and the floor stays as it was.
    void fileDropped(const std::string& path) override;
    // A picture a page decoded becomes the floor (as a dropped file does) or the sky.
    void pagePicture(const platform::PagePicture& picture) override;
    // The scene's timer tick, which also keeps the frame rate in the title.
    void update() override;
    // Ends the session (its last digest) before the scene goes.
    void applicationWillTerminate() override;

    InteractiveWaterView* view() const;

  protected:
    // The interactive view, with this run's settings.
    TestGLView* newSceneView() override;

  private:
    // A new floor shown, named on the terminal and in the title, with clear water turned on
    // (and recorded, the picture by recordedName) so that it is seen. False during a replay,
    // which takes no input.
    bool acceptsPicture() const;
    void showFloor(pictures::Picture picture, const std::string& name,
                   const std::string& recordedName);

    Settings settings_;
    FrameRateMeter meter_;
    // Why the scene could not load its images ("cannot read PATH: REASON"), or empty; kept in
    // the title, where the frame rate would hide it.
    std::string imageProblem_;
    std::string floorName_; // the floor picture's file, for the title; empty: the scene's
};
