// Windows: the key window and its content view.
#include "platform/UIWindow.h"

namespace {

UIWindow* key = nullptr;

} // namespace

UIWindow* UIWindow::initWithContentRect(CGRect rect) {
    return initWithFrame(rect) != nullptr ? this : nullptr;
}

void UIWindow::orderFront(NSObject* /*sender*/) {
    front_ = true;
}

void UIWindow::makeKey(NSObject* /*sender*/) {
    if (key != nullptr && key != this) key->key_ = false;
    key = this;
    key_ = true;
}

void UIWindow::_setHidden(bool hidden) {
    hidden_ = hidden;
}

void UIWindow::setContentView(UIView* view) {
    // Retain first: setting the view that is already there must not destroy it.
    if (view != nullptr) view->retain();
    if (contentView_ != nullptr) contentView_->release();
    contentView_ = view;
}

UIWindow* UIWindow::keyWindow() {
    return key;
}

UIWindow::~UIWindow() {
    if (key == this) key = nullptr;
    if (contentView_ != nullptr) contentView_->release();
}
