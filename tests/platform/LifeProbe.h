// An object that counts its own destruction, to see when references run out.
#pragma once

#include "platform/NSObject.h"

#include <functional>

class LifeProbe : public NSObject {
  public:
    explicit LifeProbe(int* destroyed, std::function<void()> onDestroy = {})
        : destroyed_(destroyed), onDestroy_(std::move(onDestroy)) {}

  protected:
    ~LifeProbe() override {
        ++*destroyed_;
        if (onDestroy_) onDestroy_();
    }

  private:
    int* destroyed_;
    std::function<void()> onDestroy_;
};
