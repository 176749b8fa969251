// Reference-counted base of every platform object, with autorelease pools.
// Objects are created with a count of one by new; release() at zero deletes them.
#pragma once

class NSObject {
  public:
    NSObject() = default;
    NSObject(const NSObject&) = delete;
    NSObject& operator=(const NSObject&) = delete;

    NSObject* retain();
    void release();
    NSObject* autorelease(); // hands one reference to the innermost pool
    int retainCount() const { return refs_; }

  protected:
    virtual ~NSObject() = default;

  private:
    int refs_ = 1;
};

// A pool collects autoreleased objects and releases each once when it is released.
class NSAutoreleasePool : public NSObject {
  public:
    NSAutoreleasePool* init(); // pushes the pool; pools nest
  protected:
    ~NSAutoreleasePool() override; // drains and pops
  private:
    friend class NSObject;
    void add(NSObject* object);
    struct Impl;
    Impl* impl_ = nullptr;
};
