// A session with the water as data: the run's size and rain seed, then every input that changes
// what is drawn, each stamped with the frame (counted from 0) before which it takes effect, and
// at the end the frame count and the surface's digest. docs/recording.md describes its text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace recording {

// The text format's version this program writes and the newest it reads.
inline constexpr int kFormatVersion = 1;
// Frames between two checkpoint digests, so that a replay that drifts says about where.
inline constexpr long kCheckpointInterval = 30;

struct Event {
    enum class Kind {
        TouchDown,     // a touch as the window delivered it: x, y, taps, fingers
        TouchDragged,  //
        TouchUp,       //
        Drop,          // a drop under the screen point x, y (as a click makes one)
        Pause,         //
        Resume,        //
        Step,          // one step of the water while paused
        RainOn,        //
        RainOff,       //
        ClearWaterOn,  //
        ClearWaterOff, //
        Checkpoint,    // the surface's digest before this frame is drawn
        Floor,         // a person's picture shown as the floor: picture names its file
        Sky,           // a person's picture shown as the sky
    };
    long frame = 0;
    Kind kind = Kind::Drop;
    float x = 0, y = 0; // screen points from the top left
    int taps = 1;
    int fingers = 1;
    std::uint64_t digest = 0;
    std::string picture = {}; // the picture's file as the program read it (absolute on the desktop)
};

struct Recording {
    int version = kFormatVersion;
    std::string program = "water-demo"; // what made it, with its version
    int width = 320;
    int height = 480;
    // Fixes the rain's drops (RainDrops.h).
    std::uint64_t rainSeed = 1;
    std::vector<Event> events; // in frame order
    // Set by a finished recording: frames drawn and the surface's digest after the last one.
    std::optional<long> frames;
    std::optional<std::uint64_t> digest;
};

// The recording as text, as docs/recording.md describes it.
std::string toText(const Recording& recording);

// Reads the text. On an error returns false with the line (from 1) and what is wrong there.
struct ReadError {
    long line = 0;
    std::string what;
};
bool parseRecording(const std::string& text, Recording& recording, ReadError& error);

// Reads a recording file; on an error returns false and sets `error` to one line naming the
// file, the line when there is one, and what is wrong: "FILE: line N: WHAT".
bool readRecordingFile(const std::string& path, Recording& recording, std::string& error);

} // namespace recording
