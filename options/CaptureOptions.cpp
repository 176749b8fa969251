/*
 * Parses water-capture's command line into CaptureOptions and answers questions about it
 * afterwards: which frames are kept, what path a frame goes to, and whether the output is a clip.
 * parseCaptureOptions walks argv once, each value option consuming the next argument, then checks
 * combinations after the loop: --replay against options that fix the run's shape, kept frames and
 * drops against the frame count, drops against the screen size. The output pattern is checked with
 * the same field finder that pathFor uses to place the number.
 */
#include "CaptureOptions.h"

#include "ScreenSizeOption.h"

#include "platform/ScreenLimits.h"

#include <charconv>
#include <cstring>
#include <string_view>

const char* const kCaptureUsage =
    "Usage: water-capture [options]\n"
    "Runs the water demo without a window and writes frames as PNG files.\n"
    "It reads map1.dat and map2.dat from the working folder, or when that holds neither from\n"
    "the data folder it was installed with; sky.raw and stone3.raw from the folder\n"
    "WATER_IMAGE_DIR names, when set, else from its data folder. A relative PATH is taken\n"
    "from the working folder it was started in.\n"
    "\n"
    "  -n, --frames N      frames to render (default 300)\n"
    "  -k, --keep LIST     frames to write, counted from 0: a comma-separated list of\n"
    "                      N, A-B or A-B/STEP (default: the last frame)\n"
    "  -o, --output PATH   file name pattern with one %d or %0Nd for the frame number\n"
    "                      (default frame-%04d.png), or a clip of the kept frames:\n"
    "                      NAME.webp (animated WebP) or NAME.mp4 (H.264)\n"
    "      --fps N         a clip's frames a second, 1 to 120 (default 30)\n"
    "  -s, --size WxH      screen size in pixels (default 320x480)\n"
    "      --realtime      tick at the demo's 0.033 s rate instead of as fast as possible\n"
    "      --drop X,Y@N    a drop on the water under the screen point X,Y (pixels from the\n"
    "                      top left) in frame N, as a click in the demo; repeatable\n"
    "      --rain          rain on the water, as R in the demo\n"
    "      --clear-water   see-through water, the floor showing, as C in the demo\n"
    "      --replay FILE   replay a recording (its size, frames and input) and check that\n"
    "                      the surface ends as recorded; not with -n, -s, --drop, --rain,\n"
    "                      --clear-water\n"
    "      --record FILE   write this run's input as a recording (docs/recording.md)\n"
    "      --floor FILE    a PNG or JPEG picture as the floor under the water (clear water\n"
    "                      then shows it)\n"
    "      --sky FILE      a PNG or JPEG picture as the sky the ripples reflect\n"
    "  -h, --help          show this help\n"
    "      --version       show the version\n";

namespace {

// Only whole strings count: from_chars stops at the first non-digit, so "12x" fails on ptr != end,
// while an empty string or a number beyond long fails on ec. "-5" parses, so callers refuse
// negatives themselves.
bool parseNumber(std::string_view text, long& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool parseRange(std::string_view text, CaptureOptions::Range& range) {
    range.step = 1;
    // STEP comes off first, so "30-90/30" becomes "30-90" with step 30; without a slash step stays
    // 1.
    if (const size_t slash = text.find('/'); slash != std::string_view::npos) {
        if (!parseNumber(text.substr(slash + 1), range.step) || range.step < 1) return false;
        text = text.substr(0, slash);
    }
    // dash > 0 keeps "-5" from reading as a range with no start; it falls through as a single
    // number and fails the negative check. "20-10" fails because first must not exceed last.
    if (const size_t dash = text.find('-'); dash != std::string_view::npos && dash > 0) {
        return parseNumber(text.substr(0, dash), range.first) &&
               parseNumber(text.substr(dash + 1), range.last) && range.first >= 0 &&
               range.first <= range.last;
    }
    if (!parseNumber(text, range.first) || range.first < 0) return false;
    // A single frame N is the range N-N with step 1.
    range.last = range.first;
    return true;
}

bool parseKeep(std::string_view text, std::vector<CaptureOptions::Range>& keep) {
    keep.clear();
    while (!text.empty()) {
        // Each piece up to a comma is one range; an empty piece, as in "1,,2" or ",1", fails
        // because parseNumber refuses an empty string.
        const size_t comma = text.find(',');
        CaptureOptions::Range range{};
        if (!parseRange(text.substr(0, comma), range)) return false;
        keep.push_back(range);
        if (comma == std::string_view::npos) break;
        text = text.substr(comma + 1);
    }
    // An empty LIST leaves keep empty and is refused.
    return !keep.empty();
}

// Finds the one %d or %0Nd of the pattern; any other % but %% is refused, so that a
// pattern can never make the formatting read arguments that are not there.
bool findNumberField(std::string_view pattern, size_t& at, size_t& length, int& width) {
    bool found = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        // "%%" is a literal percent and is skipped whole, so "%%d" holds no field.
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        int w = 0;
        if (j < pattern.size() && pattern[j] == '0') {
            ++j;
            // Digits stop being taken once the width passes 99, so "%0123d" gives width 123 while
            // "%01234d" then meets "4" where "d" must be and is refused. Without the 0, as in
            // "%4d", the "4" is not "d" and fails.
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && w < 100)
                w = w * 10 + (pattern[j++] - '0');
        }
        // A second field, a bare trailing %, or any other conversion such as %s fails here.
        if (j >= pattern.size() || pattern[j] != 'd' || found) return false;
        found = true;
        at = i;
        length = j + 1 - i;
        width = w;
        // i moves to the "d" and the loop's ++i steps past it.
        i = j;
    }
    return found;
}

