// The one trace hook of the process.
#include "Trace.h"

#include <cstdint>
#include <utility>

namespace platform {

namespace {

TraceHook& hook() {
    static TraceHook current;
    return current;
}

} // namespace

void setTraceHook(TraceHook newHook) {
    hook() = std::move(newHook);
}

void trace(const char* operation, const void* object, std::vector<double> args) {
    if (hook()) hook()(operation, object, args);
}

double traced(const void* pointer) {
    return static_cast<double>(reinterpret_cast<uintptr_t>(pointer));
}

} // namespace platform
