#include "SdlKeys.h"

namespace platform {

bool keyEventFromSdl(const SDL_KeyboardEvent& sdl, KeyEvent& key) {
    key = KeyEvent{};
    const Uint16 mod = sdl.keysym.mod;
    key.shift = (mod & KMOD_SHIFT) != 0;
    key.ctrl = (mod & KMOD_CTRL) != 0;
    key.alt = (mod & KMOD_ALT) != 0;
    key.repeat = sdl.repeat != 0;
    const SDL_Keycode sym = sdl.keysym.sym;
    switch (sym) {
    case SDLK_LEFT:
        key.key = Key::Left;
        return true;
    case SDLK_RIGHT:
        key.key = Key::Right;
        return true;
    case SDLK_UP:
        key.key = Key::Up;
        return true;
    case SDLK_DOWN:
        key.key = Key::Down;
        return true;
    case SDLK_F11:
        key.key = Key::F11;
        return true;
    case SDLK_F12:
        key.key = Key::F12;
        return true;
    case SDLK_KP_PERIOD:
        key.character = '.';
        return true;
    default:
        break;
    }
    // SDL's key codes for printable keys are the characters they type unshifted, letters in
    // lower case. Shift+/ is the question mark on the layouts that have one there.
    if (sym < 0x20 || sym == 0x7f || (sym & SDLK_SCANCODE_MASK) != 0) return false;
    key.character = char32_t(sym);
    if (sym == SDLK_SLASH && key.shift) key.character = '?';
    return true;
}

} // namespace platform
