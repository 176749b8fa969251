// An autorelease pool around one piece of the run loop's work.
#pragma once

#include "platform/NSObject.h"

namespace platform {

// Drains what the work autoreleased, as soon as that work is done.
class PoolScope {
  public:
    PoolScope() : pool_((new NSAutoreleasePool)->init()) {}
    ~PoolScope() { pool_->release(); }
    PoolScope(const PoolScope&) = delete;
    PoolScope& operator=(const PoolScope&) = delete;

  private:
    NSAutoreleasePool* pool_;
};

} // namespace platform
