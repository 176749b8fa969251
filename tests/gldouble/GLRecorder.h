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
    // Raw bytes the call read: the whole image of a glTexImage2D (rows as the unpack
    // alignment lays them out), the names of a glDeleteTextures as 32-bit words.
    std::vector<uint8_t> bytes;

    double arg(size_t i) const { return args.at(i); }
};

std::vector<Call>& log();
void reset(); // clears the log and every configured answer and failure

// Only the calls with this name, in order.
std::vector<Call> callsNamed(const std::string& name);
// The names of all calls, in order.
std::vector<std::string> names();

// Answers. glGetIntegerv writes the values set for its parameter name; a name without an
// answer leaves the destination untouched, as a GL without a current context does.
void setInteger(uint32_t pname, std::vector<int32_t> values);
// glGetString answers; a name without an answer yields a null pointer.
void setString(uint32_t name, std::string value);
// glReadPixels copies these bytes into its destination (as many as the rectangle holds);
// without them the destination is left untouched.
void setPixels(std::vector<uint8_t> bytes);

// Other parts of the double (the EGL entry points) keep answers and injected failures of
// their own; a hook registered here runs on every reset() so that they are cleared too.
void addResetHook(std::function<void()> hook);

// Lookups for the entry points themselves.
const int32_t* integerAnswer(uint32_t pname, size_t* count);
const char* stringAnswer(uint32_t name);
const std::vector<uint8_t>& pixelAnswer();

// Appends a call with the given name and arguments and returns it for further data.
Call& record(std::string name, std::vector<double> args);

} // namespace gldouble
