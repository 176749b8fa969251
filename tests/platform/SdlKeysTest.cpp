// SDL's key presses as the platform's key events.
#include "SdlKeys.h"

#include <gtest/gtest.h>

namespace {

using platform::Key;
using platform::KeyEvent;

// known is what keyEventFromSdl returns. key and character are checked only when it is true.
struct KeyCase {
    SDL_Keycode sym;
    Uint16 mod;
    bool known;
    Key key;
    char32_t character;
};

// Letters come through unshifted even with shift held, while shift with slash gives '?'. The
// keypad period types the same '.' as the main one. Shift alone, Return, F1 and Delete give no
// event.
TEST(SdlKeys, NamedKeysAndTypedCharacters) {
    const KeyCase cases[] = {
        {SDLK_r, KMOD_NONE, true, Key::Character, U'r'},
        {SDLK_s, KMOD_LSHIFT, true, Key::Character, U's'}, // S is s
        {SDLK_SLASH, KMOD_NONE, true, Key::Character, U'/'},
        {SDLK_SLASH, KMOD_RSHIFT, true, Key::Character, U'?'},
        {SDLK_SPACE, KMOD_NONE, true, Key::Character, U' '},
        {SDLK_PERIOD, KMOD_NONE, true, Key::Character, U'.'},
        {SDLK_KP_PERIOD, KMOD_NONE, true, Key::Character, U'.'},
        {SDLK_RIGHT, KMOD_NONE, true, Key::Right, 0},
        {SDLK_LEFT, KMOD_NONE, true, Key::Left, 0},
        {SDLK_F11, KMOD_NONE, true, Key::F11, 0},
        {SDLK_F12, KMOD_NONE, true, Key::F12, 0},
        {SDLK_LSHIFT, KMOD_LSHIFT, false, Key::Character, 0},
        {SDLK_RETURN, KMOD_NONE, false, Key::Character, 0},
        {SDLK_F1, KMOD_NONE, false, Key::Character, 0},
        {SDLK_DELETE, KMOD_NONE, false, Key::Character, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sym));
        // Zero-filled, so fields the case does not set, such as repeat, read as 0.
        SDL_KeyboardEvent sdl{};
        sdl.keysym.sym = c.sym;
        sdl.keysym.mod = c.mod;
        KeyEvent key;
        ASSERT_EQ(platform::keyEventFromSdl(sdl, key), c.known);
        if (!c.known) continue;
        EXPECT_EQ(key.key, c.key);
        EXPECT_EQ(key.character, c.character);
        // KMOD_SHIFT covers both shift keys, so either one sets shift.
        EXPECT_EQ(key.shift, (c.mod & KMOD_SHIFT) != 0);
        EXPECT_FALSE(key.repeat);
    }
}

// Left control sets ctrl, right alt sets alt, and a nonzero repeat sets repeat.
TEST(SdlKeys, ModifiersAndRepeatTravelWithTheKey) {
    SDL_KeyboardEvent sdl{};
    sdl.keysym.sym = SDLK_PERIOD;
    sdl.keysym.mod = KMOD_LCTRL | KMOD_RALT;
    sdl.repeat = 1;
    KeyEvent key;
    ASSERT_TRUE(platform::keyEventFromSdl(sdl, key));
    EXPECT_TRUE(key.ctrl);
    EXPECT_TRUE(key.alt);
    EXPECT_FALSE(key.shift);
    EXPECT_TRUE(key.repeat);
}

} // namespace
