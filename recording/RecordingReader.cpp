// Reads a recording's text line by line, saying for the first line that is wrong what is wrong
// with it: a person may have edited the file.
#include "recording/Recording.h"

#include "ScreenSizeOption.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace recording {

namespace {

// 'text', in quotes (appended piece by piece: GCC 12 warns wrongly about chains of +).
std::string quoted(std::string_view text) {
    std::string out;
    out += '\'';
    out.append(text);
    out += '\'';
    return out;
}

// Splits on spaces, tabs and carriage returns, so a CRLF line end leaves no '\r' in the last word;
// runs of separators give no empty words, and a blank line gives an empty vector.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
            ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// True only when from_chars consumes all of the text with no error: "12x", "" and out-of-range
// values fail, "+5" fails because from_chars takes no '+', and a '-' fails for an unsigned T.
template <class T> bool whole(std::string_view text, T& value, int base = 10) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Plain decimal numbers only (no sign '+', hexadecimal, inf or nan), read with strtof: the web's
// C++ library has no floating-point from_chars.
bool real(std::string_view text, float& value) {
    if (text.empty() || text.size() > 64 || text[0] == '+' ||
        text.find_first_not_of("0123456789+-.eE") != std::string_view::npos)
        return false;
    const std::string copy(text);
    char* end = nullptr;
    // errno is cleared so that a range error from strtof shows: "1e40" overflows and fails. value
    // == value rejects NaN, and the bounds keep every coordinate within 1e6 of 0.
    errno = 0;
    value = std::strtof(copy.c_str(), &end);
    return errno == 0 && end == copy.c_str() + copy.size() && value == value && value >= -1e6f &&
           value <= 1e6f;
}

// A picture's name as the writer spells it: %XX for '%', spaces and control characters.
bool pictureName(std::string_view text, std::string& name) {
    // Decodes each %XX to one byte, so "a%20b" gives "a b". A '%' with fewer than two characters
    // after it, a non-hexadecimal pair or %00 fails, so a decoded name never holds a zero byte.
    name.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            name += text[i];
            continue;
        }
        unsigned byte = 0;
        if (i + 2 >= text.size() || !whole(text.substr(i + 1, 2), byte, 16) || byte == 0)
            return false;
        name += static_cast<char>(byte);
        i += 2;
    }
    return true;
}

// Holds the parse in progress: it writes fields of the Recording as lines are accepted and,
// through fail, puts the current line number and the message into the ReadError. parseRecording
// calls at before each line so that fail knows where it is.
class Reader {
  public:
    Reader(Recording& r, ReadError& e) : r_(r), e_(e) {}

    // The first line must be 'water-recording', then a version from 1 to kFormatVersion, then any
    // further words, which become the program name.
    bool header(const std::vector<std::string_view>& w) {
        if (w.empty() || w[0] != "water-recording")
            return fail("not a water-demo recording (the first line must start with "
                        "'water-recording')");
        int version = 0;
        if (w.size() < 2 || !whole(w[1], version) || version < 1)
            return fail("the format version must be a whole number from 1");
        if (version > kFormatVersion)
            return fail("format version " + std::to_string(version) +
                        " is newer than this program reads (" + std::to_string(kFormatVersion) +
                        "); a newer water-demo replays it");
        r_.version = version;
        r_.program.clear();
        // Tabs and runs of spaces between the program's words collapse to one space.
        for (std::size_t i = 2; i < w.size(); ++i) {
            if (i > 2) r_.program += ' ';
            r_.program.append(w[i]);
        }
        return true;
    }

