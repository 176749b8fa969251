#include "InteractiveWaterApp.h"

#include "ScenePictureFiles.h"
#include "Screenshot.h"

#include "platform/WindowControl.h"

#include <chrono>
#include <cstdio>
#include <utility>

namespace {

// What a key did, on the terminal the demo was started from.
void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

} // namespace

TestGLView* InteractiveWaterApp::newSceneView() {
    // The run's settings are plain flags and a schedule: they may be given before set-up.
    auto* view = new InteractiveWaterView;
    view->setRaining(settings_.rain);
    view->setClearWater(settings_.clearWater);
    for (const Settings::Drop& drop : settings_.drops)
        view->scheduleDrop(CGPoint{drop.x, drop.y}, drop.frame);
    if (settings_.floor) {
        view->setFloor(*settings_.floor);
        floorName_ = settings_.floorName;
        say("floor picture: " + settings_.floorName);
    }
    if (settings_.sky) {
        view->setSky(*settings_.sky);
        say("sky picture: " + settings_.skyName);
    }
    return view;
}

InteractiveWaterView* InteractiveWaterApp::view() const {
    return static_cast<InteractiveWaterView*>(mGLView);
}

void InteractiveWaterApp::update() {
    GLViewTestApp::update();
    InteractiveWaterView* v = view();
    if (v == nullptr) return;
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    double rate = 0;
    if (meter_.sample(now, v->framesDrawn(), rate)) {
        char title[160];
        const std::string floor = floorName_.substr(floorName_.find_last_of('/') + 1);
        std::snprintf(title, sizeof title, "%s%s%s - %.0f frames/s%s", settings_.title.c_str(),
                      floor.empty() ? "" : " - ", floor.c_str(), rate,
                      v->paused() ? " (paused)" : "");
        platform::setWindowTitle(title);
    }
}

void InteractiveWaterApp::fileDropped(const std::string& path) {
    InteractiveWaterView* v = view();
    if (v == nullptr) return;
    const CGSize size = v->frame().size;
    pictures::PictureResult picture = loadScenePicture(path, int(size.width), int(size.height));
    if (!picture) {
        std::fprintf(stderr, "%s: %s\n", settings_.title.c_str(), picture.error().message.c_str());
        return;
    }
    v->setFloor(std::move(*picture));
    floorName_ = path;
    say("floor picture: " + path);
    if (!v->clearWater()) {
        v->setClearWater(true);
        say("clear water on");
    }
}

void InteractiveWaterApp::keyDown(const platform::KeyEvent& key) {
    if (const std::optional<KeyCommand> command = commandForKey(key)) perform(*command);
}

void InteractiveWaterApp::perform(KeyCommand command) {
    InteractiveWaterView* v = view();
    switch (command) {
    case KeyCommand::TogglePause:
        if (v == nullptr) break;
        v->setPaused(!v->paused());
        say(v->paused() ? "water paused" : "water running");
        break;
    case KeyCommand::Step:
        if (v != nullptr) v->step();
        break;
    case KeyCommand::ToggleRain:
        if (v == nullptr) break;
        v->setRaining(!v->raining());
        say(v->raining() ? "rain on" : "rain off");
        break;
    case KeyCommand::ToggleClearWater:
        if (v == nullptr) break;
        v->setClearWater(!v->clearWater());
        say(v->clearWater() ? "clear water on" : "clear water off");
        break;
    case KeyCommand::Screenshot: {
        const auto* pixels =
            v != nullptr ? static_cast<const CoreSurfaceBuffer*>(v->mScreenSurface) : nullptr;
        if (pixels == nullptr || v->framesDrawn() == 0) {
            std::fprintf(stderr, "%s: no picture to save yet\n", settings_.title.c_str());
            break;
        }
        std::string error;
        const std::string path = saveScreenshot(*pixels, settings_.screenshotFolder, error);
        if (path.empty())
            std::fprintf(stderr, "%s: screenshot not saved: %s\n", settings_.title.c_str(),
                         error.c_str());
        else
            say("screenshot saved to " + path);
        break;
    }
    case KeyCommand::ToggleFullScreen:
        platform::toggleFullScreen();
        break;
    case KeyCommand::Help:
        std::fputs(keyAndMouseHelp(keyHost()).c_str(), stdout);
        std::fflush(stdout);
        break;
    }
}
