// A recording as text: a header line that says what replays it, the run's size and rain seed,
// one line per input, and the end with the frame count and the digest.
#include "recording/Recording.h"

#include <array>
#include <charconv>
#include <cinttypes>
#include <cstdio>

namespace recording {

namespace {

// The shortest text that reads back as the same float.
std::string number(float value) {
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

std::string hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

std::string line(const Event& e) {
    const std::string at = std::to_string(e.frame) + " ";
    const auto touch = [&](const char* phase) {
        return at + "touch " + phase + " " + number(e.x) + " " + number(e.y) + " taps " +
               std::to_string(e.taps) + " fingers " + std::to_string(e.fingers);
    };
    switch (e.kind) {
    case Event::Kind::TouchDown:
        return touch("down");
    case Event::Kind::TouchDragged:
        return touch("drag");
    case Event::Kind::TouchUp:
        return touch("up");
    case Event::Kind::Drop:
        return at + "drop " + number(e.x) + " " + number(e.y);
    case Event::Kind::Pause:
        return at + "pause";
    case Event::Kind::Resume:
        return at + "resume";
    case Event::Kind::Step:
        return at + "step";
    case Event::Kind::RainOn:
        return at + "rain on";
    case Event::Kind::RainOff:
        return at + "rain off";
    case Event::Kind::ClearWaterOn:
        return at + "clear-water on";
    case Event::Kind::ClearWaterOff:
        return at + "clear-water off";
    case Event::Kind::Checkpoint:
        return at + "checkpoint " + hex(e.digest);
    }
    return at;
}

} // namespace

std::string toText(const Recording& r) {
    std::string text = "water-recording " + std::to_string(r.version) + " " + r.program + "\n";
    text += "size " + std::to_string(r.width) + "x" + std::to_string(r.height) + "\n";
    text += "rain-seed " + std::to_string(r.rainSeed) + "\n";
    for (const Event& e : r.events)
        text += line(e) + "\n";
    if (r.frames) {
        text += "end " + std::to_string(*r.frames);
        if (r.digest) text += " digest " + hex(*r.digest);
        text += "\n";
    }
    return text;
}

} // namespace recording
