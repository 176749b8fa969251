// A window over a content rectangle that shows one content view.
#pragma once

#include "platform/UIView.h"

class UIWindow : public UIView {
public:
    UIWindow* initWithContentRect(CGRect rect);
    void orderFront(NSObject* sender);
    void makeKey(NSObject* sender);
    void _setHidden(bool hidden);
    void setContentView(UIView* view); // retains the new view, releases the old one
    UIView* contentView() const { return contentView_; }
    bool isVisible() const { return front_ && !hidden_; }
    bool isKey() const { return key_; }

    // The windows on screen, front first; the run loop shows and feeds these.
    static UIWindow* keyWindow();

protected:
    ~UIWindow() override;

private:
    UIView* contentView_ = nullptr;
    bool front_ = false;
    bool key_ = false;
    bool hidden_ = true;
};
