/*
 * The demo application around the interactive water view: it builds the view from the run's
 * settings, turns keys, page script commands, dropped files and page pictures into changes to the
 * view, and keeps the frame rate and any image problem in the window title. With a PlaySession,
 * each input that changes the drawing is first put to acceptsInput at the view's current frame
 * count. If it is taken, it is noted with that frame and with what it did, so a replay refuses
 * live input and a recording holds the effect rather than the key. Without a session, input goes
 * straight to the view.
 */
#include "InteractiveWaterApp.h"

#include "SceneImageFiles.h"
#include "ScenePictureFiles.h"
#include "Screenshot.h"
#include "TestGLView.h"

#include "platform/WindowControl.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <utility>

namespace {

// What a key did, on the terminal the demo was started from.
void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Flushed at once, so each line shows up as it happens even when stdout is buffered, as it is
    // when piped.
    std::fflush(stdout);
}

} // namespace

TestGLView* InteractiveWaterApp::newSceneView() {
    // The run's settings are plain flags and a schedule: they may be given before set-up.
    auto* view = new InteractiveWaterView;
    if (PlaySession* session = settings_.session.get()) {
        session->attach(*view);
        // The lambda holds the raw session pointer; settings_.session owns it for the
        // application's life. A window touch is noted at the frame it arrives in, before the view
        // handles it.
        view->setTouchFilter([session, view](recording::Event::Kind phase, const GSEvent& touch) {
            if (!session->acceptsInput(view->framesDrawn())) return false;
            session->noteTouch(phase, touch, view->framesDrawn());
            return true;
        });
    } else {
        // Only a run without a session seeds its rain from the clock, so each such run rains
        // differently.
        view->setRainSeed(static_cast<std::uint64_t>(
            std::chrono::steady_clock::now().time_since_epoch().count()));
    }
    // A person's floor is there to be seen: clear water shows it, unless the session's script
    // (a recording, or the command line's) says otherwise.
    using K = recording::Event::Kind;
    if (settings_.floor) {
        view->setFloor(*settings_.floor);
        floorName_ = settings_.floorName;
        say("floor picture: " + settings_.floorName);
        // Without a session clear water is simply turned on; with one, only the picture is noted
        // at frame 0, and clear water is left to the session's script.
        if (settings_.session == nullptr)
            view->setClearWater(true);
        else
            settings_.session->notePicture(K::Floor, settings_.floorName, 0);
    }
    if (settings_.sky) {
        view->setSky(*settings_.sky);
        say("sky picture: " + settings_.skyName);
        if (settings_.session != nullptr)
            settings_.session->notePicture(K::Sky, settings_.skyName, 0);
    }
    return view;
}

void InteractiveWaterApp::applicationDidFinishLaunching(NSObject* notification) {
    GLViewTestApp::applicationDidFinishLaunching(notification);
    // Without its images the scene shows only the clear colour, and its own message names
    // neither file nor reason: this line does, after it, on the terminal and in the title.
    if (sceneImageProblem().empty()) return;
    // Kept so that update can go on appending it to the title after each frame rate reading.
    imageProblem_ = "cannot read " + sceneImageProblem();
    // stdout is flushed first so that earlier messages print before this one on a shared terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", settings_.title.c_str(), imageProblem_.c_str());
    platform::setWindowTitle(settings_.title + ": " + imageProblem_);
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
        // With no '/', find_last_of gives npos and npos + 1 wraps to 0, so the whole name is kept:
        // "pics/sea.png" gives "sea.png", "sea.png" stays "sea.png", and an empty name adds no " -
        // " separator.
        const std::string floor = floorName_.substr(floorName_.find_last_of('/') + 1);
        // snprintf cuts the title at 159 characters rather than overrun the buffer.
        std::snprintf(title, sizeof title, "%s%s%s - %.0f frames/s%s", settings_.title.c_str(),
                      floor.empty() ? "" : " - ", floor.c_str(), rate,
                      v->paused() ? " (paused)" : "");
        platform::setWindowTitle(imageProblem_.empty() ? title : title + (": " + imageProblem_));
    }
}

