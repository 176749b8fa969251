// A recording as text: a header line that says what replays it, the run's size and rain seed,
// one line per input, and the end with the frame count and the digest.
#include "recording/Recording.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace recording {

namespace {

// The shortest text that reads back as the same float (the web's C++ library has no
// floating-point to_chars, so the fewest decimals that round-trip).
std::string number(float value) {
    std::array<char, 64> text{};
    for (int decimals = 0; decimals <= 9; ++decimals) {
        std::snprintf(text.data(), text.size(), "%.*f", decimals, double(value));
        if (std::strtof(text.data(), nullptr) == value) return text.data();
    }
    std::snprintf(text.data(), text.size(), "%.9g", double(value));
    return text.data();
}

std::string hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

// A picture's name as one word: '%', spaces and control characters as %XX, the rest as it is.
std::string word(const std::string& name) {
    std::string out;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f || c == '%') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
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
    case Event::Kind::Floor:
        return at + "floor " + word(e.picture);
    case Event::Kind::Sky:
        return at + "sky " + word(e.picture);
    }
    return at;
}

} // namespace

std::string toText(const Recording& r) {
    std::string text = "water-recording " + std::to_string(r.version) + " " + r.program + "\n";
    text += "size " + std::to_string(r.width) + "x" + std::to_string(r.height) + "\n";
    text += "rain-seed " + std::to_string(r.rainSeed) + "\n";
    // Within a frame a checkpoint comes first: it digests the water as the frame begins, so the
    // same session writes the same text whether an input of that frame came before or after it.
    std::vector<const Event*> ordered;
    for (const Event& e : r.events)
        ordered.push_back(&e);
    std::stable_sort(ordered.begin(), ordered.end(), [](const Event* a, const Event* b) {
        const auto key = [](const Event* e) {
            return std::make_pair(e->frame, e->kind == Event::Kind::Checkpoint ? 0 : 1);
        };
        return key(a) < key(b);
    });
    for (const Event* e : ordered)
        text += line(*e) + "\n";
    if (r.frames) {
        text += "end " + std::to_string(*r.frames);
        if (r.digest) text += " digest " + hex(*r.digest);
        text += "\n";
    }
    return text;
}

} // namespace recording
