// The demo's keys: what each does, and the presses that do nothing.
#include "KeyCommands.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::Key;
using platform::KeyEvent;

KeyEvent press(char32_t c) {
    KeyEvent k;
    k.character = c;
    return k;
}

KeyEvent press(Key key) {
    KeyEvent k;
    k.key = key;
    return k;
}

template <class F> KeyEvent with(KeyEvent k, F change) {
    change(k);
    return k;
}

struct KeyCase {
    const char* what;
    KeyEvent key;
    std::optional<KeyCommand> command;
};

TEST(KeyCommands, EachKeyAndWhatItDoes) {
    const KeyCase cases[] = {
        {"Space", press(U' '), KeyCommand::TogglePause},
        {".", press(U'.'), KeyCommand::Step},
        {"Right", press(Key::Right), KeyCommand::Step},
        {"R", press(U'r'), KeyCommand::ToggleRain},
        {"Shift+R", with(press(U'r'), [](KeyEvent& k) { k.shift = true; }), KeyCommand::ToggleRain},
        {"C", press(U'c'), KeyCommand::ToggleClearWater},
        {"S", press(U's'), KeyCommand::Screenshot},
        {"F12", press(Key::F12), KeyCommand::Screenshot},
        {"F", press(U'f'), KeyCommand::ToggleFullScreen},
        {"F11", press(Key::F11), KeyCommand::ToggleFullScreen},
        {"?", press(U'?'), KeyCommand::Help},
        {"H", press(U'h'), KeyCommand::Help},
        {"held . steps on", with(press(U'.'), [](KeyEvent& k) { k.repeat = true; }),
         KeyCommand::Step},
        // Nothing for these.
        {"held Space", with(press(U' '), [](KeyEvent& k) { k.repeat = true; }), std::nullopt},
        {"held F11", with(press(Key::F11), [](KeyEvent& k) { k.repeat = true; }), std::nullopt},
        {"Ctrl+S", with(press(U's'), [](KeyEvent& k) { k.ctrl = true; }), std::nullopt},
        {"Alt+F", with(press(U'f'), [](KeyEvent& k) { k.alt = true; }), std::nullopt},
        {"Left", press(Key::Left), std::nullopt},
        {"X", press(U'x'), std::nullopt},
        {"/", press(U'/'), std::nullopt},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(commandForKey(c.key), c.command);
    }
}

TEST(KeyCommands, HelpNamesEveryKeyAndMouseAction) {
    const std::string help = keyAndMouseHelp();
    for (const char* word : {"Space", " . ", "Right", "R ", "C ", "S or F12", "F or F11", "? or H",
                             "Esc", "click", "double click", "zoom", "pan"})
        EXPECT_NE(help.find(word), std::string::npos) << word << " missing from\n" << help;
}

} // namespace
