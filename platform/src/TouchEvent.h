// A touch as the run loop hands it to the key window's content view.
#pragma once

#include "platform/GSEvent.h"

namespace platform {

struct TouchEvent {
    enum class Phase { Down, Dragged, Up };
    Phase phase = Phase::Down;
    GSEvent event;
};

} // namespace platform
