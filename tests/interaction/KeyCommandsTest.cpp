// The demo's keys: what each does, and the presses that do nothing.
#include "KeyCommands.h"

#include "KeyPresses.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::Key;
using platform::KeyEvent;

using key_presses::named;
using key_presses::typed;
using key_presses::with;

// One row of the key table: a label for failure traces, the event handed to commandForKey, and the
// command expected back, where std::nullopt means the press must map to no command at all.
struct KeyCase {
    const char* what;
    KeyEvent key;
    std::optional<KeyCommand> command;
};

TEST(KeyCommands, EachKeyAndWhatItDoes) {
    // Keys that share a command appear both typed and named. The rows after the marker pin down
    // the refusals: a held Space or F11 does nothing while a held '.' keeps stepping, and Ctrl or
    // Alt with a letter is refused even though Shift with R still toggles rain.
    const KeyCase cases[] = {
        {"Space", typed(U' '), KeyCommand::TogglePause},
        {".", typed(U'.'), KeyCommand::Step},
        {"Right", named(Key::Right), KeyCommand::Step},
        {"R", typed(U'r'), KeyCommand::ToggleRain},
        {"Shift+R", with(typed(U'r'), [](KeyEvent& k) { k.shift = true; }), KeyCommand::ToggleRain},
        {"C", typed(U'c'), KeyCommand::ToggleClearWater},
        {"S", typed(U's'), KeyCommand::Screenshot},
        {"F12", named(Key::F12), KeyCommand::Screenshot},
        {"F", typed(U'f'), KeyCommand::ToggleFullScreen},
        {"F11", named(Key::F11), KeyCommand::ToggleFullScreen},
        {"?", typed(U'?'), KeyCommand::Help},
        {"H", typed(U'h'), KeyCommand::Help},
        {"held . steps on", with(typed(U'.'), [](KeyEvent& k) { k.repeat = true; }),
         KeyCommand::Step},
        // Nothing for these.
        {"held Space", with(typed(U' '), [](KeyEvent& k) { k.repeat = true; }), std::nullopt},
        {"held F11", with(named(Key::F11), [](KeyEvent& k) { k.repeat = true; }), std::nullopt},
        {"Ctrl+S", with(typed(U's'), [](KeyEvent& k) { k.ctrl = true; }), std::nullopt},
        {"Alt+F", with(typed(U'f'), [](KeyEvent& k) { k.alt = true; }), std::nullopt},
        {"Left", named(Key::Left), std::nullopt},
        {"X", typed(U'x'), std::nullopt},
        {"/", typed(U'/'), std::nullopt},
    };
    for (const KeyCase& c : cases) {
        // The row's label is attached to any failure in this iteration, so a wrong mapping names
        // the key rather than only the loop.
        SCOPED_TRACE(c.what);
        // Comparing the optionals checks both whether a command was found and which one, so a
        // stray command on a "nothing" row fails just as a missing one does.
        EXPECT_EQ(commandForKey(c.key), c.command);
    }
}

TEST(KeyCommands, HelpNamesEveryKeyAndMouseActionTheHostOffers) {
    // Fragments the help must hold for every host. The spaces in " . " and after the single
    // letters mean find only matches where the character is followed by a space, so the same
    // letter inside a longer word is not enough.
    const char* const everywhere[] = {"Space",  " . ",   "Right",        "R ",   "C ", "F or F11",
                                      "? or H", "click", "double click", "zoom", "pan"};
    // Each host row gives the KeyHost flags passed in and whether the screenshot and quit lines
    // are expected; the window offers both, the page neither.
    const struct {
        const char* host;
        KeyHost offers;
        bool screenshots, quit;
    } cases[] = {
        {"window", {.savesScreenshots = true, .quitsOnKeys = true}, true, true},
        {"page", {.savesScreenshots = false, .quitsOnKeys = false}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        const std::string help = keyAndMouseHelp(c.offers);
        for (const char* word : everywhere)
            EXPECT_NE(help.find(word), std::string::npos) << word << " missing from\n" << help;
        // Both screenshot checks compare presence with the flag, so the page fails if these lines
        // show up, and the window fails if they are missing.
        EXPECT_EQ(help.find("S or F12") != std::string::npos, c.screenshots) << help;
        EXPECT_EQ(help.find("water-NNNN.png") != std::string::npos, c.screenshots) << help;
        // The quit keys likewise appear exactly when quitsOnKeys is set.
        EXPECT_EQ(help.find("Esc or Ctrl+Q") != std::string::npos, c.quit) << help;
    }
}

} // namespace
