// The keys of the interactive demo: which key does what, and the list that help prints.
#pragma once

#include "platform/KeyEvent.h"

#include <optional>
#include <string>

enum class KeyCommand {
    TogglePause,
    Step,
    ToggleRain,
    ToggleClearWater,
    Screenshot,
    ToggleFullScreen,
    Help,
};

// The command of a key press, if it has one. Keys held with Ctrl or Alt belong to other
// shortcuts (Ctrl+Q quits), and a key's automatic repeat only repeats a step.
std::optional<KeyCommand> commandForKey(const platform::KeyEvent& key);

// What the place the demo runs in lets a key do beyond the water. A desktop window saves the
// picture as a file and closes on Esc or Ctrl+Q; a web page does neither (the browser has its
// own screenshots and closes its own tabs).
struct KeyHost {
    bool savesScreenshots;
    bool quitsOnKeys;
};
// This build's host: KeyHostWindow.cpp or, in the web build, KeyHostPage.cpp.
KeyHost keyHost();

// The one list of what the keys and the mouse do, as help prints it: one line per command the
// host offers, with its keys, then quitting where a key quits, then the mouse actions.
std::string keyAndMouseHelp(const KeyHost& host);
