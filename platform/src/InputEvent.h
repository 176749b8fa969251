// One piece of input as a backend collects it and the run loop delivers it: a touch for the key
// window's content view, or a key press, a page script's command, a dropped file or a page's
// picture for the application object. A backend's wait hands them over in one list, in the
// order they happened.
#pragma once

#include "TouchEvent.h"

#include "platform/FileDrop.h"
#include "platform/KeyEvent.h"
#include "platform/PagePicture.h"
#include "platform/ScriptCommand.h"

#include <variant>

namespace platform {

using InputEvent = std::variant<TouchEvent, KeyEvent, ScriptCommand, FileDropEvent, PagePicture>;

} // namespace platform
