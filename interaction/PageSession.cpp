/*
 * Connects a PlaySession to the web page. It answers the page's named questions with the
 * recording's text, a check of recording text, or the water's state as JSON. It also reports the
 * session's notices and the end of a replay to the page as JSON events. The answers hold the
 * session weakly and give "" once it is gone.
 */
#include "PageSession.h"

#include "InteractiveWaterView.h"

#include "platform/PageHost.h"

#include <cinttypes>
#include <cstdio>

namespace {

// The notice's text is the program's own, but a quote or a backslash must not end it.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        // Quotes and backslashes get a backslash, and control characters below 0x20 are dropped.
        // Bytes of 0x80 and up, such as UTF-8, pass through because the cast makes them unsigned.
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

const char* jsonBool(bool value) {
    return value ? "true" : "false";
}

} // namespace

std::string recordingTextProblem(const std::string& text) {
    recording::Recording parsed;
    recording::ReadError error;
    if (recording::parseRecording(text, parsed, error)) return "";
    return "line " + std::to_string(error.line) + ": " + error.what;
}

void offerSessionToPage(const std::shared_ptr<PlaySession>& session) {
    std::weak_ptr<PlaySession> weak = session;
    platform::answerPage("recording", [weak](const std::string&) -> std::string {
        const auto s = weak.lock();
        // stopRecording is false on a second ask, so the recording's text is handed over once and
        // later asks get "".
        if (!s || !s->stopRecording()) return "";
        return recording::toText(s->record());
    });
    platform::answerPage("check-recording", recordingTextProblem);
    platform::answerPage("state", [weak](const std::string&) -> std::string {
        const auto s = weak.lock();
        const InteractiveWaterView* v = s ? s->view() : nullptr;
        if (v == nullptr) return "";
        return std::string("{\"paused\":") + jsonBool(v->paused()) +
               ",\"rain\":" + jsonBool(v->raining()) +
               ",\"clearWater\":" + jsonBool(v->clearWater()) + "}";
    });
    session->setNotice([](const std::string& line) {
        platform::reportToPage("notice", "{\"message\":" + jsonString(line) + "}");
    });
    PlaySession* s = session.get();
    // The report is held by the session itself, so the raw pointer it captures never outlives the
    // session.
    session->setEndReport([s] {
        char digest[17];
        // Sixteen zero-padded hex digits plus the terminator: a digest of 0xabc prints as
        // 0000000000000abc.
        std::snprintf(digest, sizeof digest, "%016" PRIx64, s->finalDigest());
        platform::reportToPage("replayed",
                               "{\"frames\":" + std::to_string(s->script().frames.value_or(0)) +
                                   ",\"digest\":\"" + digest +
                                   "\",\"matched\":" + jsonBool(s->digestMatches()) + "}");
    });
}
