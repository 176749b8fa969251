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

// One line per command: its keys and what it does; then the mouse actions.
std::string keyAndMouseHelp();
