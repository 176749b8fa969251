/*
 * Maps key presses to the demo's commands and builds the help text from the same table, kBindings,
 * so that help lists the keys that work. commandForKey takes the first binding that matches the
 * event. keyAndMouseHelp walks the table in order and joins the consecutive keys of one command
 * into a line, then adds fixed lines for quitting and the mouse.
 */
#include "KeyCommands.h"

#include <iterator>

namespace {

using platform::Key;

// One key for a command. `character` is compared only when `key` is Key::Character, so other keys
// carry 0; `name` is what help prints.
struct Binding {
    Key key;
    char32_t character; // for Key::Character
    KeyCommand command;
    const char* name;
};

// In the order help lists them; a command's keys follow one another.
constexpr Binding kBindings[] = {
    {Key::Character, U' ', KeyCommand::TogglePause, "Space"},
    {Key::Character, U'.', KeyCommand::Step, "."},
    {Key::Right, 0, KeyCommand::Step, "Right"},
    {Key::Character, U'r', KeyCommand::ToggleRain, "R"},
    {Key::Character, U'c', KeyCommand::ToggleClearWater, "C"},
    {Key::Character, U's', KeyCommand::Screenshot, "S"},
    {Key::F12, 0, KeyCommand::Screenshot, "F12"},
    {Key::Character, U'f', KeyCommand::ToggleFullScreen, "F"},
    {Key::F11, 0, KeyCommand::ToggleFullScreen, "F11"},
    {Key::Character, U'?', KeyCommand::Help, "?"},
    {Key::Character, U'h', KeyCommand::Help, "H"},
};

const char* whatItDoes(KeyCommand command) {
    switch (command) {
    case KeyCommand::TogglePause:
        return "pause or resume the water; the camera still moves";
    case KeyCommand::Step:
        return "while paused: the water moves one frame on";
    case KeyCommand::ToggleRain:
        return "rain on or off";
    case KeyCommand::ToggleClearWater:
        return "clear water on or off: the floor shows through";
    case KeyCommand::Screenshot:
        return "save the picture as water-NNNN.png in this folder";
    case KeyCommand::ToggleFullScreen:
        return "full screen on or off";
    case KeyCommand::Help:
        return "print this list";
    }
    return "";
}

} // namespace

std::optional<KeyCommand> commandForKey(const platform::KeyEvent& key) {
    if (key.ctrl || key.alt) return std::nullopt;
    for (const Binding& b : kBindings) {
        // Character bindings also match on the character, so only a lower-case 'r' toggles rain;
        // other keys match on the key alone.
        if (b.key != key.key || (b.key == Key::Character && b.character != key.character)) continue;
        // A held key repeats only Step: holding Right steps once per repeat, while a repeated
        // Space returns nothing instead of toggling pause back and forth.
        if (key.repeat && b.command != KeyCommand::Step) return std::nullopt;
        return b.command;
    }
    return std::nullopt;
}

namespace {

// One line of help: what to press, padded to a column, and what it does.
std::string helpLine(const std::string& what, const char* effect, size_t column) {
    // Pads the text out to the column, or adds one space when the text already reaches it. For
    // example, "Space" (5 characters) with column 15 gets 10 spaces, so every effect starts 17
    // characters in.
    return "  " + what + std::string(what.size() < column ? column - what.size() : 1, ' ') +
           effect + "\n";
}

} // namespace

std::string keyAndMouseHelp(const KeyHost& host) {
    constexpr size_t kKeyColumn = 15;
    std::string text = "Keys:\n";
    for (auto b = std::begin(kBindings); b != std::end(kBindings);) {
        std::string keys = b->name;
        const KeyCommand command = b->command;
        // Moves b past each following binding of the same command, so "." and Right become ". or
        // Right". Because b has already moved on before the continue below, skipping a command
        // cannot loop.
        for (++b; b != std::end(kBindings) && b->command == command; ++b)
            keys += std::string(" or ") + b->name;
        if (command == KeyCommand::Screenshot && !host.savesScreenshots) continue;
        text += helpLine(keys, whatItDoes(command), kKeyColumn);
    }
    if (host.quitsOnKeys) text += helpLine("Esc or Ctrl+Q", "quit", kKeyColumn);
    constexpr size_t kMouseColumn = 34;
    text += "Mouse (fingers on a touch screen):\n";
    text += helpLine("click (tap)", "a drop on the water there", kMouseColumn);
    text += helpLine("double click (double tap)", "reset the camera", kMouseColumn);
    text +=
        helpLine("left drag (one finger)", "orbit (no change: looks straight down)", kMouseColumn);
    text += helpLine("right or Shift+left drag (two)", "zoom", kMouseColumn);
    text += helpLine("middle, Ctrl+ or Alt+left (three)", "pan", kMouseColumn);
    return text;
}
