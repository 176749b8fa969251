// Reference counting and the stack of autorelease pools.
#include "platform/NSObject.h"

#include <cstdio>
#include <vector>

namespace {

// Pools nest per thread; the innermost one is at the back.
std::vector<NSAutoreleasePool*>& poolStack() {
    thread_local std::vector<NSAutoreleasePool*> stack;
    return stack;
}

} // namespace

struct NSAutoreleasePool::Impl {
    std::vector<NSObject*> objects;
};

NSObject* NSObject::retain() {
    ++refs_;
    return this;
}

void NSObject::release() {
    if (--refs_ == 0) delete this;
}

NSObject* NSObject::autorelease() {
    auto& stack = poolStack();
    if (stack.empty()) {
        // Nothing will ever release this reference; say so rather than lose it silently.
        std::fprintf(stderr, "autorelease with no pool in place: object %p leaks\n",
                     static_cast<void*>(this));
        return this;
    }
    stack.back()->add(this);
    return this;
}

NSAutoreleasePool* NSAutoreleasePool::init() {
    if (impl_ == nullptr) {
        impl_ = new Impl;
        poolStack().push_back(this);
    }
    return this;
}

void NSAutoreleasePool::add(NSObject* object) {
    impl_->objects.push_back(object);
}

NSAutoreleasePool::~NSAutoreleasePool() {
    if (impl_ == nullptr) return; // never pushed
    auto& stack = poolStack();
    // Releasing an outer pool drains the pools nested inside it first, innermost first.
    while (!stack.empty() && stack.back() != this)
        stack.back()->release();
    // An object released here may autorelease others in its destructor; they land in this
    // pool, which is still the innermost, so drain until nothing is left.
    std::vector<NSObject*> batch;
    while (!impl_->objects.empty()) {
        batch.swap(impl_->objects);
        for (NSObject* object : batch)
            object->release();
        batch.clear();
    }
    if (!stack.empty() && stack.back() == this) stack.pop_back();
    delete impl_;
}
