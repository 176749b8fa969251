// The call log and the configured answers of the recording GL/EGL double.
#include "GLRecorder.h"

#include <map>
#include <utility>

namespace gldouble {
namespace {

// All of the double's mutable state; calls grows with each recorded entry point until reset(), and
// each answer map is keyed by the GL enum it answers.
struct State {
    std::vector<Call> calls;
    std::map<uint32_t, std::vector<int32_t>> integers;
    std::map<uint32_t, std::string> strings;
    std::vector<uint8_t> pixels;
    // Hooks are never cleared, so a registration made at static initialisation lasts across every
    // reset().
    std::vector<std::function<void()>> resetHooks;
};

// Function-local so that entry points called during static initialisation find it built.
State& state() {
    static State s;
    return s;
}

} // namespace

std::vector<Call>& log() {
    return state().calls;
}

void reset() {
    State& s = state();
    s.calls.clear();
    s.integers.clear();
    s.strings.clear();
    s.pixels.clear();
    // Hooks run after the recorder's own log and answers are cleared, so other parts of the double
    // reset in the same call.
    for (const auto& hook : s.resetHooks)
        hook();
}

// Returns copies, so the result stays usable while further calls are recorded.
std::vector<Call> callsNamed(const std::string& name) {
    std::vector<Call> out;
    for (const Call& c : state().calls)
        if (c.name == name) out.push_back(c);
    return out;
}

std::vector<std::string> names() {
    std::vector<std::string> out;
    out.reserve(state().calls.size());
    for (const Call& c : state().calls)
        out.push_back(c.name);
    return out;
}

void setInteger(uint32_t pname, std::vector<int32_t> values) {
    state().integers[pname] = std::move(values);
}

void setString(uint32_t name, std::string value) {
    state().strings[name] = std::move(value);
}

void setPixels(std::vector<uint8_t> bytes) {
    state().pixels = std::move(bytes);
}

void addResetHook(std::function<void()> hook) {
    state().resetHooks.push_back(std::move(hook));
}

// The pointer refers into the stored vector and holds until the next setInteger for pname or
// reset(); an unknown pname gives null and a count of 0.
const int32_t* integerAnswer(uint32_t pname, size_t* count) {
    auto it = state().integers.find(pname);
    if (it == state().integers.end()) {
        *count = 0;
        return nullptr;
    }
    *count = it->second.size();
    return it->second.data();
}

const char* stringAnswer(uint32_t name) {
    auto it = state().strings.find(name);
    return it == state().strings.end() ? nullptr : it->second.c_str();
}

const std::vector<uint8_t>& pixelAnswer() {
    return state().pixels;
}

// The reference points into the log vector, so callers must finish filling data and bytes before
// recording another call, which may reallocate the vector.
Call& record(std::string name, std::vector<double> args) {
    State& s = state();
    s.calls.push_back(Call{std::move(name), std::move(args), {}, {}});
    return s.calls.back();
}

} // namespace gldouble
