// Key presses as a backend hands them over, for the suites that drive keys.
#pragma once

#include "platform/KeyEvent.h"

namespace key_presses {

// A printable key: the character it types.
inline platform::KeyEvent typed(char32_t character) {
    platform::KeyEvent key;
    key.character = character;
    return key;
}

inline platform::KeyEvent named(platform::Key which) {
    platform::KeyEvent key;
    key.key = which;
    return key;
}

// The same press with its modifiers or repeat flag changed.
template <class Change> platform::KeyEvent with(platform::KeyEvent key, Change change) {
    change(key);
    return key;
}

} // namespace key_presses
