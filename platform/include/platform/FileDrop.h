// A file dropped on the window, and what receives it: the application object, when it
// implements FileDropResponder. Backends that have no drops (headless) never hand one over.
#pragma once

#include <string>

namespace platform {

struct FileDropEvent {
    std::string path; // as the desktop gives it, absolute
};

class FileDropResponder {
  public:
    // Called on the main thread by the run loop, between frames, once per dropped file.
    virtual void fileDropped(const std::string& path) = 0;

  protected:
    ~FileDropResponder() = default;
};

} // namespace platform
