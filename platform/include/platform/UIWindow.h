// A window over a content rectangle that shows one content view.
#pragma once

#include "platform/UIView.h"

class UIWindow : public UIView {
  public:
    // Returns this, or null when the rectangle cannot be a view's frame.
    UIWindow* initWithContentRect(CGRect rect);
    void orderFront(NSObject* sender);
    void makeKey(NSObject* sender); // the key window shows on screen and receives touches
    void _setHidden(bool hidden);
    void setContentView(UIView* view); // retains the new view, releases the old one
    UIView* contentView() const { return contentView_; }
    bool isVisible() const { return front_ && !hidden_; }
    bool isKey() const { return key_; }

    // The window the run loop draws, shows and feeds touches to; null when there is none.
    // Not an owned reference: a window that is destroyed stops being the key window.
    static UIWindow* keyWindow();

  protected:
    ~UIWindow() override;

  private:
    UIView* contentView_ = nullptr;
    bool front_ = false;
    bool key_ = false;
    bool hidden_ = true;
};
