// Fixture of the suites on the recording double: every test starts from a fresh double.
#pragma once

#include "GLRecorder.h"
#include "ViewHarness.h"

class DoubleViewTest : public ViewTest {
  protected:
    void SetUp() override {
        gldouble::reset();
        ViewTest::SetUp();
    }
};
