// A private X server (Xvfb) for the window tests, and screenshots of it. Xlib stays in
// XScreen.cpp: its macros clash with GoogleTest's names.
#pragma once

#include "Subprocess.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VirtualDisplay {
  public:
    VirtualDisplay(); // starts Xvfb on the first free display number
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ok() const { return display_ != nullptr; }
    const std::string& name() const { return name_; } // such as ":1"
    std::string serverOutput() const { return server_ ? server_->output() : ""; }

    // The whole screen as 0xRRGGBB values, row after row.
    std::vector<uint32_t> screenshot() const;

  private:
    std::unique_ptr<subprocess::Process> server_;
    std::string name_;
    void* display_ = nullptr;
};
