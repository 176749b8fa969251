// Key presses between a backend's wait and their delivery to the application.
#include "KeyQueue.h"

#include "Backend.h"

#include "platform/KeyResponder.h"
#include "platform/NSObject.h"
#include "platform/UIApplication.h"

namespace platform {

namespace {

std::vector<KeyEvent>& posted() {
    static std::vector<KeyEvent> keys;
    return keys;
}

} // namespace

void postKey(const KeyEvent& key) {
    posted().push_back(key);
}

bool keysPosted() {
    return !posted().empty();
}

std::vector<KeyEvent> takePostedKeys() {
    std::vector<KeyEvent> keys;
    keys.swap(posted());
    return keys;
}

void deliverKeys(const std::vector<KeyEvent>& keys) {
    for (const KeyEvent& key : keys) {
        // Looked up per key: the run may end, or the application change, in a handler.
        auto* responder = dynamic_cast<KeyResponder*>(UIApplication::sharedApplication());
        if (responder == nullptr) return;
        NSAutoreleasePool* pool = (new NSAutoreleasePool)->init();
        responder->keyDown(key);
        pool->release();
    }
}

} // namespace platform