    bool line(const std::vector<std::string_view>& w) {
        // frames is set only by an accepted 'end', so any later line that is not blank or a
        // comment fails.
        if (r_.frames) return fail("nothing may follow the 'end' line");
        if (w[0] == "size") {
            if (w.size() != 2 || !parseScreenSize(w[1], r_.width, r_.height))
                return fail(w.size() == 2 ? screenSizeError(w[1])
                                          : "'size' takes one WIDTHxHEIGHT");
            sawSize_ = true;
            return true;
        }
        if (w[0] == "rain-seed") {
            if (w.size() != 2 || !whole(w[1], r_.rainSeed))
                return fail("'rain-seed' takes one whole number from 0");
            return true;
        }
        if (w[0] == "end") return end(w);
        // Any other first word must be a frame number. Frames may repeat but not decrease: 7 after
        // 7 is accepted, 5 after 7 fails.
        long frame = 0;
        if (!whole(w[0], frame) || frame < 0)
            return fail(quoted(w[0]) +
                        " is neither a frame number nor a known line (size, rain-seed, end)");
        // 'size' must come before the inputs, while 'rain-seed' may come anywhere before 'end'; a
        // second 'size' overwrites the first.
        if (!sawSize_) return fail("the 'size' line must come before the first input");
        if (!r_.events.empty() && frame < r_.events.back().frame)
            return fail("frame " + std::to_string(frame) + " comes after frame " +
                        std::to_string(r_.events.back().frame) + " above it");
        if (w.size() < 2) return fail("frame " + std::to_string(frame) + " says nothing to do");
        Event e;
        e.frame = frame;
        if (!event(w, e)) return false;
        r_.events.push_back(e);
        return true;
    }

    bool finish(long lines) {
        line_ = lines;
        if (lines == 0) return fail("empty, not a recording");
        if (!r_.frames) return fail("truncated: the recording ends without its 'end' line");
        return true;
    }

    void at(long line) { line_ = line; }

    // Always returns false, so callers can write return fail(...); a later call overwrites the
    // earlier message.
    bool fail(const std::string& what) {
        e_.line = line_;
        e_.what = what;
        return false;
    }

  private:
    // Expects 'end N digest H' with exactly 16 hexadecimal digits. Frames count from 0, so N
    // frames run 0..N-1: an input at frame 30 with 'end 30' fails.
    bool end(const std::vector<std::string_view>& w) {
        long frames = 0;
        std::uint64_t digest = 0;
        if (w.size() != 4 || !whole(w[1], frames) || frames < 0 || w[2] != "digest" ||
            w[3].size() != 16 || !whole(w[3], digest, 16))
            return fail("'end' takes the frame count and 'digest' with 16 hexadecimal digits");
        if (!r_.events.empty() && r_.events.back().frame >= frames)
            return fail("an input in frame " + std::to_string(r_.events.back().frame) +
                        " lies beyond the end after " + std::to_string(frames) + " frames");
        r_.frames = frames;
        r_.digest = digest;
        return true;
    }

