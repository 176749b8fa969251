// A browser's key presses as the platform's key events.
#include "DomKeys.h"

#include <gtest/gtest.h>

namespace {

using platform::DomKey;
using platform::Key;
using platform::KeyEvent;

// One DOM key value with its shift state, whether keyEventFromDom should accept it, and the key
// and character it should give when accepted.
struct KeyCase {
    const char* key;
    bool shift;
    bool known;
    Key expected;
    char32_t character;
};

TEST(DomKeys, NamedKeysAndTypedCharacters) {
    // Single characters become Key::Character with the code point decoded from UTF-8, including
    // two- and three-byte sequences. Arrow keys, F11 and F12 map to their Key with character 0.
    // The following are refused: modifiers alone, other named keys, empty strings, strings of more
    // than one character, cut UTF-8 sequences and the delete control character.
    const KeyCase cases[] = {
        {"r", false, true, Key::Character, U'r'},
        {"S", true, true, Key::Character, U's'}, // S is s
        {"/", false, true, Key::Character, U'/'},
        {"?", true, true, Key::Character, U'?'},
        {" ", false, true, Key::Character, U' '},
        {".", false, true, Key::Character, U'.'},
        {"\xc3\xa9", false, true, Key::Character, U'\u00e9'},     // é, two bytes
        {"\xe2\x82\xac", false, true, Key::Character, U'\u20ac'}, // €, three bytes
        {"ArrowRight", false, true, Key::Right, 0},
        {"ArrowLeft", false, true, Key::Left, 0},
        {"ArrowUp", false, true, Key::Up, 0},
        {"ArrowDown", false, true, Key::Down, 0},
        {"F11", false, true, Key::F11, 0},
        {"F12", false, true, Key::F12, 0},
        {"Shift", true, false, Key::Character, 0},
        {"Enter", false, false, Key::Character, 0},
        {"Escape", false, false, Key::Character, 0},
        {"F1", false, false, Key::Character, 0},
        {"Dead", false, false, Key::Character, 0},
        {"", false, false, Key::Character, 0},
        {"ab", false, false, Key::Character, 0},   // not one character
        {"\xc3", false, false, Key::Character, 0}, // a cut sequence
        {"\x7f", false, false, Key::Character, 0}, // delete
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        // A fresh DomKey for each case, so ctrl, alt and repeat keep their defaults, which the
        // repeat check below relies on.
        DomKey dom;
        dom.key = c.key;
        dom.shift = c.shift;
        KeyEvent key;
        ASSERT_EQ(platform::keyEventFromDom(dom, key), c.known);
        // Nothing written to key is checked when the key is refused.
        if (!c.known) continue;
        EXPECT_EQ(key.key, c.expected);
        EXPECT_EQ(key.character, c.character);
        EXPECT_EQ(key.shift, c.shift);
        EXPECT_FALSE(key.repeat);
    }
}

// Ctrl, alt and repeat are copied through unchanged, and shift stays false because dom.shift was
// never set.
TEST(DomKeys, ModifiersAndRepeatTravelWithTheKey) {
    DomKey dom;
    dom.key = ".";
    dom.ctrl = true;
    dom.alt = true;
    dom.repeat = true;
    KeyEvent key;
    ASSERT_TRUE(platform::keyEventFromDom(dom, key));
    EXPECT_TRUE(key.ctrl);
    EXPECT_TRUE(key.alt);
    EXPECT_FALSE(key.shift);
    EXPECT_TRUE(key.repeat);
}

} // namespace
