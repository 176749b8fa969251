// SDL's key presses as the platform's KeyEvent. Only the SDL backend includes this.
#pragma once

#include "platform/KeyEvent.h"

#include <SDL.h>

namespace platform {

// False for keys that have no KeyEvent (modifiers alone, keys without a character).
bool keyEventFromSdl(const SDL_KeyboardEvent& sdl, KeyEvent& key);

} // namespace platform
