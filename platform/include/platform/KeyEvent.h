// A key press as every backend hands it over, whatever its native key codes: a few named keys,
// and for every other key the character it types.
#pragma once

#include <cstdint>

namespace platform {

enum class Key : uint8_t {
    Character, // a printable key: see KeyEvent::character
    Left,
    Right,
    Up,
    Down,
    F11,
    F12,
};

struct KeyEvent {
    Key key = Key::Character;
    // For Key::Character: the character as typed, letters in lower case whatever Shift says
    // ('s' for both s and S), ' ' for the space bar, '?' for Shift+/ on a US layout.
    char32_t character = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    // The key is held and this is the keyboard's automatic repeat of it.
    bool repeat = false;
};

} // namespace platform
