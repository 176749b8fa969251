// A run's session with the water as a script: what to play (a recording being replayed, or the
// drops, rain and clear water a command line asks for), and, when asked, the record of every
// input that changes what is drawn, stamped with the frame before which it took effect. The
// interactive view and application hand it each frame and each input; nothing else changes.
#pragma once

#include "recording/Recording.h"

#include "platform/GSEvent.h"

#include "pictures/Picture.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

class InteractiveWaterView;
class dmFlotte;

class PlaySession {
  public:
    enum class Mode {
        Script, // plays its events and takes the person's input as well
        Replay, // plays a finished recording, checks its digests and refuses input until its end
    };
    PlaySession(recording::Recording script, Mode mode);

    // Records from the start: the script's own events too, with a program name for the header.
    void startRecording(const std::string& program);
    bool recording() const { return recording_; }

    // Says on standard output when a replay reaches its end, as the window program does.
    void announceEnd(std::string name) { announce_ = std::move(name); }
    // Where the one line refusing input during a replay goes (standard error by default), and
    // what else hears of a replay's end: a page turns both into its instance's events.
    void setNotice(std::function<void(const std::string&)> notice) { notice_ = std::move(notice); }
    void setEndReport(std::function<void()> report) { endReport_ = std::move(report); }

    // The pictures the script shows, by the names its lines give, read before the run. A
    // picture line without its picture leaves the floor or sky as it is, said once.
    void setPictures(std::map<std::string, pictures::Picture> pictures) {
        pictures_ = std::move(pictures);
    }

    // Hooks the view: its rain seed, the script before each frame, the person's touches.
    void attach(InteractiveWaterView& view);

    // Whether the person's input that changes the drawing is taken now; the first time it is
    // refused, one line says so on standard error.
    bool acceptsInput(long frame);
    // The person's input, as taken: what it did to the view at this frame.
    void noteTouch(recording::Event::Kind phase, const GSEvent& touch, long frame);
    void note(recording::Event::Kind kind, long frame);
    // A person's picture shown from this frame on (kind Floor or Sky), by its file's name.
    void notePicture(recording::Event::Kind kind, const std::string& name, long frame);
    // A drop asked for at a screen point (a page script's), as a click makes one.
    void noteDrop(CGPoint point, long frame);

    // The end of the run, after `frames` frames: the final digest for the record and the check.
    void finish(long frames, const dmFlotte& surface);
    // Ends the recording at the frames the attached view has drawn while the run goes on (a
    // page's script asks for it); later input is no longer recorded. False when not recording
    // or before the surface exists.
    bool stopRecording();
    // The view attach() hooked, or null.
    const InteractiveWaterView* view() const { return view_; }

    // The record so far (complete after finish()).
    const recording::Recording& record() const { return record_; }
    const recording::Recording& script() const { return script_; }

    // Replay's verdict, after finish().
    bool replayEnded() const { return ended_; }
    bool digestMatches() const { return matches_; }
    // The first checkpoint frame whose digest differed, and the last one that matched.
    std::optional<long> firstDifference() const { return firstDifference_; }
    std::optional<long> lastMatch() const { return lastMatch_; }
    std::uint64_t finalDigest() const { return finalDigest_; }

  private:
    void beforeFrame(InteractiveWaterView& view, long frame);
    void play(InteractiveWaterView& view, const recording::Event& e);
    void checkEnd(const dmFlotte& surface);

    recording::Recording script_;
    Mode mode_;
    std::size_t next_ = 0;
    bool recording_ = false;
    bool stopped_ = false;
    recording::Recording record_;
    bool refusalSaid_ = false;
    bool ended_ = false;
    bool matches_ = false;
    std::optional<long> firstDifference_;
    std::optional<long> lastMatch_;
    std::uint64_t finalDigest_ = 0;
    std::string announce_;
    std::map<std::string, pictures::Picture> pictures_;
    bool missingPictureSaid_ = false;
    std::function<void(const std::string&)> notice_;
    std::function<void()> endReport_;
    InteractiveWaterView* view_ = nullptr;
};
