/*
 * Plays a script's events into an InteractiveWaterView before each frame and, when recording,
 * keeps a record of what took effect. attach installs beforeFrame, which adds checkpoint digests,
 * checks a replay's end, then plays every event that is due. The note methods add the person's
 * input that the application took. finish, or an earlier stopRecording, closes the record with its
 * frame count and the surface's digest.
 */
#include "PlaySession.h"

#include "InteractiveWaterView.h"
#include "SurfaceDigest.h"
#include "TestGLView.h"

#include <cinttypes>
#include <cstdio>

using recording::Event;

PlaySession::PlaySession(recording::Recording script, Mode mode)
    : script_(std::move(script)), mode_(mode) {
    // Only the part of the script that is input: its end is the record's own.
    record_.width = script_.width;
    record_.height = script_.height;
    record_.rainSeed = script_.rainSeed;
}

void PlaySession::startRecording(const std::string& program) {
    recording_ = true;
    record_.program = program;
}

void PlaySession::attach(InteractiveWaterView& view) {
    view_ = &view;
    view.setRainSeed(script_.rainSeed);
    view.setBeforeFrame([this, &view](long frame) { beforeFrame(view, frame); });
}

bool PlaySession::acceptsInput(long frame) {
    // Input is refused only while a replay is still running. With frames at 600, frame 599 is
    // refused and frame 600 is taken, as is any frame after checkEnd.
    if (mode_ != Mode::Replay || ended_ || (script_.frames && frame >= *script_.frames))
        return true;
    if (!refusalSaid_) {
        const std::string line = "replaying: input is refused until the recording ends at frame " +
                                 std::to_string(script_.frames.value_or(0));
        if (notice_)
            notice_(line);
        else
            std::fprintf(stderr, "%s (Esc quits)\n", line.c_str());
        refusalSaid_ = true;
    }
    return false;
}

void PlaySession::noteTouch(Event::Kind phase, const GSEvent& touch, long frame) {
    if (!recording_) return;
    Event e;
    e.frame = frame;
    e.kind = phase;
    e.x = touch.location.x;
    e.y = touch.location.y;
    e.taps = static_cast<int>(touch.tapCount);
    e.fingers = static_cast<int>(touch.fingerCount);
    record_.events.push_back(e);
}

void PlaySession::note(Event::Kind kind, long frame) {
    if (!recording_) return;
    Event e;
    e.frame = frame;
    e.kind = kind;
    record_.events.push_back(e);
}

void PlaySession::notePicture(Event::Kind kind, const std::string& name, long frame) {
    if (!recording_) return;
    Event e;
    e.frame = frame;
    e.kind = kind;
    e.picture = name;
    record_.events.push_back(e);
}

void PlaySession::noteDrop(CGPoint point, long frame) {
    if (!recording_) return;
    Event e;
    e.frame = frame;
    e.kind = Event::Kind::Drop;
    e.x = point.x;
    e.y = point.y;
    record_.events.push_back(e);
}

void PlaySession::beforeFrame(InteractiveWaterView& view, long frame) {
    // Nothing happens until the surface exists; next_ stays put, so events due in the meantime
    // play at the first frame that has a surface.
    if (gFlotte == nullptr) return;
    // A checkpoint is taken every kCheckpointInterval frames, skipping frame 0. It is taken before
    // this frame's events play, so it digests the surface as the earlier frames left it.
    if (recording_ && frame > 0 && frame % recording::kCheckpointInterval == 0) {
        Event e;
        e.frame = frame;
        e.kind = Event::Kind::Checkpoint;
        e.digest = surfaceHeightsDigest(*gFlotte);
        record_.events.push_back(e);
    }
    // The end is checked before the events due at that frame play, because finish drops those
    // events from a recording.
    if (mode_ == Mode::Replay && script_.frames && frame == *script_.frames) checkEnd(*gFlotte);
    // next_ only moves forward, so each event plays once; events stamped before the current frame
    // still play now.
    while (next_ < script_.events.size() && script_.events[next_].frame <= frame)
        play(view, script_.events[next_++]);
}

void PlaySession::play(InteractiveWaterView& view, const Event& e) {
    using K = Event::Kind;
    if (e.kind == K::Checkpoint) {
        if (mode_ != Mode::Replay || gFlotte == nullptr) return;
        // Only a replay compares. firstDifference_ keeps the earliest mismatch and lastMatch_ the
        // latest match.
        if (surfaceHeightsDigest(*gFlotte) == e.digest)
            lastMatch_ = e.frame;
        else if (!firstDifference_)
            firstDifference_ = e.frame;
        return;
    }
    GSEvent touch;
    touch.location = CGPoint{e.x, e.y};
    touch.tapCount = static_cast<float>(e.taps);
    touch.fingerCount = static_cast<float>(e.fingers);
    switch (e.kind) {
    case K::TouchDown:
    case K::TouchDragged:
    case K::TouchUp:
        view.handleTouch(e.kind, touch);
        break;
    case K::Drop:
        view.dropAt(touch.location);
        break;
    case K::Pause:
    case K::Resume:
        view.setPaused(e.kind == K::Pause);
        break;
    case K::Step:
        view.step();
        break;
    case K::RainOn:
    case K::RainOff:
        view.setRaining(e.kind == K::RainOn);
        break;
    case K::ClearWaterOn:
    case K::ClearWaterOff:
        view.setClearWater(e.kind == K::ClearWaterOn);
        break;
    case K::Floor:
    case K::Sky: {
        const auto found = pictures_.find(e.picture);
        if (found == pictures_.end()) {
            if (!missingPictureSaid_)
                std::fprintf(stderr, "replaying: %s is not at hand; the scene's own shows\n",
                             e.picture.c_str());
            missingPictureSaid_ = true;
            return;
        }
        if (e.kind == K::Floor)
            view.setFloor(found->second);
        else
            view.setSky(found->second);
        break;
    }
    case K::Checkpoint:
        break;
    }
    if (!recording_) return;
    Event played = e;
    // The event is stamped with the view's drawn frames instead of the script's frame, so an event
    // played late is recorded where it took effect.
    played.frame = view.framesDrawn();
    record_.events.push_back(played);
}

void PlaySession::checkEnd(const dmFlotte& surface) {
    if (ended_) return;
    ended_ = true;
    finalDigest_ = surfaceStateDigest(surface);
    // A match needs three things: the script carries a digest, that digest equals the final one,
    // and no checkpoint differed.
    matches_ = script_.digest && *script_.digest == finalDigest_ && !firstDifference_;
    if (endReport_) endReport_();
    if (announce_.empty()) return;
    std::printf("%s: replay ended after %ld frames: %s\n", announce_.c_str(),
                script_.frames.value_or(0),
                matches_ ? "the surface's digest matches the recording's"
                         : "the surface differs from the recording's");
    std::fflush(stdout);
}

void PlaySession::finish(long frames, const dmFlotte& surface) {
    if (mode_ == Mode::Replay && script_.frames && frames == *script_.frames) checkEnd(surface);
    // A recording ended early keeps its end.
    if (stopped_) return;
    // Input that came after the last frame took no effect.
    while (!record_.events.empty() && record_.events.back().frame >= frames)
        record_.events.pop_back();
    record_.frames = frames;
    record_.digest = surfaceStateDigest(surface);
}

bool PlaySession::stopRecording() {
    if (!recording_ || view_ == nullptr || gFlotte == nullptr) return false;
    // finish must run before stopped_ is set, or it would return without closing the record.
    // stopped_ then makes the run's own finish keep this end.
    finish(view_->framesDrawn(), *gFlotte);
    recording_ = false;
    stopped_ = true;
    return true;
}
