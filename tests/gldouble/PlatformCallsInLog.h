// The platform's pixel-buffer and layer operations, recorded into the double's log while an
// object of this class lives: a test then sees them in order with the GL and EGL calls. The
// first argument of each is its buffer or layer, as an address; the rest are the operation's.
#pragma once

#include "GLRecorder.h"

#include "platform/PlatformTrace.h"

#include <cstdint>
#include <vector>

namespace gldouble {

class PlatformCallsInLog {
  public:
    PlatformCallsInLog() {
        platform::setTraceHook(
            [](const char* operation, const void* object, const std::vector<double>& args) {
                std::vector<double> all{double(reinterpret_cast<uintptr_t>(object))};
                all.insert(all.end(), args.begin(), args.end());
                record(operation, std::move(all));
            });
    }
    ~PlatformCallsInLog() { platform::setTraceHook({}); }
    PlatformCallsInLog(const PlatformCallsInLog&) = delete;
    PlatformCallsInLog& operator=(const PlatformCallsInLog&) = delete;
};

} // namespace gldouble
