// The recording GL/EGL double: every GL ES 1.x and EGL entry point the project calls is
// defined here, appends one Call to the log, and answers queries with values a test sets.
// Linked instead of Mesa's libraries into the call-sequence tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gldouble {

// One recorded call. Integers, enums, floats and pointers are all kept as arguments;
// pointers as their address. Data the call reads through a pointer (a matrix, a texture
// image's first bytes, a strip of vertices) is copied into `data` when a test needs it.
struct Call {
    std::string name;
    std::vector<double> args;
    std::vector<float> data;

    double arg(size_t i) const { return args.at(i); }
};

std::vector<Call>& log();
void reset(); // clears the log and every configured answer and failure

// Only the calls with this name, in order.
std::vector<Call> callsNamed(const std::string& name);
// The names of all calls, in order.
std::vector<std::string> names();

} // namespace gldouble
