// A web page's script records and replays through its instance: this offers it the run's
// session (the recording so far, a check of a recording's text, the water's state) and tells
// it when a replay ends and that input is refused during one.
#pragma once

#include "PlaySession.h"

#include <memory>
#include <string>

// Answers the page's questions about `session` and reports its replay to the page.
void offerSessionToPage(const std::shared_ptr<PlaySession>& session);

// What the page's script hears: "" when `text` is a recording this program replays, else the
// line and what is wrong there, as a file's message says it ("line N: WHAT").
std::string recordingTextProblem(const std::string& text);
