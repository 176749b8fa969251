// What a run exchanges with a web page hosting it, beside the input: reports that the page's
// script turns into its instance's events, and answers to what that script asks by name. On
// the desktop no page hosts the run: reports go nowhere and nothing asks.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Whether a web page hosts this run.
bool hostedByPage();

// Tells the page's script: an event `type` whose detail is the JSON object `detailJson`.
void reportToPage(const std::string& type, const std::string& detailJson);

// What the page's script gets when it asks `name` with a text argument. A later answer for the
// same name replaces the earlier one; an unanswered name gets "".
void answerPage(const std::string& name, std::function<std::string(const std::string&)> answer);

} // namespace platform