    // Matches w[1] against each input name in turn; a name that matches none falls through to
    // 'unknown input'. On failure line returns false and e is never stored.
    bool event(const std::vector<std::string_view>& w, Event& e) {
        const std::string_view what = w[1];
        const std::size_t n = w.size();
        using K = Event::Kind;
        if (what == "touch") {
            // A touch line has nine words, such as '12 touch down 10.5 80 taps 1 fingers 1'.
            if (n != 9 || w[5] != "taps" || w[7] != "fingers")
                return fail("'touch' takes down, drag or up, X Y, 'taps' N and 'fingers' N");
            if (w[2] == "down")
                e.kind = K::TouchDown;
            else if (w[2] == "drag")
                e.kind = K::TouchDragged;
            else if (w[2] == "up")
                e.kind = K::TouchUp;
            else
                return fail("a touch is down, drag or up, not " + quoted(w[2]));
            if (!real(w[3], e.x) || !real(w[4], e.y))
                return fail("a touch's X and Y are numbers of screen points");
            if (!whole(w[6], e.taps) || e.taps < 1 || e.taps > 9 || !whole(w[8], e.fingers) ||
                e.fingers < 0 || e.fingers > 3)
                return fail(
                    "a touch has 1 to 9 taps and 0 to 3 fingers (0: as the last one lifts)");
            return true;
        }
        if (what == "drop") {
            e.kind = K::Drop;
            if (n != 4 || !real(w[2], e.x) || !real(w[3], e.y))
                return fail("'drop' takes the screen point X Y");
            return true;
        }
        if (what == "checkpoint") {
            e.kind = K::Checkpoint;
            if (n != 3 || w[2].size() != 16 || !whole(w[2], e.digest, 16))
                return fail("'checkpoint' takes a digest of 16 hexadecimal digits");
            return true;
        }
        if (what == "floor" || what == "sky") {
            e.kind = what == "floor" ? K::Floor : K::Sky;
            if (n != 3 || !pictureName(w[2], e.picture))
                return fail(quoted(what) +
                            " takes one file name, with %XX for '%', spaces and control "
                            "characters");
            return true;
        }
        // Each word that takes on or off maps to a pair of kinds; the loop picks the pair whose
        // word matches.
        const struct {
            std::string_view word;
            K on, off;
        } toggles[] = {{"rain", K::RainOn, K::RainOff},
                       {"clear-water", K::ClearWaterOn, K::ClearWaterOff}};
        for (const auto& t : toggles) {
            if (what != t.word) continue;
            if (n != 3 || (w[2] != "on" && w[2] != "off"))
                return fail(quoted(t.word) + " takes on or off");
            e.kind = w[2] == "on" ? t.on : t.off;
            return true;
        }
        // Inputs that take no argument.
        const struct {
            std::string_view word;
            K kind;
        } plain[] = {{"pause", K::Pause}, {"resume", K::Resume}, {"step", K::Step}};
        for (const auto& p : plain) {
            if (what != p.word) continue;
            if (n != 2) return fail(quoted(p.word) + " takes nothing more");
            e.kind = p.kind;
            return true;
        }
        return fail("unknown input " + quoted(what));
    }

    Recording& r_;
    ReadError& e_;
    long line_ = 0;
    bool sawSize_ = false;
};

} // namespace

// Resets the recording first, so a failed parse leaves what was read up to the error, not the
// caller's old contents. Every line must end with '\n', the first line is always the header, and
// blank and '#' lines after it are skipped.
bool parseRecording(const std::string& text, Recording& recording, ReadError& error) {
    recording = Recording{};
    Reader reader(recording, error);
    long number = 0;
    bool headerRead = false;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        ++number;
        reader.at(number);
        // A last line without '\n' fails even when it is the 'end' line, so text cut off in the
        // middle of a line never parses.
        if (newline == std::string::npos)
            return reader.fail("truncated: the last line has no line end");
        const std::string_view line(text.data() + start, newline - start);
        start = newline + 1;
        if (line.find('\0') != std::string_view::npos) return reader.fail("not text (a zero byte)");
        const std::vector<std::string_view> w = words(line);
        if (!headerRead) {
            if (!reader.header(w)) return false;
            headerRead = true;
            continue;
        }
        // words never yields an empty word, so front() is valid here; a '#' starts a comment only
        // as the first character of a line's first word.
        if (w.empty() || w[0].front() == '#') continue; // blank lines and comments
        if (!reader.line(w)) return false;
    }
    return reader.finish(number);
}

bool readRecordingFile(const std::string& path, Recording& recording, std::string& error) {
    std::error_code ec;
    // The error_code form does not throw; if the check itself fails, the path counts as not a
    // folder and the open below reports the reason.
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": cannot read: it is a folder";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read: " + std::strerror(errno);
        return false;
    }
    std::ostringstream text;
    // Reads the whole file at once. bad() catches a read error but not an empty file, which
    // parseRecording reports as empty.
    text << in.rdbuf();
    if (in.bad()) {
        error = path + ": cannot read: " + std::strerror(errno);
        return false;
    }
    ReadError e;
    if (parseRecording(text.str(), recording, e)) return true;
    error = path + ": line " + std::to_string(e.line) + ": " + e.what;
    return false;
}

} // namespace recording