void InteractiveWaterApp::applicationWillTerminate() {
    InteractiveWaterView* v = view();
    // Runs before the base class's own termination, with the final frame count and the water's
    // state.
    if (settings_.session && v != nullptr && gFlotte != nullptr)
        settings_.session->finish(v->framesDrawn(), *gFlotte);
    GLViewTestApp::applicationWillTerminate();
}

bool InteractiveWaterApp::acceptsPicture() const {
    // A new picture changes what is drawn: refused during a replay as the other input is.
    const InteractiveWaterView* v = view();
    // Also covers fileDropped and pagePicture, which call view() without checking it themselves.
    if (v == nullptr) return false;
    PlaySession* session = settings_.session.get();
    return session == nullptr || session->acceptsInput(v->framesDrawn());
}

void InteractiveWaterApp::showFloor(pictures::Picture picture, const std::string& name,
                                    const std::string& recordedName) {
    InteractiveWaterView* v = view();
    PlaySession* session = settings_.session.get();
    // The picture goes in first, then is noted at the current frame under recordedName, which may
    // differ from the name shown.
    v->setFloor(std::move(picture));
    if (session != nullptr)
        session->notePicture(recording::Event::Kind::Floor, recordedName, v->framesDrawn());
    floorName_ = name;
    say("floor picture: " + name);
    // Clear water is switched, announced and recorded only when it was off, so showing several
    // pictures in a row records ClearWaterOn once.
    if (!v->clearWater()) {
        v->setClearWater(true);
        if (session != nullptr)
            session->note(recording::Event::Kind::ClearWaterOn, v->framesDrawn());
        say("clear water on");
    }
}

void InteractiveWaterApp::fileDropped(const std::string& path) {
    if (!acceptsPicture()) return;
    const CGSize size = view()->frame().size;
    // Decoded at the view's current size, the size the floor texture is made for.
    pictures::PictureResult picture = loadScenePicture(path, int(size.width), int(size.height));
    if (!picture) {
        std::fprintf(stderr, "%s: %s\n", settings_.title.c_str(), picture.error().message.c_str());
        return;
    }
    // The recording keeps the absolute path, so a replay from another working directory finds the
    // file; the terminal and the title get the path as dropped.
    showFloor(std::move(*picture), path, std::filesystem::absolute(path).string());
}

void InteractiveWaterApp::pagePicture(const platform::PagePicture& given) {
    if (!acceptsPicture() || given.rgba == nullptr) return;
    pictures::Picture picture;
    picture.width = given.width;
    picture.height = given.height;
    picture.channels = 4;
    // The bytes are moved out through given.rgba, a pointer, even though given itself is const.
    picture.pixels = std::move(*given.rgba); // the page's copy is not needed again
    // A pixel count that is not width * height * 4 (a 2 x 3 picture needs 24 bytes) drops the
    // picture, and nothing changes.
    if (picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height) * 4)
        return;
    // A page's picture is recorded by the name it was given (a URL or a file's name).
    if (given.role == platform::PagePicture::Role::Sky) {
        view()->setSky(std::move(picture));
        if (PlaySession* session = settings_.session.get())
            session->notePicture(recording::Event::Kind::Sky, given.name, view()->framesDrawn());
        say("sky picture: " + given.name);
        return;
    }
    showFloor(std::move(picture), given.name, given.name);
}

