// Reporting an operation to the trace hook, when one is set.
#pragma once

#include "platform/PlatformTrace.h"

namespace platform {

void trace(const char* operation, const void* object, std::vector<double> args = {});

// A pointer argument as the trace reports it.
double traced(const void* pointer);

} // namespace platform
