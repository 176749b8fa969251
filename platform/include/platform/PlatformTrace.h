// A watch on the pixel buffers and layers: every operation a program asks of them is reported,
// in order, with its object and its arguments. Off unless a hook is set; tests set one to see
// these operations interleaved with the GL and EGL calls around them.
#pragma once

#include <functional>
#include <vector>

namespace platform {

// operation: the function or message ("CoreSurfaceBufferLock", "setFrame" ...); object: the
// buffer or layer it acts on (the one created, for a creation); args: its other arguments,
// numbers as they are, pointers as their address, a rectangle as x, y, width, height.
using TraceHook =
    std::function<void(const char* operation, const void* object, const std::vector<double>& args)>;

// Replaces the hook; an empty one turns the watch off.
void setTraceHook(TraceHook hook);

} // namespace platform