void InteractiveWaterApp::keyDown(const platform::KeyEvent& key) {
    const std::optional<KeyCommand> command = commandForKey(key);
    if (!command) return;
    InteractiveWaterView* v = view();
    PlaySession* session = settings_.session.get();
    // Only these four change what is drawn; screenshot, full screen and help run even during a
    // replay and are never recorded.
    const bool drawn = *command == KeyCommand::TogglePause || *command == KeyCommand::Step ||
                       *command == KeyCommand::ToggleRain ||
                       *command == KeyCommand::ToggleClearWater;
    if (!drawn || session == nullptr || v == nullptr) {
        perform(*command);
        return;
    }
    // What changes the drawing is refused during a replay, and recorded with what it did.
    const long frame = v->framesDrawn();
    if (!session->acceptsInput(frame)) return;
    // step() only asks for a step while paused, so Step is recorded only when it did something.
    const bool wasPaused = v->paused();
    perform(*command);
    using K = recording::Event::Kind;
    switch (*command) {
    case KeyCommand::TogglePause:
        // Each note records the state after the toggle, not the key itself.
        session->note(v->paused() ? K::Pause : K::Resume, frame);
        break;
    case KeyCommand::Step:
        if (wasPaused) session->note(K::Step, frame);
        break;
    case KeyCommand::ToggleRain:
        session->note(v->raining() ? K::RainOn : K::RainOff, frame);
        break;
    case KeyCommand::ToggleClearWater:
        session->note(v->clearWater() ? K::ClearWaterOn : K::ClearWaterOff, frame);
        break;
    default:
        break;
    }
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
        // With no frame drawn yet, the screen surface holds no picture to save.
        if (pixels == nullptr || v->framesDrawn() == 0) {
            std::fprintf(stderr, "%s: no picture to save yet\n", settings_.title.c_str());
            break;
        }
        std::string error;
        // An empty path means failure, with the reason left in error.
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

void InteractiveWaterApp::scriptCommand(const platform::ScriptCommand& command) {
    using Kind = platform::ScriptCommand::Kind;
    using K = recording::Event::Kind;
    InteractiveWaterView* v = view();
    if (v == nullptr) return;
    // As the keys and touches a command stands for: refused during a replay, and recorded
    // with what it did (a command that changes nothing is not recorded).
    PlaySession* session = settings_.session.get();
    const long frame = v->framesDrawn();
    // During a replay the whole command is refused, drops included.
    if (session != nullptr && !session->acceptsInput(frame)) return;
    const auto note = [&](K kind) {
        if (session != nullptr) session->note(kind, frame);
    };
    switch (command.kind) {
    case Kind::Drop:
        v->dropAt(command.point);
        if (session != nullptr) session->noteDrop(command.point, frame);
        break;
    case Kind::Pause:
    case Kind::Play: {
        const bool pause = command.kind == Kind::Pause;
        // Set, not toggled: a command that matches the current state is applied but not recorded.
        if (v->paused() != pause) note(pause ? K::Pause : K::Resume);
        v->setPaused(pause);
        break;
    }
    case Kind::Step:
        // As in keyDown, a step is recorded only when the water is paused and the step takes
        // effect.
        if (v->paused()) note(K::Step);
        v->step();
        break;
    case Kind::Rain:
        if (v->raining() != command.on) note(command.on ? K::RainOn : K::RainOff);
        v->setRaining(command.on);
        break;
    case Kind::ClearWater:
        if (v->clearWater() != command.on) note(command.on ? K::ClearWaterOn : K::ClearWaterOff);
        v->setClearWater(command.on);
        break;
    case Kind::ResetCamera: {
        // A double tap, as a person resets the camera: a recording holds it as those touches.
        GSEvent tap;
        // A second tap is what the view takes as a camera reset; one finger down, then none up,
        // makes a press and a release.
        tap.tapCount = 2;
        for (const K phase : {K::TouchDown, K::TouchUp}) {
            tap.fingerCount = phase == K::TouchDown ? 1 : 0;
            // handleTouch skips the touch filter, so these touches are noted here rather than by
            // the filter.
            v->handleTouch(phase, tap);
            if (session != nullptr) session->noteTouch(phase, tap, frame);
        }
        break;
    }
    }
}
