// The page's side is Module.onReport, set by web/water-surface.mjs, and water_ask below, which
// its script calls; the answers are this instance's (each instance is its own module).
#include "platform/PageHost.h"

#include <emscripten/emscripten.h>

#include <map>

namespace {

// clang-format off
EM_JS(void, pageReport, (const char* type, const char* detail), {
    if (Module.onReport) Module.onReport(UTF8ToString(type), JSON.parse(UTF8ToString(detail)));
});
// clang-format on

std::map<std::string, std::function<std::string(const std::string&)>>& answers() {
    static std::map<std::string, std::function<std::string(const std::string&)>> all;
    return all;
}

} // namespace

namespace platform {

bool hostedByPage() {
    return true;
}

void reportToPage(const std::string& type, const std::string& detailJson) {
    pageReport(type.c_str(), detailJson.c_str());
}

void answerPage(const std::string& name, std::function<std::string(const std::string&)> answer) {
    answers()[name] = std::move(answer);
}

} // namespace platform

extern "C" {

// The answer stays valid until the next question.
EMSCRIPTEN_KEEPALIVE const char* water_ask(const char* name, const char* argument) {
    static std::string answer;
    const auto found = answers().find(name);
    answer = found == answers().end() ? std::string() : found->second(argument);
    return answer.c_str();
}

} // extern "C"
