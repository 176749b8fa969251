// A browser's key presses (the DOM's KeyboardEvent.key and its modifier flags) as the
// platform's KeyEvent. Plain C++, so that it is tested on the desktop too.
#pragma once

#include "platform/KeyEvent.h"

namespace platform {

struct DomKey {
    const char* key = ""; // KeyboardEvent.key, UTF-8
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool repeat = false;
};

// False for keys that have no KeyEvent (modifiers alone, keys without a character such as
// Enter or Escape, dead keys).
bool keyEventFromDom(const DomKey& dom, KeyEvent& key);

} // namespace platform