// X,Y@N: a point within the largest screen and a frame number.
bool parseDrop(std::string_view text, CaptureOptions::Drop& drop) {
    const size_t comma = text.find(',');
    const size_t at = text.find('@');
    long x = 0, y = 0;
    // at < comma refuses "10@3,5"; each of the three numbers must parse whole.
    if (comma == std::string_view::npos || at == std::string_view::npos || at < comma ||
        !parseNumber(text.substr(0, comma), x) ||
        !parseNumber(text.substr(comma + 1, at - comma - 1), y) ||
        !parseNumber(text.substr(at + 1), drop.frame))
        return false;
    constexpr long kLargest = platform::kLargestScreenSide;
    // Only the largest allowed side is checked here; the chosen size is checked after all options
    // are read, since --size may come later.
    if (x < 0 || y < 0 || x >= kLargest || y >= kLargest || drop.frame < 0) return false;
    drop.x = static_cast<float>(x);
    drop.y = static_cast<float>(y);
    return true;
}

} // namespace

bool CaptureOptions::clipOutput() const {
    std::string lower;
    // Compared without regard to case, so CLIP.MP4 counts as a clip.
    for (const char c : output)
        lower += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    const auto endsWith = [&](std::string_view tail) {
        // The name must be longer than the suffix, so ".mp4" alone is not a clip and needs a
        // number field.
        return lower.size() > tail.size() &&
               lower.compare(lower.size() - tail.size(), tail.size(), tail) == 0;
    };
    return endsWith(".webp") || endsWith(".mp4");
}

bool CaptureOptions::keeps(long frame) const {
    // With no --keep only the last frame is written: 300 frames keep frame 299.
    if (keep.empty()) return frame == frames - 1;
    for (const Range& r : keep)
        if (frame >= r.first && frame <= r.last && (frame - r.first) % r.step == 0) return true;
    return false;
}

std::string CaptureOptions::pathFor(long frame) const {
    size_t at = 0;
    size_t length = 0;
    int width = 0;
    findNumberField(output, at, length, width);
    std::string number = std::to_string(frame);
    // Pads to the field's width: width 4 turns frame 7 into 0007, while a wider number such as
    // 12345 stays whole.
    if (number.size() < static_cast<size_t>(width)) number.insert(0, width - number.size(), '0');
    std::string path;
    for (size_t i = 0; i < output.size(); ++i) {
        if (i == at) {
            path += number;
            i += length - 1;
        } else if (output[i] == '%' && i + 1 < output.size() && output[i + 1] == '%') {
            path += '%';
            ++i;
        } else {
            path += output[i];
        }
    }
    return path;
}

