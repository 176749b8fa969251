// Touches to the key window's content view, keys, script commands and dropped files to the
// application object, with an autorelease pool around each as the phone's run loop has.
#include "InputDelivery.h"

#include "PoolScope.h"

#include "platform/FileDrop.h"
#include "platform/KeyResponder.h"
#include "platform/PagePicture.h"
#include "platform/ScriptCommand.h"
#include "platform/UIApplication.h"
#include "platform/UIWindow.h"

namespace platform {

namespace {

// A touch is dropped when there is no key window, when it is hidden, or when it has no content
// view.
void deliverTouch(const TouchEvent& touch) {
    UIWindow* window = UIWindow::keyWindow();
    if (window == nullptr || !window->isVisible()) return;
    UIView* view = window->contentView();
    if (view == nullptr) return;
    // The pool is destroyed at the end of the scope, after the view's release below.
    PoolScope pool;
    view->retain(); // a handler may replace the content view while it runs
    switch (touch.phase) {
    case TouchEvent::Phase::Down:
        view->mouseDown(&touch.event);
        break;
    case TouchEvent::Phase::Dragged:
        view->mouseDragged(&touch.event);
        break;
    case TouchEvent::Phase::Up:
        view->mouseUp(&touch.event);
        break;
    }
    // Balances the retain above; if a handler replaced the content view, this may drop the view's
    // last reference.
    view->release();
}

void deliverKey(const KeyEvent& key) {
    // dynamic_cast yields null when no application object exists or it lacks this interface, and
    // the key is then dropped; each lookup below follows the same rule.
    auto* responder = dynamic_cast<KeyResponder*>(UIApplication::sharedApplication());
    if (responder == nullptr) return;
    PoolScope pool;
    responder->keyDown(key);
}

void deliverCommand(const ScriptCommand& command) {
    auto* responder = dynamic_cast<ScriptCommandResponder*>(UIApplication::sharedApplication());
    if (responder == nullptr) return;
    PoolScope pool;
    responder->scriptCommand(command);
}

void deliverFileDrop(const FileDropEvent& drop) {
    auto* responder = dynamic_cast<FileDropResponder*>(UIApplication::sharedApplication());
    if (responder == nullptr) return;
    PoolScope pool;
    responder->fileDropped(drop.path);
}

void deliverPagePicture(const PagePicture& picture) {
    auto* responder = dynamic_cast<PagePictureResponder*>(UIApplication::sharedApplication());
    if (responder == nullptr) return;
    PoolScope pool;
    responder->pagePicture(picture);
}

} // namespace

void deliverInput(const std::vector<InputEvent>& input) {
    for (const InputEvent& event : input) {
        // get_if tries the alternatives in turn, and anything that is none of the first four is
        // taken as a PagePicture.
        if (const auto* touch = std::get_if<TouchEvent>(&event))
            deliverTouch(*touch);
        else if (const auto* key = std::get_if<KeyEvent>(&event))
            deliverKey(*key);
        else if (const auto* command = std::get_if<ScriptCommand>(&event))
            deliverCommand(*command);
        else if (const auto* drop = std::get_if<FileDropEvent>(&event))
            deliverFileDrop(*drop);
        else
            deliverPagePicture(std::get<PagePicture>(event));
    }
}

} // namespace platform
