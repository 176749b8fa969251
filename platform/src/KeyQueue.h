// The run loop's side of key presses: what backends posted, and its delivery.
#pragma once

#include "platform/KeyEvent.h"

#include <vector>

namespace platform {

// The keys posted since the last call, in order; the queue is left empty.
std::vector<KeyEvent> takePostedKeys();
// Sends each key to the application object when it is a KeyResponder.
void deliverKeys(const std::vector<KeyEvent>& keys);

} // namespace platform