bool parseCaptureOptions(int argc, const char* const* argv, CaptureOptions& options,
                         std::string& error) {
    // Kept so that the --replay error can name an option the user actually gave.
    std::string scriptOption; // the first option that writes the script or the run's shape
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument as the value and moves i past it, so it is never read as an
        // option; a value such as "--rain" is still taken as a value.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        // Set before dispatch and only while empty, so the first such option is the one named.
        if (scriptOption.empty() &&
            (arg == "--rain" || arg == "--clear-water" || arg == "--drop" || arg == "-n" ||
             arg == "--frames" || arg == "-s" || arg == "--size"))
            scriptOption = arg;
        if (arg == "-h" || arg == "--help") {
            // --help and --version only set flags; parsing goes on, so a later bad option still
            // fails.
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--realtime") {
            options.realTime = true;
        } else if (arg == "--rain") {
            options.rain = true;
        } else if (arg == "--clear-water") {
            options.clearWater = true;
        } else if (arg == "--floor") {
            if (!value(v)) return false;
            options.floor = v;
        } else if (arg == "--sky") {
            if (!value(v)) return false;
            options.sky = v;
        } else if (arg == "--drop") {
            if (!value(v)) return false;
            CaptureOptions::Drop drop{};
            if (!parseDrop(v, drop)) {
                error = "--drop takes X,Y@FRAME in whole pixels and a frame from 0, such as "
                        "160,240@10, not '" +
                        std::string(v) + "'";
                return false;
            }
            options.drops.push_back(drop);
        } else if (arg == "--replay" || arg == "--record") {
            if (!value(v)) return false;
            // An explicit empty argument is refused, so an empty replay or record path can stand
            // for "not given".
            if (v.empty()) {
                error = std::string(arg) + " needs a file name";
                return false;
            }
            (arg == "--replay" ? options.replay : options.record) = v;
        } else if (arg == "--fps") {
            if (!value(v)) return false;
            long fps = 0;
            if (!parseNumber(v, fps) || fps < 1 || fps > 120) {
                error = "--fps takes a whole number from 1 to 120, not '" + std::string(v) + "'";
                return false;
            }
            options.fps = static_cast<int>(fps);
        } else if (arg == "-n" || arg == "--frames") {
            if (!value(v)) return false;
            if (!parseNumber(v, options.frames) || options.frames < 1) {
                error = "--frames takes a whole number of at least 1, not '" + std::string(v) + "'";
                return false;
            }
        } else if (arg == "-k" || arg == "--keep") {
            if (!value(v)) return false;
            if (!parseKeep(v, options.keep)) {
                error = "--keep takes frames like 0,10-20,30-90/30, not '" + std::string(v) + "'";
                return false;
            }
        } else if (arg == "-o" || arg == "--output") {
            if (!value(v)) return false;
            size_t at = 0, length = 0;
            int width = 0;
            // Stored before the check because clipOutput reads options.output.
            options.output = v;
            // A clip name needs no number field; any other name needs exactly one.
            if (!options.clipOutput() && (v.empty() || !findNumberField(v, at, length, width))) {
                error = "--output needs exactly one %d or %0Nd for the frame number, or a clip "
                        "ending in .webp or .mp4, not '" +
                        std::string(v) + "'";
                return false;
            }
        } else if (arg == "-s" || arg == "--size") {
            if (!value(v)) return false;
            if (!parseScreenSize(v, options.width, options.height)) {
                error = screenSizeError(v);
                return false;
            }
        } else {
            error = "unknown option '" + std::string(arg) + "'";
            return false;
        }
    }
    // Checked after the loop, so --replay is refused alongside such an option whichever comes
    // first on the line.
    if (!options.replay.empty() && !scriptOption.empty()) {
        error = scriptOption + " cannot be combined with --replay: the recording says it";
        return false;
    }
    // A frame the run never reaches (a replay's frames are the recording's) cannot be written or
    // dropped in: refused, not ignored.
    const std::string pastTheEnd = " lies past the last frame, " +
                                   std::to_string(options.frames - 1) + " (--frames " +
                                   std::to_string(options.frames) + ")";
    const std::vector<CaptureOptions::Range> checked =
        options.replay.empty() ? options.keep : std::vector<CaptureOptions::Range>{};
    for (const CaptureOptions::Range& r : checked) {
        // The last frame the range actually keeps: 30-95/30 ends at 90, not 95.
        const long lastKept = r.first + (r.last - r.first) / r.step * r.step;
        if (lastKept < options.frames) continue;
        // The first kept frame at or past the end; no larger than lastKept, so it cannot overflow.
        long past = r.first;
        if (past < options.frames) {
            // With --frames 100 and 30-200/30: steps is 2, past is 90, still below 100, so it
            // becomes 120, the first kept frame the run never reaches.
            const long steps = (options.frames - r.first) / r.step;
            past = r.first + steps * r.step;
            if (past < options.frames) past += r.step;
        }
        error = "--keep frame " + std::to_string(past) + pastTheEnd;
        return false;
    }
    for (const CaptureOptions::Drop& d : options.drops)
        if (options.replay.empty() && d.frame >= options.frames) {
            error = "--drop " + std::to_string(long(d.x)) + "," + std::to_string(long(d.y)) + "@" +
                    std::to_string(d.frame) + pastTheEnd;
            return false;
        }
    // Runs after every option is read, so a --drop given before --size is measured against that
    // size; unlike the frame check it applies under --replay too.
    for (const CaptureOptions::Drop& d : options.drops)
        if (d.x >= static_cast<float>(options.width) || d.y >= static_cast<float>(options.height)) {
            error = "--drop " + std::to_string(long(d.x)) + "," + std::to_string(long(d.y)) +
                    " lies outside the " + std::to_string(options.width) + "x" +
                    std::to_string(options.height) + " screen";
            return false;
        }
    return true;
}
