// The DOM names keys without a character ("ArrowLeft", "Enter", "Shift") and gives every
// other key as the character it types, already shifted ("S", "?").
#include "DomKeys.h"

#include <cstring>

namespace platform {

namespace {

struct NamedKey {
    const char* name;
    Key key;
};

constexpr NamedKey kNamedKeys[] = {
    {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},
    {"ArrowDown", Key::Down}, {"F11", Key::F11},          {"F12", Key::F12},
};

// The one code point a UTF-8 string holds; 0 when it holds none, several or bad bytes.
char32_t singleCodePoint(const char* text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    int length = 0;
    char32_t c = 0;
    if (s[0] == '\0') return 0; // no code point at all
    if (s[0] < 0x80) {
        length = 1;
        c = s[0];
    } else if ((s[0] & 0xE0) == 0xC0) {
        length = 2;
        c = s[0] & 0x1Fu;
    } else if ((s[0] & 0xF0) == 0xE0) {
        length = 3;
        c = s[0] & 0x0Fu;
    } else if ((s[0] & 0xF8) == 0xF0) {
        length = 4;
        c = s[0] & 0x07u;
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        c = (c << 6) | (s[i] & 0x3Fu);
    }
    return s[length] == '\0' ? c : 0;
}

} // namespace

bool keyEventFromDom(const DomKey& dom, KeyEvent& key) {
    key = KeyEvent{};
    key.shift = dom.shift;
    key.ctrl = dom.ctrl;
    key.alt = dom.alt;
    key.repeat = dom.repeat;
    if (dom.key == nullptr) return false;
    for (const NamedKey& named : kNamedKeys) {
        if (std::strcmp(dom.key, named.name) == 0) {
            key.key = named.key;
            return true;
        }
    }
    const char32_t c = singleCodePoint(dom.key);
    if (c < 0x20 || c == 0x7f) return false;
    // Letters in lower case whatever Shift says, as on every backend.
    key.character = (c >= U'A' && c <= U'Z') ? c - U'A' + U'a' : c;
    return true;
}

} // namespace platform
