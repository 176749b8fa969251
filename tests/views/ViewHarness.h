// Shared set-up for the view suites: an autorelease pool around each test, views created
// and released by the test, and standard output captured exactly.
#pragma once

#include "platform/NSObject.h"
#include "platform/UIView.h"

#include <gtest/gtest.h>

#include <string>

// A view of class V after alloc and initWithFrame; null when initWithFrame refused it.
template <class V> V* makeView(CGRect frame) {
    auto* view = new V;
    if (view->initWithFrame(frame) == nullptr) {
        view->release();
        return nullptr;
    }
    return view;
}

// What a piece of code prints on standard output, byte for byte.
template <class F> std::string capturedStdout(F&& run) {
    testing::internal::CaptureStdout();
    run();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// Keeps a pool for the layers that views autorelease.
class ViewTest : public testing::Test {
  protected:
    void SetUp() override { pool_ = (new NSAutoreleasePool)->init(); }
    void TearDown() override { pool_->release(); }

  private:
    NSAutoreleasePool* pool_ = nullptr;
};
